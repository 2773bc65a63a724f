#include "app/ConsoleProgress.h"

#include <algorithm>
#include <iomanip>
#include <ostream>

namespace kov {
namespace {

constexpr int kOverallWidth = 30;
constexpr int kStepWidth = 12;
constexpr auto kRedrawPause = std::chrono::milliseconds(50);

}  // namespace

std::string ProgressBar(std::int64_t position, std::int64_t maximum, int width) {
  std::int64_t done = 0;
  if (maximum > 0) done = std::clamp<std::int64_t>(position, 0, maximum) * width / maximum;
  return std::string(static_cast<std::size_t>(done), '#') +
         std::string(static_cast<std::size_t>(width - done), '-');
}

TextConsole::TextConsole(std::ostream& out, bool terminal) : out_(out), terminal_(terminal) {}

void TextConsole::SetOperation(std::string_view text) {
  operation_ = text;
  if (terminal_) {
    Draw();
    return;
  }
  out_ << operation_ << '\n' << std::flush;
  printedOverall_ = -1;
}

void TextConsole::ShowProgress(int overall, std::int64_t step, std::int64_t stepMax) {
  const bool overallMoved = overall != overall_;
  overall_ = overall;
  step_ = step;
  stepMax_ = stepMax;
  if (terminal_) {
    if (overallMoved || std::chrono::steady_clock::now() - lastDraw_ >= kRedrawPause) Draw();
    return;
  }
  if (overall_ == printedOverall_) return;
  if (printedOverall_ < 0 || overall_ / 10 != printedOverall_ / 10 || overall_ == 100) {
    out_ << operation_ << ' ' << overall_ << "%\n" << std::flush;
    printedOverall_ = overall_;
  }
}

void TextConsole::Interrupt() {
  if (!lineDrawn_) return;
  out_ << "\r\x1b[K" << std::flush;
  lineDrawn_ = false;
}

void TextConsole::Close(bool /*stopped*/) {
  if (!terminal_) return;
  if (lineDrawn_) out_ << '\n' << std::flush;
  lineDrawn_ = false;
}

void TextConsole::Draw() {
  out_ << "\r\x1b[K[" << ProgressBar(overall_, 100, kOverallWidth) << "] " << std::setw(3)
       << overall_ << "% [" << ProgressBar(step_, stepMax_, kStepWidth) << "] " << operation_
       << std::flush;
  lineDrawn_ = true;
  lastDraw_ = std::chrono::steady_clock::now();
}

}  // namespace kov

#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace kov {

/// What the console shows while the batch runs: the operation text and the two progress
/// indicators. The console window of the desktop build and the text display below both
/// implement it.
class BatchConsole {
 public:
  virtual ~BatchConsole() = default;

  /// The text beside "Операция:".
  virtual void SetOperation(std::string_view text) = 0;

  /// `OverallProgress` in percent and `StepProgress` as position out of maximum.
  virtual void ShowProgress(int overall, std::int64_t step, std::int64_t stepMax) = 0;

  /// Makes room for a message of its own line (the display may be drawn over the line).
  virtual void Interrupt() = 0;

  /// The batch has ended; `stopped` when an error ended it (a window then stays open so
  /// that the error can be read).
  virtual void Close(bool stopped) = 0;
};

/// The console display on a text stream (standard error). On a terminal it is one line
/// redrawn in place, at most every 50 ms unless the overall percent changes; elsewhere (a
/// log file, a pipe) a plain line for each operation and for every ten percent, so the
/// output stays short and readable.
class TextConsole : public BatchConsole {
 public:
  TextConsole(std::ostream& out, bool terminal);

  void SetOperation(std::string_view text) override;
  void ShowProgress(int overall, std::int64_t step, std::int64_t stepMax) override;
  void Interrupt() override;
  void Close(bool stopped) override;

 private:
  void Draw();

  std::ostream& out_;
  bool terminal_;
  std::string operation_;
  int overall_ = 0;
  std::int64_t step_ = 0;
  std::int64_t stepMax_ = 0;
  int printedOverall_ = -1;  ///< plain lines: the percent last printed
  bool lineDrawn_ = false;   ///< terminal: the display stands on the current line
  std::chrono::steady_clock::time_point lastDraw_{};
};

/// The bar of a progress indicator: `width` cells, the done part "#", the rest "-".
std::string ProgressBar(std::int64_t position, std::int64_t maximum, int width);

}  // namespace kov

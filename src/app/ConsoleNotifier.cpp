#include "app/ConsoleNotifier.h"

#include <iostream>
#include <optional>

#include "platform/ProgramPath.h"

namespace kov {
namespace {

/// Asks on the terminal; nothing when the input has ended.
std::optional<std::string> Ask(std::ostream& out, std::istream& in, const std::string& prompt,
                               const std::string& initial) {
  out << prompt;
  if (!initial.empty()) out << " [" << initial << "]";
  out << ": " << std::flush;
  std::string line;
  if (!std::getline(in, line)) {
    out << '\n';
    return std::nullopt;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

ConsoleNotifier::ConsoleNotifier()
    : ConsoleNotifier(std::cerr, std::cin, StandardInputIsTerminal()) {}

ConsoleNotifier::ConsoleNotifier(std::ostream& out, std::istream& in, bool interactive)
    : out_(out), in_(in), interactive_(interactive) {}

void ConsoleNotifier::MessageBox(const std::string& text) { out_ << text << '\n' << std::flush; }

void ConsoleNotifier::ShowMes(const std::string& message) { out_ << message << '\n' << std::flush; }

std::string ConsoleNotifier::ShowWriteMes(const std::string& prompt, const std::string& initial) {
  if (!interactive_) return initial;
  const std::optional<std::string> answer = Ask(out_, in_, prompt, initial);
  return answer && !answer->empty() ? *answer : initial;
}

std::string ConsoleNotifier::InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& initial) {
  if (!interactive_) return initial;
  const std::string question = caption.empty() ? prompt : caption + ": " + prompt;
  const std::optional<std::string> answer = Ask(out_, in_, question, initial);
  if (!answer) return {};
  return answer->empty() ? initial : *answer;
}

}  // namespace kov

#pragma once

#include <iosfwd>
#include <string>

#include "platform/Notifier.h"

namespace kov {

/// The notifier of the console batch and the tools: messages go to the error stream;
/// questions are asked on the input stream when it is a terminal, else answered with the
/// initial text so that an unattended run never waits.
class ConsoleNotifier : public Notifier {
 public:
  /// Standard error and standard input; questions only when standard input is a terminal.
  ConsoleNotifier();
  ConsoleNotifier(std::ostream& out, std::istream& in, bool interactive);

  void MessageBox(const std::string& text) override;
  void ShowMes(const std::string& message) override;

  /// Shows the prompt with the initial text; an empty line or the end of input keeps it.
  std::string ShowWriteMes(const std::string& prompt, const std::string& initial) override;

  /// Shows the prompt with the default; an empty line keeps it, the end of input cancels.
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& initial) override;

 private:
  std::ostream& out_;
  std::istream& in_;
  bool interactive_;
};

}  // namespace kov

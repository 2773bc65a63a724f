#pragma once

#include <string>

namespace kov {

/// The messages the core raises for the user to see: standard message boxes (class-file
/// format errors, assembler syntax errors, the usage text) and the result window's two
/// faces. The Qt window shows dialogs; the console prints to stderr; tests record.
class Notifier {
 public:
  virtual ~Notifier() = default;

  /// A standard message box; returns when the user dismissed it.
  virtual void MessageBox(const std::string& text) = 0;

  /// The result window's result face: shows the message and returns at once.
  virtual void ShowMes(const std::string& message) = 0;

  /// The result window's input face, modal: returns the field's text when it is closed.
  virtual std::string ShowWriteMes(const std::string& prompt, const std::string& initial) = 0;

  /// An input box with a caption, a prompt and a default; returns the text entered, or the
  /// empty text when the user cancels.
  virtual std::string InputBox(const std::string& caption, const std::string& prompt,
                               const std::string& initial) = 0;
};

/// A notifier that shows nothing and answers every question with the initial text.
class SilentNotifier : public Notifier {
 public:
  void MessageBox(const std::string&) override {}
  void ShowMes(const std::string&) override {}
  std::string ShowWriteMes(const std::string&, const std::string& initial) override {
    return initial;
  }
  std::string InputBox(const std::string&, const std::string&,
                       const std::string& initial) override {
    return initial;
  }
};

}  // namespace kov

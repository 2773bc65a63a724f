#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Context.h"

namespace kov {

/// Which window's handlers report: the main window only logs; the console also shows the
/// message in the result window unless `NoMessage` is set.
enum class ReportFace { kMainWindow, kConsole };

/// The action boundary: the application-wide error handler `MyException` and the ZIP
/// engine's message handler `MyExceptionZM`, for one face. Constructing it installs
/// `MyExceptionZM` into the context; destroying it puts back a handler that only logs.
/// It must not outlive the context.
class ErrorReport {
 public:
  ErrorReport(Context& context, ReportFace face);
  ~ErrorReport();
  ErrorReport(const ErrorReport&) = delete;
  ErrorReport& operator=(const ErrorReport&) = delete;

  /// `NoMessage`: the console face shows nothing in the result window (lines still logged).
  void SetNoMessage(bool noMessage) { noMessage_ = noMessage; }
  bool NoMessage() const { return noMessage_; }

  /// `MyException`: logs the stop banner and the error's message.
  void MyException(std::string_view message);

  /// `MyExceptionZM`: logs a ZIP engine message; code 0 is ignored.
  void MyExceptionZM(int code, std::string_view message);

  /// Runs one user action. A KovError or any other std::exception escaping it ends the
  /// action and is reported by MyException; answers whether the action completed.
  bool RunAction(const std::function<void()>& action);

 private:
  bool ShowsMessages() const { return face_ == ReportFace::kConsole && !noMessage_; }

  Context& context_;
  ReportFace face_;
  bool noMessage_ = false;
};

}  // namespace kov

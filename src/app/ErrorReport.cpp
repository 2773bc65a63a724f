#include "app/ErrorReport.h"

#include <exception>

namespace kov {
namespace {

void LogZipMessage(Log& log, std::string_view message) {
  log.Append("Zip Error: ");
  log.Append("    " + std::string(message));
}

}  // namespace

ErrorReport::ErrorReport(Context& context, ReportFace face) : context_(context), face_(face) {
  context_.SetZipHandler(
      [this](int code, const std::string& message) { MyExceptionZM(code, message); });
}

ErrorReport::~ErrorReport() {
  Log& log = context_.GetLog();
  context_.SetZipHandler([&log](int code, const std::string& message) {
    if (code != 0) LogZipMessage(log, message);
  });
}

void ErrorReport::MyException(std::string_view message) {
  Log& log = context_.GetLog();
  log.Append("!----------------Stop---------------");
  log.Append("!App Error: ");
  log.Append("!    " + std::string(message));
  if (ShowsMessages()) context_.GetNotifier().ShowMes("App Error: " + std::string(message));
}

void ErrorReport::MyExceptionZM(int code, std::string_view message) {
  if (code == 0) return;
  LogZipMessage(context_.GetLog(), message);
  if (ShowsMessages()) context_.GetNotifier().ShowMes("Zip Error: " + std::string(message));
}

bool ErrorReport::RunAction(const std::function<void()>& action) {
  try {
    action();
    return true;
  } catch (const std::exception& error) {  // KovError included
    MyException(error.what());
  }
  return false;
}

}  // namespace kov

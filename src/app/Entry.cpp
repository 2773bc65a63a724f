#include "app/Entry.h"

#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>

namespace kov {
namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

int ReportModeNotBuilt(std::ostream& err, std::string_view mode) {
  err << "kov: " << mode << " is not available in this build yet\n" << std::flush;
  return kModeNotBuiltStatus;
}

}  // namespace

bool HasDisplay(const char* display, const char* waylandDisplay, const char* qtPlatform) {
  if (qtPlatform != nullptr && std::string_view(qtPlatform) == "offscreen") return false;
  return IsSet(display) || IsSet(waylandDisplay);
}

bool HasDisplay() {
  return HasDisplay(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                    std::getenv("QT_QPA_PLATFORM"));
}

int RunEntry(Context& context, const CommandLine& commandLine, bool hasDisplay, std::ostream& out,
             std::ostream& err) {
  if (commandLine.showUsage) {
    if (hasDisplay) {
      context.GetNotifier().MessageBox(std::string(kUsageText));
    } else {
      out << kUsageText << '\n' << std::flush;
    }
  }
  switch (commandLine.mode) {
    case RunMode::kConsole:
      return ReportModeNotBuilt(err, "the console batch (/NoMainForm)");
    case RunMode::kProfileEditing:
      return ReportModeNotBuilt(err, "profile-editing mode (/CreateProfile)");
    case RunMode::kWindowed:
      break;
  }
  return ReportModeNotBuilt(err, "the main window");
}

}  // namespace kov

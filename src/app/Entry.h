#pragma once

#include <iosfwd>

#include "app/CommandLine.h"
#include "platform/Context.h"

namespace kov {

/// Exit status of a start whose run mode is not part of this build.
inline constexpr int kModeNotBuiltStatus = 2;

/// Whether a window can be shown: DISPLAY or WAYLAND_DISPLAY is set (not empty) and Qt is
/// not told to draw off screen. Null stands for an unset variable.
bool HasDisplay(const char* display, const char* waylandDisplay, const char* qtPlatform);

/// HasDisplay for this process's environment.
bool HasDisplay();

/// The entry after the command line is read: "/?" shows the usage (in a message box
/// through the context's notifier when there is a display, else on `out`), then the mode
/// the command line selects runs. Answers the program's exit status.
int RunEntry(Context& context, const CommandLine& commandLine, bool hasDisplay, std::ostream& out,
             std::ostream& err);

}  // namespace kov

#pragma once

#include <functional>
#include <iosfwd>
#include <string_view>

#include "app/CommandLine.h"
#include "platform/Context.h"

namespace kov {

/// Exit status of a start whose run mode is not part of this build, or needs a display that
/// is not there.
inline constexpr int kModeNotBuiltStatus = 2;

/// Whether a window can be shown: DISPLAY or WAYLAND_DISPLAY is set (not empty) and Qt is
/// not told to draw off screen. Null stands for an unset variable.
bool HasDisplay(const char* display, const char* waylandDisplay, const char* qtPlatform);

/// HasDisplay for this process's environment.
bool HasDisplay();

/// Where the entry writes what no window shows.
struct EntryStreams {
  std::ostream& out;
  std::ostream& err;
  bool errIsTerminal = false;  ///< the console display redraws one line in place
  /// Runs the batch with the console window and answers the exit status; empty in a build
  /// without windows. Used when a display exists and "/NoProgress" is not given.
  std::function<int(const BatchArguments&)> consoleWindow{};
  /// Shows a text in a message box and waits (the usage, or the results of a file
  /// manager's action); empty in a build without windows.
  std::function<void(std::string_view)> usageBox{};
  /// Runs the windowed or the profile-editing mode and answers the exit status; empty in a
  /// build without windows, and where no window is to be shown.
  std::function<int(const CommandLine&)> mainWindow{};
  /// Whether this build has a window face at all (the modes without one say so).
  bool windowsBuilt = false;
};

/// The entry after the command line is read: "/?" shows the usage (in a message box
/// through the context's notifier when there is a display, else on `out`), then the mode
/// the command line selects runs: the console batch in its window when there is a display
/// and a window to show, else with its display on `err`, or bare with "/NoProgress" (the
/// batch's messages go to the context's notifier). Answers the program's exit status.
int RunEntry(Context& context, const CommandLine& commandLine, bool hasDisplay,
             const EntryStreams& streams);

}  // namespace kov

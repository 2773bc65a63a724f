#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kov {

/// The three ways the program runs.
enum class RunMode {
  kWindowed,        ///< the main window, JARs opened by hand
  kProfileEditing,  ///< the main window opened on its profile page ("/CreateProfile")
  kConsole,         ///< the unattended batch ("/NoMainForm")
};

/// What the console batch takes from the command line, values kept as typed.
struct BatchArguments {
  std::string profilePath{};            ///< "/profile" value matching "?:\*.*"; empty when none
  bool logAppend = false;               ///< "/LogNoReWrite": "/SaveLog" appends
  bool noMessage = false;               ///< "/NoMessage": no result-window messages
  std::string jarPath{};                ///< the last argument matching "?:\*.jar"
  std::string toName{};                 ///< "/ToName" value after the last JAR argument
  std::string saveTo{};                 ///< "/SaveTo" value matching "?:\*"
  std::vector<std::string> saveLogs{};  ///< one file per valid "/SaveLog", in order
  /// Every JAR ("*.jar", absolute or relative) and every existing folder named outside a
  /// switch's value, in order: the games of a batch of many.
  std::vector<std::string> inputs{};
  /// The values of "/profile", "/SaveTo" and "/SaveLog" as typed, relative paths too (a
  /// batch of many resolves them against the current folder).
  std::string profileAsTyped{};
  std::string saveToAsTyped{};
  std::vector<std::string> saveLogsAsTyped{};
  int jobs = 0;            ///< "/Jobs N": runs at a time (0: not given, or no number)
  bool jobsGiven = false;  ///< "/Jobs" appeared, which asks for a batch of many
};

/// Whether the batch adapts many JARs ("/Jobs", more than one input, or a folder) rather
/// than the one JAR of `jarPath`.
bool IsBatchOfMany(const BatchArguments& batch);

/// What the main window's start-up takes from the command line.
struct WindowArguments {
  std::string jarPath{};  ///< the last argument matching "?:\*.jar"; empty when none
  std::string toName{};   ///< "/ToName" value after the last JAR argument
};

/// Everything the program takes from its command line.
struct CommandLine {
  RunMode mode = RunMode::kWindowed;
  bool noProgress = false;  ///< console mode without window and message loop
  bool showUsage = false;   ///< "/?" was argument 1
  bool showHelp = false;    ///< "--help" or "-h" was given: the help on standard output
  bool showVersion = false; ///< "--version" was given
  /// "/ShellExt WHAT" as argument 1: "install" or "remove" the file managers' actions
  /// (anything else is refused). "/ShellExt adapt" is read as the batch it stands for.
  bool shellExt = false;
  std::string shellExtCommand{};
  /// Read from "/ShellExt adapt": a file manager's action, whose results stay on screen.
  bool shellAction = false;
  BatchArguments batch{};
  WindowArguments window{};
};

/// Reads the argument list (argument 0 is the program path). Switch names compare exactly;
/// a value that does not match its mask is ignored together with its switch.
CommandLine ParseCommandLine(std::span<const std::string> arguments);

/// The usage text that "/?" shows: nine lines joined by "\n".
inline constexpr std::string_view kUsageText =
    "/NoMainForm\n"
    "  /profile \"C:\\prof.ini\"\n"
    "  /SaveLog \"C:\\log.txt\"\n"
    "  /LogNoReWrite\n"
    "  /NoProgress\n"
    "  /NoMessage\n"
    "  /SaveTo \"C:\\Adapted\\\"\n"
    "/ToName \"jimm_adapted.jar\"\n"
    "/CreateProfile";

}  // namespace kov

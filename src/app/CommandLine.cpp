#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "app/ShellActions.h"
#include "platform/Mask.h"
#include "workspace/Jad.h"

namespace kov {
namespace {

constexpr std::string_view kJarMask = "?:\\*.jar";
constexpr std::string_view kJadMask = "?:\\*.jad";
constexpr std::string_view kProfileMask = "?:\\*.*";
constexpr std::string_view kSaveLogMask = "?:\\*.*";
constexpr std::string_view kFolderMask = "?:\\*";
constexpr std::string_view kToNameMask = "*.jar";

/// The value after argument i when it exists and matches the mask.
const std::string* ValueAfter(std::span<const std::string> arguments, std::size_t i,
                              std::string_view mask) {
  if (i + 1 >= arguments.size()) return nullptr;
  const std::string& value = arguments[i + 1];
  return MatchesPathMask(value, mask) ? &value : nullptr;
}

RunMode ReadMode(std::span<const std::string> arguments, bool& noProgress) {
  bool console = false;
  bool profileEditing = false;
  bool progressOff = false;
  for (const std::string& argument : arguments) {
    if (argument == "/NoMainForm") {
      console = true;
    } else if (argument == "/NoProgress") {
      progressOff = true;
    } else if (argument == "/CreateProfile") {
      profileEditing = true;
    }
  }
  noProgress = console && progressOff;
  if (console) return RunMode::kConsole;
  return profileEditing ? RunMode::kProfileEditing : RunMode::kWindowed;
}

/// The switches whose next argument is their value, never an input.
bool TakesValue(std::string_view argument) {
  return argument == "/profile" || argument == "/SaveLog" || argument == "/SaveTo" ||
         argument == "/ToName" || argument == "/Jobs";
}

bool EndsWithJar(std::string_view argument) {
  if (argument.size() < 4) return false;
  std::string suffix(argument.substr(argument.size() - 4));
  std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return suffix == ".jar";
}

void ReadInputs(std::span<const std::string> arguments, BatchArguments& batch) {
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (TakesValue(argument)) {
      const std::string value = i + 1 < arguments.size() ? arguments[i + 1] : std::string();
      if (argument == "/profile") batch.profileAsTyped = value;
      if (argument == "/SaveTo") batch.saveToAsTyped = value;
      if (argument == "/SaveLog" && !value.empty()) batch.saveLogsAsTyped.push_back(value);
      if (argument == "/Jobs") {
        batch.jobsGiven = true;
        if (i + 1 < arguments.size()) {
          const std::string& value = arguments[i + 1];
          int jobs = 0;
          const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), jobs);
          if (error == std::errc() && end == value.data() + value.size() && jobs > 0) {
            batch.jobs = jobs;
          }
        }
      }
      ++i;
      continue;
    }
    std::error_code error;
    if (EndsWithJar(argument) || std::filesystem::is_directory(argument, error)) {
      batch.inputs.push_back(argument);
    }
  }
}

BatchArguments ReadBatch(std::span<const std::string> arguments) {
  BatchArguments batch;
  ReadInputs(arguments, batch);
  // Each pass looks at every argument in turn, values included, as the batch does.
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "/profile") {
      if (const std::string* value = ValueAfter(arguments, i, kProfileMask)) {
        batch.profilePath = *value;
      }
    }
    if (argument == "/LogNoReWrite") batch.logAppend = true;
    if (argument == "/NoMessage") batch.noMessage = true;
  }
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (MatchesPathMask(argument, kJarMask)) {
      batch.jarPath = argument;
      batch.toName.clear();  // a new JAR forgets the output name given before it
    }
    if (argument == "/ToName") {
      if (const std::string* value = ValueAfter(arguments, i, kToNameMask)) {
        batch.toName = *value;
      }
    }
    if (argument == "/SaveTo") {
      if (const std::string* value = ValueAfter(arguments, i, kFolderMask)) {
        batch.saveTo = *value;
      }
    }
  }
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] != "/SaveLog") continue;
    if (const std::string* value = ValueAfter(arguments, i, kSaveLogMask)) {
      batch.saveLogs.push_back(*value);
    }
  }
  return batch;
}

WindowArguments ReadWindow(std::span<const std::string> arguments) {
  WindowArguments window;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (MatchesPathMask(argument, kJarMask)) {
      window.jarPath = argument;
      window.toName.clear();
    } else if (MatchesPathMask(argument, kJadMask)) {
      // "Open with" on a descriptor opens the game it describes.
      window.jarPath = JarNamedByJad(argument);
      window.toName.clear();
    } else if (argument == "/ToName") {
      if (const std::string* value = ValueAfter(arguments, i, kToNameMask)) {
        window.toName = *value;
      }
    }
  }
  return window;
}

}  // namespace

bool IsBatchOfMany(const BatchArguments& batch) {
  if (batch.jobsGiven || batch.inputs.size() > 1) return true;
  std::error_code error;
  return batch.inputs.size() == 1 && std::filesystem::is_directory(batch.inputs.front(), error);
}

CommandLine ParseCommandLine(std::span<const std::string> arguments) {
  if (const auto adapt = ShellAdaptArguments(arguments)) {
    // Always a batch of many, whose result lines name every game with its outcome.
    CommandLine line = ParseCommandLine(*adapt);
    line.shellAction = true;
    line.batch.jobsGiven = true;
    return line;
  }
  CommandLine line;
  if (arguments.size() > 1 && arguments[1] == "/ShellExt") {
    line.shellExt = true;
    if (arguments.size() > 2) line.shellExtCommand = arguments[2];
    return line;
  }
  line.mode = ReadMode(arguments, line.noProgress);
  line.showUsage = arguments.size() > 1 && arguments[1] == "/?";
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "--help" || arguments[i] == "-h") line.showHelp = true;
    if (arguments[i] == "--version") line.showVersion = true;
  }
  line.batch = ReadBatch(arguments);
  line.window = ReadWindow(arguments);
  return line;
}

}  // namespace kov

#include "app/CommandLine.h"

#include "platform/Mask.h"

namespace kov {
namespace {

constexpr std::string_view kJarMask = "?:\\*.jar";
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

BatchArguments ReadBatch(std::span<const std::string> arguments) {
  BatchArguments batch;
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
    } else if (argument == "/ToName") {
      if (const std::string* value = ValueAfter(arguments, i, kToNameMask)) {
        window.toName = *value;
      }
    }
  }
  return window;
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string> arguments) {
  CommandLine line;
  line.mode = ReadMode(arguments, line.noProgress);
  line.showUsage = arguments.size() > 1 && arguments[1] == "/?";
  line.batch = ReadBatch(arguments);
  line.window = ReadWindow(arguments);
  return line;
}

}  // namespace kov

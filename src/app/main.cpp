#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ConsoleNotifier.h"
#include "app/Entry.h"
#include "platform/Context.h"
#include "platform/Files.h"
#include "platform/Module.h"
#include "platform/ProgramPath.h"
#include "platform/UserFolders.h"
#include "platform/Progress.h"
#include "ui/WindowFace.h"

namespace {

/// The window face, loaded from the program folder; null when it is not there (a build
/// without windows) or belongs to another build, which is said on standard error.
std::unique_ptr<kov::Module> LoadWindowFace(const std::string& folder) {
  const std::string path = folder + "kov-window.so";
  std::string error;
  std::unique_ptr<kov::Module> face = kov::Module::Load(path, error);
  if (!face) return nullptr;
  using Version = int();
  auto* version = reinterpret_cast<Version*>(face->Symbol("kov_window_face_version"));
  if (version == nullptr || version() != kWindowFaceVersion) {
    std::cerr << "kov: " << path << " belongs to another build; no window is shown\n";
    return nullptr;
  }
  return face;
}

template <typename Function>
Function* Entry(const kov::Module& face, const char* name) {
  return reinterpret_cast<Function*>(face.Symbol(name));
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  try {
    const kov::CommandLine commandLine = kov::ParseCommandLine(arguments);
    kov::ConsoleNotifier notifier;
    kov::NullProgress progress;
    kov::Context context(kov::ProgramFolder(), progress, notifier);
    // An installed program keeps its settings and work in the user's folders.
    if (!commandLine.showHelp && !commandLine.showVersion) kov::UseUserFolders(context);
    kov::EntryStreams streams{std::cout, std::cerr, kov::StandardErrorIsTerminal()};
    streams.windowsBuilt = kov::FileExists(context.ProgramDir() + "kov-window.so");
    const bool hasDisplay = kov::HasDisplay();
    // Only a run that shows a window loads the window face and with it the window
    // libraries: a console run without a display, or with "/NoProgress", maps none.
    const bool console = commandLine.mode == kov::RunMode::kConsole;
    const bool asksForHelp =
        commandLine.showHelp || commandLine.showVersion || commandLine.shellExt;
    const bool wantsWindow =
        hasDisplay && !asksForHelp &&
        (commandLine.showUsage || !console || commandLine.shellAction ||
         (!commandLine.noProgress && !kov::IsBatchOfMany(commandLine.batch)));
    std::unique_ptr<kov::Module> face = wantsWindow ? LoadWindowFace(context.ProgramDir()) : nullptr;
    if (face) {
      auto* runBatch = Entry<decltype(kov_window_run_batch)>(*face, "kov_window_run_batch");
      auto* showUsage = Entry<decltype(kov_window_show_usage)>(*face, "kov_window_show_usage");
      auto* runMain = Entry<decltype(kov_window_run_main)>(*face, "kov_window_run_main");
      if (runBatch != nullptr) {
        streams.consoleWindow = [&, runBatch](const kov::BatchArguments& batch) {
          return runBatch(&argc, argv, &context, &batch);
        };
      }
      if (showUsage != nullptr) {
        streams.usageBox = [&, showUsage](std::string_view usage) {
          showUsage(&argc, argv, usage.data(), usage.size());
        };
      }
      if (runMain != nullptr) {
        streams.mainWindow = [&, runMain](const kov::CommandLine& line) {
          return runMain(&argc, argv, &context, &line);
        };
      }
    }
    return kov::RunEntry(context, commandLine, hasDisplay, streams);
  } catch (const std::exception& error) {
    std::cerr << "kov: " << error.what() << '\n';
    return 1;
  }
}

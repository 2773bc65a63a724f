#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ConsoleNotifier.h"
#include "app/Entry.h"
#include "platform/Context.h"
#include "platform/ProgramPath.h"
#include "platform/Progress.h"
#if KOV_WITH_GUI
#include "ui/BatchWindow.h"
#include "ui/MainWindow.h"
#endif

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  try {
    const kov::CommandLine commandLine = kov::ParseCommandLine(arguments);
    kov::ConsoleNotifier notifier;
    kov::NullProgress progress;
    kov::Context context(kov::ProgramFolder(), progress, notifier);
    kov::EntryStreams streams{std::cout, std::cerr, kov::StandardErrorIsTerminal()};
#if KOV_WITH_GUI
    streams.consoleWindow = [&](const kov::BatchArguments& batch) {
      return kov::RunBatchWindow(argc, argv, context, batch);
    };
    streams.usageBox = [&](std::string_view usage) { kov::ShowUsageBox(argc, argv, usage); };
    streams.mainWindow = [&](const kov::CommandLine& line) {
      return kov::RunMainWindow(argc, argv, context, line);
    };
#endif
    return kov::RunEntry(context, commandLine, kov::HasDisplay(), streams);
  } catch (const std::exception& error) {
    std::cerr << "kov: " << error.what() << '\n';
    return 1;
  }
}

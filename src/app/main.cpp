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

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  try {
    const kov::CommandLine commandLine = kov::ParseCommandLine(arguments);
    kov::ConsoleNotifier notifier;
    kov::NullProgress progress;
    kov::Context context(kov::ProgramFolder(), progress, notifier);
    return kov::RunEntry(context, commandLine, kov::HasDisplay(),
                         {std::cout, std::cerr, kov::StandardErrorIsTerminal()});
  } catch (const std::exception& error) {
    std::cerr << "kov: " << error.what() << '\n';
    return 1;
  }
}

// log: a saved log on the terminal, colour marks shown as colours.

#include <iostream>

#include "Commands.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/ProgramPath.h"
#include "platform/Text.h"

namespace kov::tool {

int RunLog(const std::vector<std::string>& args) {
  bool colour = StandardOutputIsTerminal();
  std::vector<std::string> files;
  for (const std::string& arg : args) {
    if (arg == "--colour") {
      colour = true;
    } else if (arg == "--plain") {
      colour = false;
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) throw KovError("name a log file");
  for (const std::string& file : files) {
    if (!FileExists(file)) throw KovError("no such file: " + file);
    for (const std::string& line : SplitLines(ReadFileBytes(file))) {
      std::cout << (colour ? TerminalLine(line) : line) << '\n';
    }
  }
  std::cout << std::flush;
  return 0;
}

}  // namespace kov::tool

// kov-tool: the class-file layer from the shell. Sub-tools sit in one table.

#include <iostream>
#include <string>
#include <vector>

#include "Commands.h"
#include "platform/Error.h"

namespace {

struct SubTool {
  const char* name;
  const char* usage;
  const char* description;
  int (*run)(const std::vector<std::string>& args);
};

constexpr SubTool kSubTools[] = {
    {"dump", "FILE.class", "print the fields of the class file model", kov::tool::RunDump},
    {"disasm", "FILE.class [METHOD]", "print the text form of each method's code",
     kov::tool::RunDisasm},
    {"roundtrip", "PATH...",
     "read and write every class (files, JARs, folders) and compare the bytes",
     kov::tool::RunRoundTrip},
    {"reasm", "PATH...", "disassemble and assemble every method and compare the code",
     kov::tool::RunReasm},
    {"canvas-places", "CLASS TEMPLATE PLACES OUT [OPCODES]",
     "write the places of a canvas class's placeholders into its descriptor",
     kov::tool::RunCanvasPlaces},
    {"log", "[--colour|--plain] FILE...",
     "print saved logs with their colour marks as terminal colours", kov::tool::RunLog},
};

int Usage() {
  std::cerr << "usage: kov-tool COMMAND ARGS...\n";
  for (const SubTool& tool : kSubTools) {
    std::cerr << "  " << tool.name << " " << tool.usage << "\n      " << tool.description
              << "\n";
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  for (const SubTool& tool : kSubTools) {
    if (command != tool.name) continue;
    try {
      return tool.run(args);
    } catch (const kov::KovError& error) {
      std::cerr << "kov-tool " << command << ": " << error.what() << "\n";
      return 2;
    }
  }
  std::cerr << "kov-tool: unknown command '" << command << "'\n";
  return Usage();
}

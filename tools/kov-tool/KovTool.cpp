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
    {"dump", "PATH...",
     "print the fields of the class file model of every class (class files, JARs, folders;\n"
     "      a line \"### NAME\" before each class unless a single class file is named)",
     kov::tool::RunDump},
    {"disasm", "PATH... | FILE.class METHOD",
     "print the text form of each method's code, of every class as dump finds them, or\n"
     "      of the methods of one class named METHOD (a name, or a name and descriptor)",
     kov::tool::RunDisasm},
    {"roundtrip", "PATH...",
     "read and write every class (files, JARs, folders) and compare the bytes",
     kov::tool::RunRoundTrip},
    {"reasm", "PATH...", "disassemble and assemble every method and compare the code",
     kov::tool::RunReasm},
    {"widen", "PATH...",
     "rewrite every bipush of the class files (folders recursively) as sipush, in place,\n"
     "      moving the code around it (a check of code widening)",
     kov::tool::RunWiden},
    {"context", "FROM TO PATH...",
     "what the scaling by context makes of every int constant for screens FROM -> TO\n"
     "      (\"101x80 176x208\"), nothing written: CLASS METHOD @OFFSET VALUE AXIS UNITS\n"
     "      [-> NEW], AXIS x, y, ? (undecided) or e (no size), UNITS the bits of fraction\n"
     "      (- unknown); a line per method that keeps constants its code cannot widen for",
     kov::tool::RunContext},
    {"canvas-places", "CLASS TEMPLATE PLACES OUT [OPCODES]",
     "write the places of a canvas class's placeholders into its descriptor",
     kov::tool::RunCanvasPlaces},
    {"diff", "A.jar B.jar",
     "what differs between two JARs, one line per fact (exit 0 equal, 1 different, 2 error):\n"
     "      removed|added ENTRY                 an entry only in A | only in B\n"
     "      changed ENTRY size N -> M crc X -> Y  an entry in both whose content differs\n"
     "      this|super CLASS OLD -> NEW         the class's own name | its superclass\n"
     "      rename CLASS OLD -> NEW             a referenced class B names in OLD's places\n"
     "      reference-removed|reference-added CLASS NAME   referenced only by A | only by B\n"
     "      method-removed|method-added CLASS NAMEDESCRIPTOR\n"
     "      shape CLASS METHOD N -> M instructions, first at OFFSET\n"
     "      operand CLASS METHOD OFFSET OPCODE A-VALUE -> B-VALUE\n"
     "      (methods align when their opcodes do, every int push counting as one opcode;\n"
     "      OFFSET and OPCODE show \"a/b\" where the builds differ; ints are decimal, pool\n"
     "      constants resolved, strings quoted, branch targets \"@offset\")",
     kov::tool::RunDiff},
    {"fidelity", "SOURCE.jar STUDIO.jar OURS.jar",
     "measure an adaptation (OURS) of SOURCE against the studio's own port (STUDIO); a line\n"
     "      per operand that STUDIO or OURS changed, VERDICT KIND CLASS METHOD OFFSET OPCODE\n"
     "      SOURCE-VALUE -> STUDIO-VALUE ours OURS-VALUE, where VERDICT is same, different,\n"
     "      missed or added and KIND is screen (int pushes) or other (every other operand)\n"
     "      in the methods whose opcodes align in all three, or screen-partial (int pushes of\n"
     "      the other methods where the builds agree around them); also the lines\n"
     "      missing ENTRY studio|ours\n"
     "      unaligned studio|ours CLASS METHOD N -> M instructions\n"
     "      and last the counts:\n"
     "      methods N in all three, M aligned\n"
     "      screen|other|screen-partial studio N same N different N missed N added N",
     kov::tool::RunFidelity},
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

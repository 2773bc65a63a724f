// Feeds text to the assembler as a listing, one line per line of the input. A listing that
// assembles must give code that disassembles and assembles again to the same code, since
// the window's "reassemble" and the disassembling screen-size step rely on that round trip.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "classfile/ClassFile.h"
#include "classfile/JavaAsm.h"
#include "platform/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const kov::OpcodeTable table = kov::LoadOpcodeTable(KOV_OPCODE_LIST);
  const std::vector<std::string> lines = kov::SplitLines(kov::fuzz::AsText(data, size));
  kov::fuzz::CountingNotifier notifier;
  const std::optional<std::string> code = kov::Assemble(lines, table, notifier);
  kov::fuzz::Check(code.has_value() == (notifier.boxes == 0),
                   "a listing gives code exactly when no syntax error was shown");
  if (!code) return 0;
  std::string bytes;
  kov::fuzz::Check(kov::HexToBytes(*code, bytes), "assembled code is hex");

  const kov::TClassFile empty;
  for (const bool comments : {false, true}) {
    const std::vector<std::string> listing = kov::Disassemble(*code, comments, empty, table);
    kov::fuzz::CountingNotifier again;
    const std::optional<std::string> reassembled = kov::Assemble(listing, table, again);
    kov::fuzz::Check(reassembled.has_value(), "a disassembled listing assembles");
    kov::fuzz::Check(kov::Disassemble(*reassembled, comments, empty, table) == listing,
                     "disassembling reassembled code gives the same listing");
  }
  return 0;
}

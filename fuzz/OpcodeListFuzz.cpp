// Feeds text to the reader of Opcode.lst, the instruction table of the program folder that
// a user may edit, and drives the disassembler and the assembler with the table it gives
// over the code of the shipped canvas classes and a run of every byte value.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "classfile/ClassFile.h"
#include "classfile/JavaAsm.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Progress.h"

namespace {

/// Method code to disassemble: every Code attribute of the shipped canvas classes, and
/// every byte value followed by operand bytes.
const std::vector<std::string>& SampleCode() {
  static const std::vector<std::string> samples = [] {
    std::vector<std::string> found;
    kov::NullProgress progress;
    kov::fuzz::CountingNotifier notifier;
    for (const char* name : {"key/FullCn.class", "key/FullCnT34.class", "key/GC.class"}) {
      const kov::TClassFile cls = kov::LoadClassFile(kov::fuzz::BuildProgramDir() + name,
                                                     progress, notifier);
      for (const kov::TMethodInfo& method : cls.Methods) {
        for (const kov::TCodeAttribute& attribute : method.Attributes) {
          if (kov::IsCodeAttributeName(cls, attribute.NameIndex)) found.push_back(attribute.Code);
        }
      }
    }
    std::string every;
    for (int byte = 0; byte < 256; ++byte) every += kov::BytesToHex(std::string{static_cast<char>(byte), 0, 1, 0, 2});
    found.push_back(every);
    return found;
  }();
  return samples;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string>& samples = SampleCode();
  const std::string folder = kov::fuzz::FreshFolder("opcodes");
  kov::fuzz::WriteFile(folder + "Opcode.lst", kov::fuzz::AsText(data, size));
  const kov::OpcodeTable table = kov::LoadOpcodeTable(folder + "Opcode.lst");
  const kov::TClassFile empty;
  for (const std::string& code : samples) {
    const std::vector<std::string> lines = kov::Disassemble(code, true, empty, table);
    kov::fuzz::CountingNotifier notifier;
    if (const auto assembled = kov::Assemble(lines, table, notifier)) {
      kov::Disassemble(*assembled, false, empty, table);
    }
  }
  return 0;
}

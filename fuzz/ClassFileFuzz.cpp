// Feeds arbitrary bytes to the class-file reader and writer, the in-place reader
// (ClassLayout) with its edits, the disassembler and the assembler. Besides crashes it
// checks these properties:
//  - writing is a fixed point after one read (read, write, read again, write: same text);
//  - a listing without switches that assembles disassembles back to the same lines;
//  - a class the in-place reader takes is still taken after a class is renamed in it, with
//    the same methods and code lengths.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "classfile/ClassFile.h"
#include "classfile/ClassLayout.h"
#include "classfile/JavaAsm.h"
#include "platform/Error.h"

namespace {

using kov::fuzz::Check;
using kov::fuzz::CountingNotifier;

bool HasSwitch(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.starts_with("tableswitch") || line.starts_with("lookupswitch")) return true;
  }
  return false;
}

/// Disassembles, assembles, and checks the round trip of the text form.
void RoundTripCode(std::string_view code, const kov::TClassFile& cls,
                   const kov::OpcodeTable& table) {
  CountingNotifier notifier;
  const auto lines = kov::Disassemble(code, true, cls, table);
  const auto assembled = kov::Assemble(lines, table, notifier);
  if (!assembled || HasSwitch(lines)) return;
  Check(kov::Disassemble(*assembled, true, cls, table) == lines,
        "assembled code disassembles to the same lines");
}

/// The in-place reader, the instruction walk, and a rename as the canvas redirection does
/// it: the superclass's name and every descriptor holding it.
void ReadInPlace(std::string_view bytes) {
  kov::ClassLayout layout;
  try {
    layout = kov::ClassLayout::Read(bytes, "fuzz.class");
  } catch (const kov::KovError&) {
    return;
  }
  const std::vector<std::uint8_t> starts = kov::InstructionStarts(layout);
  Check(starts.size() == bytes.size(), "one instruction length per byte");
  for (const kov::ClassLayout::Code& code : layout.Codes()) {
    std::vector<kov::Instruction> instructions;
    kov::DecodeInstructions(layout.CodeBytes(code), instructions);
  }
  for (std::size_t k = 0; k < layout.PoolCount() + 2; ++k) {
    layout.Utf8(k);
    layout.ClassName(k);
    layout.NameOf(layout.RefNameAndType(k));
    layout.DescriptorOf(layout.RefNameAndType(k));
  }

  kov::ClassEdit edit(layout);
  const std::string superName(layout.SuperName());
  std::string edited;
  try {
    // A superclass named "Code" would rename the Code attributes' name with it.
    if (!superName.empty() && superName != "Code") {
      kov::RenameClassEverywhere(edit, layout, superName, "com/vuzevuvad/fullscreen/FullCn");
    }
    edit.SetU16(layout.SuperClassOffset(), edit.Class("com/vuzevuvad/fullscreen/FullCn"));
    edited = edit.Bytes();
  } catch (const kov::KovError&) {
    return;  // a pool that cannot take one more constant
  }
  kov::ClassLayout again;
  try {
    again = kov::ClassLayout::Read(edited, "edited.class");
  } catch (const kov::KovError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    Check(false, "a renamed class reads again");
  }
  Check(again.SuperName() == "com/vuzevuvad/fullscreen/FullCn", "the new superclass is set");
  Check(again.Codes().size() == layout.Codes().size(), "the renamed class keeps its methods");
  for (std::size_t i = 0; i < layout.Codes().size(); ++i) {
    Check(again.CodeBytes(again.Codes()[i]) == layout.CodeBytes(layout.Codes()[i]),
          "the renamed class keeps its code");
  }
}

std::vector<std::string> SplitText(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const kov::OpcodeTable table = kov::LoadOpcodeTable(KOV_OPCODE_LIST);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kov::NullProgress progress;

  // The bytes as a class file.
  try {
    CountingNotifier notifier;
    kov::TClassFile cls = kov::ReadClassFile(bytes, "fuzz.class", progress, notifier);
    kov::ResolvePoolTexts(cls);
    const std::string hex = kov::WriteClassFile(cls, notifier);
    if (notifier.boxes == 0) {
      std::string written;
      Check(kov::HexToBytes(hex, written), "the writer's text is hex");
      CountingNotifier again;
      const kov::TClassFile reread = kov::ReadClassFile(written, "fuzz.class", progress, again);
      Check(again.boxes == 0 && kov::WriteClassFile(reread, again) == hex,
            "writing is a fixed point after one read");
    }
    for (const kov::TMethodInfo& method : cls.Methods) {
      for (const kov::TCodeAttribute& attribute : method.Attributes) {
        if (kov::IsCodeAttributeName(cls, attribute.NameIndex)) {
          RoundTripCode(attribute.Code, cls, table);
        }
      }
    }
  } catch (const kov::KovError&) {
  }
  ReadInPlace(bytes);

  // The bytes as method code, and as a listing.
  const kov::TClassFile empty;
  RoundTripCode(kov::BytesToHex(bytes.substr(0, 4096)), empty, table);
  CountingNotifier notifier;
  const auto assembled = kov::Assemble(SplitText(bytes), table, notifier);
  if (assembled) kov::Disassemble(*assembled, true, empty, table);
  return 0;
}

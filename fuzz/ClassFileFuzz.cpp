// Feeds arbitrary bytes to the class-file reader and writer, the disassembler and the
// assembler. Besides crashes it checks two properties:
//  - writing is a fixed point after one read (read, write, read again, write: same text);
//  - a listing without switches that assembles disassembles back to the same lines.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "classfile/ClassFile.h"
#include "classfile/JavaAsm.h"
#include "platform/Error.h"

namespace {

class CountingNotifier : public kov::SilentNotifier {
 public:
  void MessageBox(const std::string&) override { ++boxes; }
  int boxes = 0;
};

void Check(bool condition) {
  if (!condition) std::abort();
}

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
  Check(kov::Disassemble(*assembled, true, cls, table) == lines);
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
      Check(kov::HexToBytes(hex, written));
      CountingNotifier again;
      const kov::TClassFile reread = kov::ReadClassFile(written, "fuzz.class", progress, again);
      Check(again.boxes == 0 && kov::WriteClassFile(reread, again) == hex);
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

  // The bytes as method code, and as a listing.
  const kov::TClassFile empty;
  RoundTripCode(kov::BytesToHex(bytes.substr(0, 4096)), empty, table);
  CountingNotifier notifier;
  const auto assembled = kov::Assemble(SplitText(bytes), table, notifier);
  if (assembled) kov::Disassemble(*assembled, true, empty, table);
  return 0;
}

// roundtrip and reasm: byte-exact checks of the reader, the writer, the disassembler and
// the assembler over class files, JARs and folders.

#include <iostream>

#include "ClassSources.h"
#include "Commands.h"
#include "classfile/ClassFile.h"
#include "classfile/JavaAsm.h"
#include "platform/Error.h"

namespace kov::tool {
namespace {

/// The first offset at which the two differ, or -1 when they are equal.
long long FirstDifference(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (a[i] != b[i]) return static_cast<long long>(i);
  }
  return a.size() == b.size() ? -1 : static_cast<long long>(common);
}

/// Whether the method's code holds a wide iinc, by the instruction walk of its listing.
bool HasWideIinc(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.starts_with("wide, 84")) return true;
  }
  return false;
}

}  // namespace

int RunRoundTrip(const std::vector<std::string>& args) {
  if (args.empty()) throw KovError("usage: kov-tool roundtrip PATH...");
  std::size_t total = 0;
  std::size_t identical = 0;
  std::size_t outside = 0;
  ForEachClass(args, [&](const ClassSource& source) {
    ++total;
    NullProgress progress;
    CollectingNotifier notifier;
    try {
      const TClassFile cls = ReadClassFile(source.bytes, source.name, progress, notifier);
      if (notifier.boxes.empty()) {
        std::string written;
        HexToBytes(WriteClassFile(cls, notifier), written);
        const long long at = FirstDifference(source.bytes, written);
        if (at < 0) {
          ++identical;
        } else {
          std::cout << "differs: " << source.name << ": first difference at offset " << at
                    << " (" << source.bytes.size() << " bytes read, " << written.size()
                    << " written)\n";
        }
        return;
      }
    } catch (const KovError& error) {
      if (notifier.boxes.empty()) {
        std::cout << "differs: " << source.name << ": " << error.what() << "\n";
        return;
      }
    }
    ++outside;
    std::cout << "outside the model: " << source.name << ": " << OneLine(notifier.boxes.front())
              << "\n";
  });
  std::cout << total << " classes, " << identical << " identical, " << outside
            << " outside the model\n";
  return identical + outside == total ? 0 : 1;
}

int RunReasm(const std::vector<std::string>& args) {
  if (args.empty()) throw KovError("usage: kov-tool reasm PATH...");
  const OpcodeTable table = LoadOpcodeTable(OpcodeListPath());
  std::size_t methods = 0;
  std::size_t identical = 0;
  std::size_t wideIinc = 0;
  std::size_t skipped = 0;
  bool failed = false;
  ForEachClass(args, [&](const ClassSource& source) {
    NullProgress progress;
    CollectingNotifier notifier;
    TClassFile cls;
    try {
      cls = ReadClassFile(source.bytes, source.name, progress, notifier);
    } catch (const KovError& error) {
      if (notifier.boxes.empty()) {
        std::cout << "unreadable: " << source.name << ": " << error.what() << "\n";
        failed = true;
      }
    }
    if (!notifier.boxes.empty()) {
      ++skipped;
      return;
    }
    ResolvePoolTexts(cls);
    for (const TMethodInfo& method : cls.Methods) {
      for (const TCodeAttribute& attribute : method.Attributes) {
        if (!IsCodeAttributeName(cls, attribute.NameIndex)) continue;
        ++methods;
        const std::string title = source.name + " " + PoolText(cls, method.NameIndex) + " " +
                                  PoolText(cls, method.DescriptorIndex);
        const std::vector<std::string> lines = Disassemble(attribute.Code, true, cls, table);
        const bool wide = HasWideIinc(lines);
        if (wide) {
          ++wideIinc;
          std::cout << "wide iinc: " << title << "\n";
        }
        const auto code = Assemble(lines, table, notifier);
        if (code && *code == attribute.Code) {
          ++identical;
          continue;
        }
        if (!wide) failed = true;
        std::cout << "differs: " << title << ": ";
        if (code) {
          std::cout << "first difference at code offset "
                    << FirstDifference(attribute.Code, *code) / 2 << "\n";
        } else {
          std::cout << OneLine(notifier.boxes.empty() ? "no result" : notifier.boxes.back())
                    << "\n";
        }
      }
    }
  });
  if (skipped > 0) std::cout << skipped << " classes outside the model skipped\n";
  if (wideIinc > 0) std::cout << wideIinc << " methods with wide iinc\n";
  std::cout << methods << " methods, " << identical << " identical\n";
  return failed ? 1 : 0;
}

}  // namespace kov::tool

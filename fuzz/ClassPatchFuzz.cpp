// Feeds bytes, as a class file of an opened JAR, to the class-level steps of an adaptation:
// the canvas renames, the four screen-size methods (three with their coordinate pairs), the
// Nokia canvas fix and the removal of the screen methods. An optional second part (after a line
// "#-8<-#") replaces IntMasks.ini. Besides crashes it checks that the screen-size patches
// change only operand bytes of instructions inside method code, and that a class that read
// before a step still reads after it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "adapt/CanvasFix.h"
#include "adapt/ContextScaling.h"
#include "adapt/CoordinatePairs.h"
#include "adapt/Renames.h"
#include "adapt/ScreenSize.h"
#include "classfile/ClassFile.h"
#include "classfile/ClassLayout.h"
#include "classfile/JavaAsm.h"
#include "platform/Context.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Progress.h"

namespace {

using kov::fuzz::Check;

struct Screen {
  const char* target;
  const char* source;
  bool dWid;
};
// Larger, smaller and a deviation, so that values are scaled both ways.
constexpr Screen kScreens[] = {{"176x220", "132x176", false},
                               {"128x160", "240x320", true},
                               {"240x320", "176x208", false}};

bool Reads(std::string_view bytes) {
  try {
    kov::ClassLayout::Read(bytes, "fuzz.class");
    return true;
  } catch (const kov::KovError&) {
    return false;
  }
}

/// Whether the class model writes these bytes back unchanged: only then does a patch step
/// that writes the model back leave every byte it does not patch as it was.
bool ModelIsExact(std::string_view bytes) {
  try {
    kov::NullProgress progress;
    kov::fuzz::CountingNotifier notifier;
    const kov::TClassFile cls = kov::ReadClassFile(bytes, "fuzz.class", progress, notifier);
    return notifier.boxes == 0 && kov::WriteClassFile(cls, notifier) == kov::BytesToHex(bytes);
  } catch (const kov::KovError&) {
    return false;
  }
}

/// Every changed byte lies inside the operands of an instruction of method code (never an
/// opcode, never the constant pool, flags or attribute tables).
bool OnlyOperandsChanged(std::string_view before, std::string_view after) {
  if (before.size() != after.size()) return false;
  const std::vector<std::uint8_t> starts =
      kov::InstructionStarts(kov::ClassLayout::Read(before, "fuzz.class"));
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == after[i]) continue;
    bool inOperand = false;
    for (std::size_t back = 1; back <= 5 && back <= i && !inOperand; ++back) {
      const std::size_t start = i - back;
      inOperand = starts[start] > back;
    }
    if (!inOperand) return false;
  }
  return true;
}

class ClassPatch {
 public:
  ClassPatch() : prog_(kov::fuzz::ProgramFolder("prog")), context_(prog_, progress_, notifier_) {
    context_.SetLanguageFile("");
    table_ = kov::LoadOpcodeTable(prog_ + "Opcode.lst");
  }

  void Run(std::string_view bytes, std::string_view masksText, const Screen& screen) {
    context_.GetLog().Clear();
    const std::string masksFile = prog_ + "IntMasks.ini";
    if (!masksText.empty()) kov::fuzz::WriteFile(masksFile, masksText);
    const kov::MaskTables masks = kov::LoadMasks(context_, options_);
    if (!masksText.empty()) kov::fuzz::WriteFile(masksFile, shippedMasks_);
    const kov::ScreenInputs inputs =
        kov::ReadScreenInputs(screen.target, screen.source, screen.dWid, "10");
    const bool reads = Reads(bytes);
    const bool exact = reads && ModelIsExact(bytes);

    Step(bytes, [&](const std::string& path) {
      return kov::SizeByDisassembly(context_, path, inputs, table_);
    }, reads, false);
    Step(bytes, [&](const std::string& path) {
      kov::WrittenBytes written;
      kov::PairsInMethods(context_, path, inputs, masks.coordinates, &written);
      return kov::SizeByScan(context_, path, inputs, &written);
    }, reads, exact);
    Step(bytes, [&](const std::string& path) {
      kov::WrittenBytes written;
      kov::PairsInFile(context_, path, inputs, masks.coordinates, &written);
      return kov::SizeByMasks(context_, path, inputs, masks.masks, &written);
    }, reads, reads);
    // The context method may grow code: the class must still read.
    Step(bytes, [&](const std::string& path) {
      return kov::SizeByContext(context_, {path}, inputs);
    }, reads, false);
    Step(bytes, [&](const std::string& path) {
      return kov::RenameCanvases(context_, {path}, true) != kov::CanvasKind::kNone;
    }, reads, false);
    Step(bytes, [&](const std::string& path) { return kov::FixNokiaCanvas(context_, path); },
         reads, false);
    Step(bytes, [&](const std::string& path) { return kov::StripScreenMethods(context_, path); },
         reads, false);
  }

 private:
  /// Runs one step on a fresh copy of the class in WorkDir. With `keepsReading` a class
  /// that read before must read after; with `operandsOnly` only operands may change.
  template <typename Patch>
  void Step(std::string_view bytes, Patch patch, bool keepsReading, bool operandsOnly) {
    const std::string work = kov::fuzz::FreshFolder("prog/temp");
    const std::string path = work + "game/Main.class";
    kov::fuzz::WriteFile(path, bytes);
    try {
      patch(path);
    } catch (const kov::KovError&) {
      return;
    }
    const std::string after = kov::ReadFileBytes(path);
    if (keepsReading) Check(Reads(after), "a class that read before a patch step reads after it");
    if (operandsOnly) {
      Check(OnlyOperandsChanged(bytes, after),
            "a screen-size patch changes only operands of instructions in method code");
    }
  }

  std::string prog_;
  kov::NullProgress progress_;
  kov::fuzz::CountingNotifier notifier_;
  kov::Context context_;
  kov::AdaptOptions options_;
  kov::OpcodeTable table_;
  std::string shippedMasks_ = kov::ReadFileBytes(prog_ + "IntMasks.ini");
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ClassPatch patch;
  const std::vector<std::string_view> parts = kov::fuzz::SplitParts(kov::fuzz::AsText(data, size), 2);
  std::size_t hash = 0;
  for (std::size_t i = 0; i < size; ++i) hash = hash * 31 + data[i];
  patch.Run(parts[0], parts[1], kScreens[hash % std::size(kScreens)]);
  return 0;
}

#include "adapt/Renames.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "adapt/Scaling.h"
#include "classfile/ClassFile.h"
#include "classfile/ClassLayout.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/HeldFiles.h"

namespace kov {

namespace {

constexpr std::string_view kCanvas = "javax/microedition/lcdui/Canvas";
constexpr std::string_view kGameCanvas = "javax/microedition/lcdui/game/GameCanvas";
constexpr std::string_view kGameHelper = "com/vuzevuvad/fullscreen/game/GAMECANVAS";
constexpr std::string_view kVendorFolder = "com/alcatelonetouchx";

struct RenameRow {
  std::string_view pattern;
  std::string_view replacement;
  int message;
  CanvasKind kind;  ///< kNone: the row leaves CanvasKind as it is
  bool keyRow;
  std::vector<std::string> extras;
};

const std::vector<RenameRow>& VendorRows() {
  static const std::vector<RenameRow> rows = {
      {"com/alcatelonetouchx/CanvasPlus",
       "com/vuzevuvad/fullscreen/FullCn",
       53,
       CanvasKind::kFullCn,
       false,
       {}},
      {"com/alcatelonetouchx/JavaMagicGameCanvas",
       kGameHelper,
       54,
       CanvasKind::kGameCanvas,
       false,
       {}},
      {"keyPressee", "KEYPRESSED", 55, CanvasKind::kNone, true, {}},
      {"keyReleasee", "KEYRELEASED", 56, CanvasKind::kNone, true, {}},
      {"keyRepeatee", "KEYREPEATED", 57, CanvasKind::kNone, true, {}},
  };
  return rows;
}

const std::vector<RenameRow>& PlatformRows() {
  static const std::vector<RenameRow> rows = {
      {kCanvas,
       "com/vuzevuvad/fullscreen/FullCn",
       8,
       CanvasKind::kFullCn,
       false,
       {"com/vuzevuvad/fullscreen/FullCn", "com/nokia/mid/ui/FullCanvas"}},
      {kGameCanvas, kGameHelper, 9, CanvasKind::kGameCanvas, false, {std::string(kGameHelper)}},
      {"keyPressed", "KEYPRESSED", 10, CanvasKind::kNone, true, {"KEYPRESSED"}},
      {"keyReleased", "KEYRELEASED", 11, CanvasKind::kNone, true, {"KEYRELEASED"}},
      {"keyRepeated", "KEYREPEATED", 12, CanvasKind::kNone, true, {"KEYREPEATED"}},
  };
  return rows;
}

void Raise(CanvasKind& kind, CanvasKind row) {
  if (row == CanvasKind::kGameCanvas) kind = CanvasKind::kGameCanvas;
  if (row == CanvasKind::kFullCn && kind != CanvasKind::kGameCanvas) kind = CanvasKind::kFullCn;
}

// Applies the rows to one file's bytes in order, as ReplaceInFile and FileContains would on
// the file, logging each row that is met.
void ApplyRows(Context& context, const std::vector<RenameRow>& rows, bool keysActive,
               const std::string& path, std::string& data, CanvasKind& kind) {
  const std::string name = FileNameOf(path);
  for (const RenameRow& row : rows) {
    if (row.keyRow && !keysActive) continue;
    bool met = ReplaceAllInPlace(data, row.pattern, row.replacement);
    if (!met && !row.extras.empty()) {
      for (const bool found : ContainsEach(data, row.extras)) met = met || found;
    }
    if (!met) continue;
    context.LogMessage(row.message, name);
    Raise(kind, row.kind);
  }
}

void ReportProgress(Context& context, std::size_t done, std::size_t total) {
  const double step = 30.0 / static_cast<double>(total);
  context.GetProgress().SetOverall(
      static_cast<int>(RoundHalfEven(static_cast<double>(done) * step)) + 20);
  context.GetProgress().Pump();
}

bool InVendorFolder(const std::string& path, const std::string& workDir) {
  if (!path.starts_with(workDir)) return false;
  std::string_view relative = std::string_view(path).substr(workDir.size());
  while (relative.starts_with('/')) relative.remove_prefix(1);
  return relative.starts_with(std::string(kVendorFolder) + "/");
}

CanvasKind RenameVendor(Context& context, const std::vector<std::string>& classList,
                        bool keysActive) {
  const std::string workDir = context.WorkDir();
  context.LogMessage(52);
  DeleteTree(workDir + std::string(kVendorFolder));
  context.LogMessage(44, "JavaMagic''a");
  CanvasKind kind = CanvasKind::kNone;
  for (std::size_t i = 0; i < classList.size(); ++i) {
    const std::string& path = classList[i];
    // The files of the deleted folder are gone on purpose; they are no error. Every other
    // class is renamed, one named like a canvas too: it would otherwise still name the
    // deleted classes.
    if (path.find("vuzevuvad") == std::string::npos && !InVendorFolder(path, workDir)) {
      const std::string original = ReadWorkFile(context, path);
      std::string data = original;
      ApplyRows(context, VendorRows(), keysActive, path, data, kind);
      if (data != original) WriteWorkFile(context, path, std::move(data));
    }
    ReportProgress(context, i + 1, classList.size());
  }
  return kind;
}

constexpr std::string_view kFullCnName = "com/vuzevuvad/fullscreen/FullCn";
constexpr std::string_view kNokiaCanvas = "com/nokia/mid/ui/FullCanvas";
constexpr std::string_view kSiemensGameCanvas = "com/siemens/mp/color_game/GameCanvas";
constexpr std::array<std::string_view, 3> kKeyHandlers = {"KEYPRESSED", "KEYRELEASED",
                                                          "KEYREPEATED"};

// The injected class that a canvas of the platform or of a vendor gives way to in a class
// that derives from it; empty for any other class.
std::string_view InjectedFor(std::string_view canvas) {
  if (canvas == kCanvas || canvas == kFullCnName) return kFullCnName;
  if (canvas == kGameCanvas || canvas == kSiemensGameCanvas || canvas == kGameHelper) {
    return kGameHelper;
  }
  // Nokia's canvas stays until the Nokia treatment replaces it, name and all.
  if (canvas == kNokiaCanvas) return kNokiaCanvas;
  return {};
}

// For each listed class: the first class outside the JAR on its superclass chain.
std::unordered_map<std::string, std::string> ChainRoots(const std::vector<ClassNames>& names) {
  std::unordered_map<std::string, std::string> superOf;
  for (const ClassNames& entry : names) {
    if (!entry.thisClass.empty()) superOf.emplace(entry.thisClass, entry.superClass);
  }
  std::unordered_map<std::string, std::string> roots;
  for (const auto& [name, super] : superOf) {
    std::string current = super;
    for (std::size_t steps = 0; steps <= superOf.size(); ++steps) {
      const auto next = superOf.find(current);
      if (next == superOf.end()) break;
      current = next->second;
    }
    roots.emplace(name, current);
  }
  return roots;
}

// The redirection of one class by type: a class whose superclass is the platform canvas or
// game canvas gets the injected class as its superclass, and its invokespecial calls of
// the old superclass (the constructor's and every super.call) go to the injected class.
// Every other reference keeps its type: the injected classes derive from the platform's, so
// fields, casts and calls typed Canvas still accept the game's canvas. Calls of the renamed
// key handlers through a platform canvas go to the injected class of the caller's chain,
// which declares them.
void RedirectByType(ClassEdit& edit, const ClassLayout& layout, std::string_view injected) {
  const std::string_view super = layout.SuperName();
  const bool direct = super == kCanvas || super == kGameCanvas;
  if (direct) {
    const std::uint16_t target = edit.Class(injected);
    edit.SetU16(layout.SuperClassOffset(), target);
    // Where each invokespecial of the old superclass stands, and which of its references
    // other instructions share.
    std::map<std::uint16_t, std::vector<std::size_t>> superCalls;
    std::unordered_set<std::uint16_t> shared;
    for (std::size_t k = 1; k < layout.PoolCount(); ++k) {
      if (layout.Tag(k) == 15) shared.insert(layout.U16(layout.OffsetOf(k) + 2));
    }
    std::vector<Instruction> instructions;
    for (const ClassLayout::Code& code : layout.Codes()) {
      instructions.clear();
      DecodeInstructions(layout.CodeBytes(code), instructions);
      for (const Instruction& instruction : instructions) {
        const std::size_t width = PoolOperandWidth(instruction.opcode);
        if (width == 0) continue;
        const std::size_t at = code.start + instruction.offset + 1;
        const std::uint16_t index =
            width == 1 ? static_cast<unsigned char>(layout.Bytes()[at]) : layout.U16(at);
        if (instruction.opcode == 0xB7 && layout.ClassName(layout.RefClass(index)) == super) {
          superCalls[index].push_back(at);
        } else {
          shared.insert(index);
        }
      }
    }
    for (const auto& [index, sites] : superCalls) {
      if (!shared.contains(index)) {
        edit.SetU16(layout.OffsetOf(index) + 1, target);
        continue;
      }
      const std::uint16_t own = edit.NewMethodref(target, layout.RefNameAndType(index));
      for (const std::size_t at : sites) edit.SetU16(at, own);
    }
  }
  for (std::size_t k = 1; k < layout.PoolCount(); ++k) {
    if (layout.Tag(k) != 10) continue;
    const std::string_view owner = layout.ClassName(layout.RefClass(k));
    const std::string_view name = layout.NameOf(layout.RefNameAndType(k));
    if (owner == injected || InjectedFor(owner).empty() ||
        std::find(kKeyHandlers.begin(), kKeyHandlers.end(), name) == kKeyHandlers.end()) {
      continue;
    }
    edit.SetU16(layout.OffsetOf(k) + 1, edit.Class(injected));
  }
}

// The class-file edits of the platform variant on one class's bytes (key handlers already
// renamed). `root` is the first class outside the JAR on its superclass chain.
void EditClass(std::string& data, const std::string& path, const ClassNames& names,
               std::string_view root, bool keysActive) {
  const bool vendor = data.find(kSiemensGameCanvas) != std::string::npos;
  const std::string_view injected = InjectedFor(root);
  const bool redirect = names.superClass == kCanvas || names.superClass == kGameCanvas;
  const bool handlers = keysActive && std::any_of(kKeyHandlers.begin(), kKeyHandlers.end(),
                                                  [&](std::string_view handler) {
                                                    return data.find(handler) != std::string::npos;
                                                  });
  if (!vendor && (injected.empty() || (!redirect && !handlers))) return;
  std::string edited;
  {
    const ClassLayout layout = ClassLayout::Read(data, path);
    ClassEdit edit(layout);
    // Siemens' game canvas has the shape of the MIDP one; it gives way to GAMECANVAS
    // everywhere, since no class of the adapted game may still need it.
    if (vendor) RenameClassEverywhere(edit, layout, kSiemensGameCanvas, kGameHelper);
    if (!injected.empty()) RedirectByType(edit, layout, injected);
    if (!edit.Changed()) return;
    edited = edit.Bytes();
  }
  data = std::move(edited);
}

// Logs a platform row met as the same-length renaming of every occurrence would meet it:
// the pattern in the class as read, or one of its extra texts in the class as written.
void LogPlatformRows(Context& context, const std::string& path, const std::string& original,
                     const std::string& data, const std::vector<bool>& keyRowsMet,
                     CanvasKind& kind) {
  const std::string name = FileNameOf(path);
  const std::vector<RenameRow>& rows = PlatformRows();
  const std::vector<bool> before =
      ContainsEach(original, {std::string(kCanvas), std::string(kGameCanvas)});
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const RenameRow& row = rows[r];
    bool met = false;
    if (row.keyRow) {
      met = keyRowsMet[r - 2];
    } else {
      met = before[r];
      for (const bool found : ContainsEach(data, row.extras)) met = met || found;
    }
    if (!met) continue;
    context.LogMessage(row.message, name);
    Raise(kind, row.kind);
  }
}

CanvasKind RenamePlatform(Context& context, const std::vector<std::string>& classList,
                          bool keysActive) {
  std::vector<std::optional<std::string>> files(classList.size());
  std::vector<ClassNames> names(classList.size());
  for (std::size_t i = 0; i < classList.size(); ++i) {
    if (classList[i].find("vuzevuvad") != std::string::npos) continue;
    files[i] = ReadWorkFile(context, classList[i]);
    names[i] = ReadClassNames(*files[i]);
    context.GetProgress().Pump();
  }
  const std::unordered_map<std::string, std::string> roots = ChainRoots(names);
  CanvasKind kind = CanvasKind::kNone;
  for (std::size_t i = 0; i < classList.size(); ++i) {
    if (files[i]) {
      const std::string& original = *files[i];
      std::string data = original;
      // The key handlers keep their same-length renaming in every class alike, so that
      // overrides and calls between the game's classes still meet.
      std::vector<bool> keyRowsMet(3, false);
      if (keysActive) {
        const std::vector<RenameRow>& rows = PlatformRows();
        for (std::size_t r = 2; r < rows.size(); ++r) {
          bool met = ReplaceAllInPlace(data, rows[r].pattern, rows[r].replacement);
          for (const bool found : ContainsEach(data, rows[r].extras)) met = met || found;
          keyRowsMet[r - 2] = met;
        }
      }
      const auto root = roots.find(names[i].thisClass);
      EditClass(data, classList[i], names[i],
                root == roots.end() ? std::string_view() : root->second, keysActive);
      LogPlatformRows(context, classList[i], original, data, keyRowsMet, kind);
      if (data != original) WriteWorkFile(context, classList[i], std::move(data));
      files[i].reset();
    }
    ReportProgress(context, i + 1, classList.size());
  }
  return kind;
}

}  // namespace

ClassNames ReadClassNames(std::string_view bytes) {
  try {
    const ClassLayout layout = ClassLayout::Read(bytes, "class");
    return {std::string(layout.ThisName()), std::string(layout.SuperName())};
  } catch (const KovError&) {
    return {};
  }
}

CanvasKind RenameCanvases(Context& context, const std::vector<std::string>& classList,
                          bool keysActive) {
  if (DirectoryExists(context.WorkDir() + std::string(kVendorFolder))) {
    return RenameVendor(context, classList, keysActive);
  }
  return RenamePlatform(context, classList, keysActive);
}

}  // namespace kov

#include "adapt/Renames.h"

#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "adapt/Scaling.h"
#include "classfile/ClassFile.h"
#include "platform/Files.h"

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

// The UTF-8 constant of a name as it stands in a class file: tag 1, length, bytes.
std::string Utf8Constant(std::string_view name) {
  std::string constant = {'\x01', static_cast<char>(name.size() >> 8),
                          static_cast<char>(name.size() & 0xFF)};
  constant += name;
  return constant;
}

// Start offsets of the name bytes of every UTF-8 constant exactly equal to the name.
std::vector<std::size_t> ConstantsNamed(const std::string& data, std::string_view name) {
  const std::string constant = Utf8Constant(name);
  std::vector<std::size_t> found;
  for (std::size_t at = data.find(constant); at != std::string::npos;
       at = data.find(constant, at + 1)) {
    found.push_back(at + 3);
  }
  return found;
}

// Applies the rows to one file's bytes in order, as ReplaceInFile and FileContains would on
// the file, logging each row that is met.
void ApplyRows(Context& context, const std::vector<RenameRow>& rows, bool keysActive,
               const std::string& path, std::string& data, bool keepCanvasConstant,
               CanvasKind& kind) {
  const std::string name = FileNameOf(path);
  for (const RenameRow& row : rows) {
    if (row.keyRow && !keysActive) continue;
    std::vector<std::size_t> kept;
    if (keepCanvasConstant && row.pattern == kCanvas) kept = ConstantsNamed(data, kCanvas);
    bool met = ReplaceAllInPlace(data, row.pattern, row.replacement);
    for (const std::size_t at : kept) std::memcpy(data.data() + at, kCanvas.data(), kCanvas.size());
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
    // The files of the deleted folder are gone on purpose; they are no error.
    if (path.find("vuzevuvad") == std::string::npos && path.find("Canvas") == std::string::npos &&
        !InVendorFolder(path, workDir)) {
      const std::string original = ReadFileBytes(path);
      std::string data = original;
      ApplyRows(context, VendorRows(), keysActive, path, data, false, kind);
      if (data != original) WriteFileAtomic(path, data);
    }
    ReportProgress(context, i + 1, classList.size());
  }
  return kind;
}

std::uint16_t U16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[at]) << 8) |
                                    static_cast<unsigned char>(bytes[at + 1]));
}

// The classes whose superclass chain, as far as the listed classes tell, reaches the game
// canvas (the platform's or the helper that replaces it).
std::unordered_set<std::string> GameCanvasClasses(const std::vector<ClassNames>& names) {
  std::unordered_map<std::string, std::string> superOf;
  for (const ClassNames& entry : names) {
    if (!entry.thisClass.empty()) superOf.emplace(entry.thisClass, entry.superClass);
  }
  std::unordered_set<std::string> result;
  for (const auto& [name, super] : superOf) {
    std::string current = super;
    for (std::size_t steps = 0; steps <= superOf.size(); ++steps) {
      if (current == kGameCanvas || current == kGameHelper) {
        result.insert(name);
        break;
      }
      const auto next = superOf.find(current);
      if (next == superOf.end()) break;
      current = next->second;
    }
  }
  return result;
}

CanvasKind RenamePlatform(Context& context, const std::vector<std::string>& classList,
                          bool keysActive) {
  std::vector<std::optional<std::string>> files(classList.size());
  std::vector<ClassNames> names(classList.size());
  for (std::size_t i = 0; i < classList.size(); ++i) {
    if (classList[i].find("vuzevuvad") != std::string::npos) continue;
    files[i] = ReadFileBytes(classList[i]);
    names[i] = ReadClassNames(*files[i]);
    context.GetProgress().Pump();
  }
  const std::unordered_set<std::string> gameCanvases = GameCanvasClasses(names);
  std::vector<std::string> references;
  for (const std::string& name : gameCanvases) {
    references.push_back(Utf8Constant(name));
    references.push_back("L" + name + ";");
  }
  CanvasKind kind = CanvasKind::kNone;
  for (std::size_t i = 0; i < classList.size(); ++i) {
    if (files[i]) {
      const std::string& original = *files[i];
      std::string data = original;
      bool related = gameCanvases.contains(names[i].thisClass);
      for (const bool found : ContainsEach(data, references)) related = related || found;
      const bool keep = related && names[i].superClass != kCanvas;
      ApplyRows(context, PlatformRows(), keysActive, classList[i], data, keep, kind);
      if (data != original) WriteFileAtomic(classList[i], data);
      files[i].reset();
    }
    ReportProgress(context, i + 1, classList.size());
  }
  return kind;
}

}  // namespace

ClassNames ReadClassNames(std::string_view bytes) {
  if (bytes.size() < 10 || U16(bytes, 0) != 0xCAFE || U16(bytes, 2) != 0xBABE) return {};
  const std::size_t count = U16(bytes, 8);
  std::vector<std::string_view> utf8(count);
  std::vector<std::uint16_t> classNames(count, 0);
  std::size_t at = 10;
  for (std::size_t k = 1; k < count; ++k) {
    if (at >= bytes.size()) return {};
    const unsigned char tag = static_cast<unsigned char>(bytes[at++]);
    std::size_t width = 0;
    switch (tag) {
      case 1:
      case 2:
        if (at + 2 > bytes.size()) return {};
        width = U16(bytes, at);
        at += 2;
        if (at + width > bytes.size()) return {};
        utf8[k] = bytes.substr(at, width);
        break;
      case 7:
        if (at + 2 > bytes.size()) return {};
        classNames[k] = U16(bytes, at);
        width = 2;
        break;
      case 8:
        width = 2;
        break;
      case 3:
      case 4:
      case 9:
      case 10:
      case 11:
      case 12:
        width = 4;
        break;
      case 5:
      case 6:
        width = 8;
        ++k;
        break;
      default:
        return {};
    }
    at += width;
  }
  if (at + 6 > bytes.size()) return {};
  const auto nameOf = [&](std::size_t index) -> std::string {
    if (index == 0 || index >= count || classNames[index] >= count) return {};
    return std::string(utf8[classNames[index]]);
  };
  return {nameOf(U16(bytes, at + 2)), nameOf(U16(bytes, at + 4))};
}

CanvasKind RenameCanvases(Context& context, const std::vector<std::string>& classList,
                          bool keysActive) {
  if (DirectoryExists(context.WorkDir() + std::string(kVendorFolder))) {
    return RenameVendor(context, classList, keysActive);
  }
  return RenamePlatform(context, classList, keysActive);
}

}  // namespace kov

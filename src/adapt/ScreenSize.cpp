#include "adapt/ScreenSize.h"

#include <algorithm>
#include <array>

#include "adapt/Scaling.h"
#include "catalog/CatalogFiles.h"
#include "classfile/ClassFile.h"
#include "classfile/ClassLayout.h"
#include "classfile/NumConvert.h"
#include "model/ScreenSizeText.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/HeldFiles.h"
#include "platform/Ini.h"
#include "platform/Mask.h"
#include "platform/Text.h"

namespace kov {

namespace {

// The largest value a sipush operand holds as a positive number; a larger product would be
// written as a negative constant.
constexpr long long kMaxSipush = 32767;

void Blank(std::string& s, std::size_t at, std::size_t count) {
  const std::size_t end = std::min(s.size(), at + count);
  for (std::size_t i = at; i < end; ++i) s[i] = '0';
}

bool MatchesAt(const std::string& s, std::size_t at, std::string_view pattern) {
  return at + pattern.size() <= s.size() && s.compare(at, pattern.size(), pattern) == 0;
}

bool IsSipushAt(const std::vector<std::uint8_t>& starts, std::size_t offset) {
  return offset < starts.size() && starts[offset] == 3;
}

void AppendSection(const IniFile& ini, std::string_view section, std::vector<ScreenMask>& table) {
  // A damaged count cannot ask for more masks than the section could name.
  const int count = BoundedCount(ini, section, "N");
  for (int i = 1; i <= count; ++i) {
    const std::string index = std::to_string(i);
    table.push_back({ini.ReadString(section, "Mask" + index, "*"),
                     ini.ReadString(section, "Name" + index, "-")});
  }
}

/// Which methods the full disassembly can change: a method's lines hold a "sipush" whose
/// value a window holds only when its code has a byte the table reads as sipush followed by
/// such a value, provided the table reads each such byte one way, as an instruction with one
/// two-byte operand (operands are whole bytes, so the disassembly never reads one across
/// another's bytes). The other methods are not disassembled: their lines would change
/// nothing. For any other table every method is.
class SipushMethods {
 public:
  explicit SipushMethods(const OpcodeTable& table) {
    for (std::size_t i = 0; i < OpcodeTable::kSize; ++i) {
      const TOpcodeEntry& entry = table.Entry(i);
      if (!entry.Template.starts_with("sipush,")) continue;
      const std::string& opcode = entry.Opcode;
      if (opcode.size() != 2 || HexDigitValue(opcode[0]) < 0 || HexDigitValue(opcode[1]) < 0) {
        continue;  // it reads no code byte
      }
      const auto byte =
          static_cast<unsigned char>(HexDigitValue(opcode[0]) * 16 + HexDigitValue(opcode[1]));
      const std::vector<OperandKind>& operands = table.Operands(i);
      if (i == OpcodeTable::kLookupSwitch || i == OpcodeTable::kTableSwitch ||
          table.EntriesOfOpcode(byte).size() != 1 || operands.size() != 1 ||
          operands[0].width != 4) {
        checked_ = false;
        return;
      }
      sipush_[byte] = true;
    }
  }

  /// Whether the method with this code (hex) may have a value to replace.
  bool MayChange(std::string_view hexCode, const ScreenInputs& screen) const {
    if (!checked_) return true;
    std::string code;
    HexToBytes(hexCode, code);
    for (std::size_t at = 0; at + 2 < code.size(); ++at) {
      if (!sipush_[static_cast<unsigned char>(code[at])]) continue;
      const long long value = static_cast<unsigned char>(code[at + 1]) * 256LL +
                              static_cast<unsigned char>(code[at + 2]);
      if (screen.Replacement(value)) return true;
    }
    return false;
  }

 private:
  std::array<bool, 256> sipush_{};
  bool checked_ = true;
};

}  // namespace

LoadedClass LoadForPatch(Context& context, const std::string& path) {
  LoadedClass loaded;
  loaded.bytes = ReadWorkFile(context, path);
  context.GetProgress().SetStepMax(static_cast<std::int64_t>(loaded.bytes.size()));
  loaded.classFile =
      ReadClassFile(loaded.bytes, path, context.GetProgress(), context.GetNotifier());
  return loaded;
}

void StoreAfterPatch(Context& context, const std::string& path, const LoadedClass& loaded) {
  std::string bytes;
  if (!HexToBytes(WriteClassFile(loaded.classFile, context.GetNotifier()), bytes)) {
    throw KovError("\"" + path + "\": the class file holds text that is not hex");
  }
  if (bytes == loaded.bytes) return;
  WriteWorkFile(context, path, std::move(bytes));
}

bool WriteBackHex(Context& context, const std::string& path, std::string_view hex) {
  std::string bytes;
  HexToBytes(hex, bytes);
  try {
    WriteWorkFile(context, path, std::move(bytes));
  } catch (const KovError&) {
    return false;
  }
  return true;
}

long long ScreenInputs::ScaleWidth(long long v) const {
  return RoundHalfEven(static_cast<double>(v) * (static_cast<double>(tW) / sW));
}

long long ScreenInputs::ScaleHeight(long long v) const {
  return RoundHalfEven(static_cast<double>(v) * (static_cast<double>(tH) / sH));
}

std::optional<long long> ScreenInputs::Replacement(long long v) const {
  std::optional<long long> value;
  if (InWidthWindow(v)) value = ScaleWidth(v);
  if (InHeightWindow(v)) value = value ? std::min(*value, ScaleHeight(v)) : ScaleHeight(v);
  if (value && (*value < 0 || *value > kMaxSipush)) return std::nullopt;
  return value;
}

ScreenInputs ReadScreenInputs(std::string_view fromSize, std::string_view toSize, bool dWid,
                              std::string_view wid) {
  const ScreenSize target = RequireScreenSize(fromSize);
  const ScreenSize source = RequireScreenSize(toSize);
  return {target.width, target.height, source.width, source.height, dWid ? ParseInt(wid) : 0};
}

MaskTables LoadMasks(Context& context, const AdaptOptions& options) {
  context.LogMessage(51);
  const IniFile ini = IniFile::Load(context.ProgramDir() + "IntMasks.ini");
  MaskTables tables;
  if (options.ReplAll) {
    AppendSection(ini, "ALL", tables.masks);
  } else {
    if (options.If) AppendSection(ini, "IF", tables.masks);
    if (options.Asing) AppendSection(ini, "Assign", tables.masks);
    if (options.Return) AppendSection(ini, "Return", tables.masks);
    if (options.Param) AppendSection(ini, "Function", tables.masks);
    if (options.Kord) AppendSection(ini, "Kordinat", tables.coordinates);
  }
  context.LogMessage(61, std::to_string(tables.Count()));
  return tables;
}

bool WrittenBytes::MethodByte(std::size_t method, std::size_t offset) const {
  const auto found = methods.find(method);
  return found != methods.end() && found->second.contains(offset);
}

bool WrittenBytes::FileByte(std::size_t offset) const { return file.contains(offset); }

void ForEachBlankedOccurrence(std::string& s, std::string_view pattern, std::size_t blank,
                              const std::function<void(std::size_t)>& visit) {
  if (pattern.empty()) return;
  // Invariant: no occurrence starts before pos. Overwriting at q changes only the windows
  // that overlap it, so the next leftmost occurrence starts at q - (length - 1) or later.
  std::size_t pos = 0;
  for (;;) {
    const std::size_t q = s.find(pattern, pos);
    if (q == std::string::npos) return;
    visit(q);
    Blank(s, q, blank);
    if (MatchesAt(s, q, pattern)) {
      // The overwriting left the occurrence in place (a pattern of zeros): the rule would
      // meet it forever, so it counts once.
      pos = q + 1;
    } else {
      pos = q >= pattern.size() - 1 ? q - (pattern.size() - 1) : 0;
    }
  }
}

void ForEachSipushCandidate(std::string& s, const std::function<void(std::size_t)>& visit) {
  ForEachBlankedOccurrence(s, "1100", 4, visit);
  // Now no "1100" is left. Overwriting a "1101" never creates another "1101", but it can
  // create one "1100" that starts up to three digits before it ("11" + "01" + "0000",
  // "110" + "1"), which the rule meets next, and that one can create another further left.
  std::size_t pos = 0;
  for (;;) {
    const std::size_t q = s.find("1101", pos);
    if (q == std::string::npos) return;
    visit(q);
    Blank(s, q, 4);
    std::size_t end = q;
    std::size_t i = q >= 3 ? q - 3 : 0;
    while (i < end) {
      if (MatchesAt(s, i, "1100")) {
        visit(i);
        Blank(s, i, 4);
        end = i;
        i = i >= 3 ? i - 3 : 0;
      } else {
        ++i;
      }
    }
    pos = q + 1;
  }
}

bool SizeByDisassembly(Context& context, const std::string& path, const ScreenInputs& screen,
                       const OpcodeTable& table) {
  Notifier& notifier = context.GetNotifier();
  LoadedClass loaded = LoadForPatch(context, path);
  TClassFile& classFile = loaded.classFile;
  const std::string name = FileNameOf(path);
  const SipushMethods candidates(table);
  bool resolved = false;
  bool changed = false;
  for (TMethodInfo& method : classFile.Methods) {
    if (method.Attributes.empty()) continue;
    TCodeAttribute& attribute = method.Attributes[0];
    if (!candidates.MayChange(attribute.Code, screen)) continue;
    std::vector<std::string> lines = Disassemble(attribute.Code, true, classFile, table);
    bool methodChanged = false;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      // Only a line of the instruction itself: a comment may quote any constant text.
      if (!lines[k].starts_with("sipush,")) continue;
      const std::string operand = Trim(std::string_view(lines[k]).substr(7));
      if (operand.size() != 4 || !std::all_of(operand.begin(), operand.end(),
                                              [](char c) { return HexDigitValue(c) >= 0; })) {
        continue;
      }
      const long long v = HexToInt(operand);
      const std::optional<long long> n = screen.Replacement(v);
      if (!n) continue;
      if (!resolved) {
        ResolvePoolTexts(classFile);
        resolved = true;
      }
      context.LogMessage(71, std::to_string(v), std::to_string(*n), name,
                         PoolText(classFile, method.NameIndex), std::to_string(k));
      lines[k] = "sipush, " + Hex4(*n);
      methodChanged = true;
    }
    if (!methodChanged) continue;
    const std::optional<std::string> code = Assemble(lines, table, notifier);
    if (code && *code != attribute.Code) {
      attribute.Code = *code;
      changed = true;
    }
    context.GetProgress().Pump();
  }
  if (changed) StoreAfterPatch(context, path, loaded);
  return changed;
}

bool SizeByScan(Context& context, const std::string& path, const ScreenInputs& screen,
                const WrittenBytes* skip) {
  LoadedClass loaded = LoadForPatch(context, path);
  TClassFile& classFile = loaded.classFile;
  const std::string name = FileNameOf(path);
  bool resolved = false;
  bool changed = false;
  for (std::size_t index = 0; index < classFile.Methods.size(); ++index) {
    TMethodInfo& method = classFile.Methods[index];
    if (method.Attributes.empty()) continue;
    TCodeAttribute& attribute = method.Attributes[0];
    std::string t = attribute.Code;
    std::string s = t;
    std::string code;
    HexToBytes(t, code);
    const std::vector<std::uint8_t> starts = InstructionStarts(code);
    ForEachSipushCandidate(s, [&](std::size_t q) {
      if (!resolved) {
        ResolvePoolTexts(classFile);
        resolved = true;
      }
      // A byte boundary past the first two bytes, where a sipush instruction starts.
      if (q % 2 != 0 || q < 4 || !IsSipushAt(starts, q / 2)) return;
      const std::size_t offset = q / 2;
      if (skip && (skip->MethodByte(index, offset + 1) || skip->MethodByte(index, offset + 2))) {
        return;
      }
      const long long v = HexToInt(std::string_view(t).substr(q + 2, 4));
      const std::optional<long long> n = screen.Replacement(v);
      if (!n) return;
      context.LogMessage(71, std::to_string(v), std::to_string(*n), name,
                         PoolText(classFile, method.NameIndex),
                         Hex4(static_cast<long long>(offset)));
      t.replace(q + 2, 4, Hex4(*n));
    });
    if (t != attribute.Code) {
      attribute.Code = std::move(t);
      changed = true;
    }
    context.GetProgress().Pump();
  }
  StoreAfterPatch(context, path, loaded);
  return changed;
}

bool SizeByMasks(Context& context, const std::string& path, const ScreenInputs& screen,
                 const std::vector<ScreenMask>& masks, const WrittenBytes* skip) {
  const std::string bytes = ReadWorkFile(context, path);
  const std::vector<std::uint8_t> starts = InstructionStarts(ClassLayout::Read(bytes, path));
  const std::string original = BytesToHex(bytes);
  std::string t = original;
  std::string s = t;
  const std::string name = FileNameOf(path);
  ForEachSipushCandidate(s, [&](std::size_t q) {
    if (q % 2 != 0 || q < 4 || !IsSipushAt(starts, q / 2)) return;
    const std::string_view window = std::string_view(t).substr(q - 2, 10);
    const auto mask = std::find_if(masks.begin(), masks.end(), [&](const ScreenMask& entry) {
      return MatchesMask(window, entry.mask);
    });
    if (mask == masks.end()) return;
    const std::size_t offset = q / 2;
    if (skip && (skip->FileByte(offset + 1) || skip->FileByte(offset + 2))) return;
    const long long v = HexToInt(std::string_view(t).substr(q + 2, 4));
    const std::optional<long long> n = screen.Replacement(v);
    if (!n) return;
    context.LogMessage(58, std::to_string(v), std::to_string(*n), name,
                       Hex4(static_cast<long long>(offset)), mask->name);
    t.replace(q + 2, 4, Hex4(*n));
  });
  if (t == original) return false;
  if (!WriteBackHex(context, path, t)) context.LogMessage(0, "7777");
  return true;
}

}  // namespace kov

// Method code read for comparing builds: instructions with their operands resolved to texts
// that mean the same in two class files whose pools and offsets differ.

#include "CodeCompare.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <optional>

#include "classfile/NumConvert.h"

namespace kov::tool {
namespace {

// Operand kind numbers of Opcode.lst (see OperandKindOf).
constexpr int kBranch2 = 1;
constexpr int kPoolIndex = 2;
constexpr int kOpcode = 3;
constexpr int kTwoBytes = 4;
constexpr int kConst = 5;
constexpr int kPoolByte = 6;
constexpr int kBranch4 = 10;

constexpr int kTagInteger = 3;

/// The value of hex digits, or nothing when they are not all hex or too many.
std::optional<std::uint64_t> Unsigned(std::string_view digits) {
  if (digits.empty() || digits.size() > 16) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    value = value * 16u + static_cast<std::uint64_t>(digit);
  }
  return value;
}

/// The slot at a 1-based pool index given as hex.
const TConstPool* Slot(const TClassFile& cls, std::string_view indexHex) {
  const auto index = Unsigned(indexHex);
  if (!index || *index == 0 || *index > cls.ConstantPool.size()) return nullptr;
  return &cls.ConstantPool[*index - 1];
}

int TagOf(const TConstPool& slot) {
  const auto tag = Unsigned(slot.Tag);
  return tag ? static_cast<int>(*tag) : -1;
}

/// Shortest text that reads back as the same value.
template <typename Number>
std::string NumberText(Number value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

/// Text on one line, in double quotes, with quotes, backslashes and control characters
/// escaped.
std::string Quote(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string quoted = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (c == '\t') {
      quoted += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 15];
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string ClassNameOf(const TClassFile& cls, std::string_view classIndexHex) {
  const TConstPool* slot = Slot(cls, classIndexHex);
  return slot != nullptr ? PoolUtf8(cls, slot->NameIndex) : std::string();
}

/// "name:descriptor" of a name-and-type slot.
std::string NameAndTypeText(const TClassFile& cls, std::string_view indexHex) {
  const TConstPool* slot = Slot(cls, indexHex);
  if (slot == nullptr) return ":";
  return PoolUtf8(cls, slot->NameIndex) + ":" + PoolUtf8(cls, slot->DescriptorIndex);
}

/// The instruction of each byte offset, found by binary search over the walk's offsets.
class OffsetIndex {
 public:
  explicit OffsetIndex(const std::vector<std::size_t>& offsets) : offsets_(offsets) {}

  /// "@offset" for display and "#index" for comparing (the offset itself when it starts no
  /// instruction, so that a broken target still compares by its place).
  void Target(long long target, std::string& value, std::string& key) const {
    value += "@" + std::to_string(target);
    const auto at = std::lower_bound(offsets_.begin(), offsets_.end(),
                                     static_cast<std::size_t>(std::max(target, 0LL)));
    if (target >= 0 && at != offsets_.end() && *at == static_cast<std::size_t>(target)) {
      key += "#" + std::to_string(at - offsets_.begin());
    } else {
      key += "@" + std::to_string(target) + "?";
    }
  }

 private:
  const std::vector<std::size_t>& offsets_;
};

/// The line cut at ", " (the separator of the text form's operands), without the comment
/// that switch lines carry even when comments are off.
std::vector<std::string_view> Items(std::string_view line) {
  line = line.substr(0, line.find(';'));
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  std::vector<std::string_view> items;
  for (;;) {
    const std::size_t cut = line.find(", ");
    items.push_back(line.substr(0, cut));
    if (cut == std::string_view::npos) break;
    line.remove_prefix(cut + 2);
  }
  return items;
}

void Append(std::string& text, std::string_view item) {
  if (!text.empty()) text += ' ';
  text += item;
}

/// The operands of a switch line: "default:@T" and "match:@T" for each case, keys decimal.
void ReadSwitch(Instruction& in, const std::vector<std::string_view>& items, bool table,
                const OffsetIndex& index) {
  const auto base = static_cast<long long>(in.offset);
  for (std::size_t i = 1; i < items.size(); ++i) {
    const std::string_view item = items[i];
    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view head = item.substr(0, colon);
    std::string_view tail = item.substr(colon + 1);
    if (!tail.empty() && tail.front() == ' ') tail.remove_prefix(1);
    if (head == "with" || head == "to" || head == "count") continue;  // implied by the cases
    const std::string label =
        head == "def" ? "default"
        : table       ? std::string(head)
                      : std::to_string(static_cast<std::int32_t>(Unsigned(head).value_or(0)));
    std::string value = label + ":";
    std::string key = value;
    index.Target(base + HexToSigned(tail), value, key);
    Append(in.value, value);
    Append(in.key, key);
  }
}

void ReadGeneral(Instruction& in, const std::vector<std::string_view>& items, const TClassFile& cls,
                 const OpcodeTable& table, const OffsetIndex& index) {
  const auto& entries = table.EntriesOfMnemonic(in.mnemonic);
  static const std::vector<OperandKind> kNone;
  const std::vector<OperandKind>& kinds = entries.empty() ? kNone : table.Operands(entries[0]);
  for (std::size_t i = 1; i < items.size(); ++i) {
    const std::string_view digits = items[i];
    // The wide iinc's constant has no kind in the template: a signed 16-bit number.
    const int kind = i - 1 < kinds.size() ? kinds[i - 1].number : kTwoBytes;
    std::string value;
    std::string key;
    if (kind == kBranch2 || kind == kBranch4) {
      index.Target(static_cast<long long>(in.offset) + HexToSigned(digits), value, key);
    } else if (kind == kPoolIndex || kind == kPoolByte) {
      value = ConstantText(cls, digits);
      in.classes = ConstantClassNames(cls, digits);
      const TConstPool* slot = Slot(cls, digits);
      if ((in.mnemonic == "ldc" || in.mnemonic == "ldc_w") && slot != nullptr) {
        in.intConstant = TagOf(*slot) == kTagInteger;
        in.shape = in.intConstant ? "int" : "ldc";
      }
    } else if (kind == kOpcode) {
      const auto opcode = Unsigned(digits);
      const auto& named = table.EntriesOfOpcode(static_cast<unsigned char>(opcode.value_or(0)));
      value = opcode && !named.empty() ? table.Entry(named[0]).Mnemonic : std::string(digits);
    } else if ((kind == kTwoBytes && (in.mnemonic == "sipush" || i > kinds.size())) ||
               kind == kConst) {
      value = std::to_string(HexToSigned(digits));
    } else {
      const auto number = Unsigned(digits);
      value = number ? std::to_string(*number) : std::string(digits);
    }
    Append(in.value, value);
    Append(in.key, key.empty() ? value : key);
  }
  if (in.mnemonic == "bipush" || in.mnemonic == "sipush") {
    in.intConstant = true;
    in.shape = "int";
  }
}

}  // namespace

std::vector<Instruction> ReadInstructions(const TClassFile& cls, std::string_view code,
                                          const OpcodeTable& table) {
  std::vector<std::size_t> offsets;
  const std::vector<std::string> lines = Disassemble(code, false, cls, table, &offsets);
  const OffsetIndex index(offsets);
  std::vector<Instruction> instructions(lines.size());
  for (std::size_t k = 0; k < lines.size(); ++k) {
    Instruction& in = instructions[k];
    const std::vector<std::string_view> items = Items(lines[k]);
    in.offset = offsets[k];
    in.mnemonic = std::string(items[0]);
    in.shape = in.mnemonic;
    if (in.mnemonic.starts_with("iconst_")) {
      in.intConstant = true;
      in.shape = "int";
      in.value = in.mnemonic == "iconst_m1" ? "-1" : in.mnemonic.substr(7);
    } else if (in.mnemonic == "tableswitch" || in.mnemonic == "lookupswitch") {
      ReadSwitch(in, items, in.mnemonic == "tableswitch", index);
    } else {
      ReadGeneral(in, items, cls, table, index);
    }
    if (in.key.empty()) in.key = in.value;
  }
  return instructions;
}

std::size_t FirstShapeDifference(const std::vector<Instruction>& a,
                                 const std::vector<Instruction>& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (a[i].shape != b[i].shape) return i;
  }
  return common;
}

bool SameShape(const std::vector<Instruction>& a, const std::vector<Instruction>& b) {
  return a.size() == b.size() && FirstShapeDifference(a, b) == a.size();
}

std::vector<std::size_t> AlignInstructions(const std::vector<Instruction>& a,
                                           const std::vector<Instruction>& b) {
  std::vector<std::size_t> partner(a.size(), kNoPartner);
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head].shape == b[head].shape) {
    partner[head] = head;
    ++head;
  }
  std::size_t tailA = a.size();
  std::size_t tailB = b.size();
  while (tailA > head && tailB > head && a[tailA - 1].shape == b[tailB - 1].shape) {
    partner[--tailA] = --tailB;
  }
  // The middle parts by the classic table of common-subsequence lengths, kept small: real
  // ports change methods in a few places, and a method too changed to pair cheaply tells
  // little anyway.
  constexpr std::size_t kMaxCells = std::size_t{1} << 22;
  const std::size_t n = tailA - head;
  const std::size_t m = tailB - head;
  if (n == 0 || m == 0 || (n + 1) * (m + 1) > kMaxCells) return partner;
  // length[i][j]: the common subsequence length of a[head+i..tailA) and b[head+j..tailB).
  std::vector<std::uint16_t> length((n + 1) * (m + 1), 0);
  const auto at = [m](std::size_t i, std::size_t j) { return i * (m + 1) + j; };
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      length[at(i, j)] = a[head + i].shape == b[head + j].shape
                             ? static_cast<std::uint16_t>(length[at(i + 1, j + 1)] + 1)
                             : std::max(length[at(i + 1, j)], length[at(i, j + 1)]);
    }
  }
  for (std::size_t i = 0, j = 0; i < n && j < m;) {
    if (a[head + i].shape == b[head + j].shape) {
      partner[head + i] = head + j;
      ++i;
      ++j;
    } else if (length[at(i + 1, j)] >= length[at(i, j + 1)]) {
      ++i;
    } else {
      ++j;
    }
  }
  return partner;
}

std::string ConstantText(const TClassFile& cls, std::string_view indexHex) {
  const TConstPool* slot = Slot(cls, indexHex);
  if (slot == nullptr) return "#" + std::to_string(Unsigned(indexHex).value_or(0));
  switch (TagOf(*slot)) {
    case 1:
    case 2:
      return Quote(HexToText(slot->Bytes));
    case 3:
      return std::to_string(static_cast<std::int32_t>(Unsigned(slot->Value).value_or(0)));
    case 4:
      return NumberText(std::bit_cast<float>(
                 static_cast<std::uint32_t>(Unsigned(slot->Value).value_or(0)))) +
             "f";
    case 5:
    case 6: {
      const std::uint64_t bits =
          (Unsigned(slot->HighBytes).value_or(0) << 32) | Unsigned(slot->LowBytes).value_or(0);
      return TagOf(*slot) == 5 ? std::to_string(static_cast<std::int64_t>(bits)) + "L"
                               : NumberText(std::bit_cast<double>(bits)) + "d";
    }
    case 7:
      return PoolUtf8(cls, slot->NameIndex);
    case 8:
      return Quote(PoolUtf8(cls, slot->StringIndex));
    case 9:
    case 10:
    case 11:
      return ClassNameOf(cls, slot->ClassIndex) + "." +
             NameAndTypeText(cls, slot->NameAndTypeIndex);
    case 12:
      return NameAndTypeText(cls, indexHex);
    default:
      return "#" + std::to_string(Unsigned(indexHex).value_or(0));
  }
}

std::vector<std::string> ClassNamesOfClass(std::string_view name) {
  if (name.starts_with('[')) return ClassNamesIn(name);
  if (name.empty()) return {};
  return {std::string(name)};
}

std::vector<std::string> ClassNamesIn(std::string_view descriptor) {
  std::vector<std::string> names;
  for (std::size_t at = 0; at < descriptor.size(); ++at) {
    if (descriptor[at] != 'L') continue;
    const std::size_t end = descriptor.find(';', at);
    if (end == std::string_view::npos) break;
    names.emplace_back(descriptor.substr(at + 1, end - at - 1));
    at = end;
  }
  return names;
}

std::vector<std::string> ConstantClassNames(const TClassFile& cls, std::string_view indexHex) {
  const TConstPool* slot = Slot(cls, indexHex);
  if (slot == nullptr) return {};
  switch (TagOf(*slot)) {
    case 7:
      return ClassNamesOfClass(PoolUtf8(cls, slot->NameIndex));
    case 9:
    case 10:
    case 11: {
      std::vector<std::string> names = ClassNamesOfClass(ClassNameOf(cls, slot->ClassIndex));
      for (std::string& name : ConstantClassNames(cls, slot->NameAndTypeIndex)) {
        names.push_back(std::move(name));
      }
      return names;
    }
    case 12:
      return ClassNamesIn(PoolUtf8(cls, slot->DescriptorIndex));
    default:
      return {};
  }
}

}  // namespace kov::tool

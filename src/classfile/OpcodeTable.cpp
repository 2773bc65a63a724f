// Opcode.lst and the operand kinds of its templates.

#include <fstream>

#include "classfile/JavaAsm.h"
#include "classfile/NumConvert.h"
#include "platform/Error.h"

namespace kov {
namespace {

struct KindName {
  std::string_view name;
  OperandKind kind;
};

constexpr KindName kKinds[] = {
    {"sign2byte", {1, 4}},   {"indexpool", {2, 4}},    {"opcode", {3, 2}},  {"2byte", {4, 4}},
    {"const", {5, 2}},       {"indexbyte", {6, 2}},    {"constbyte", {7, 2}},
    {"count", {8, 2}},       {"dimensions", {9, 2}},   {"sign4byte", {10, 8}},
    {"defaultbyte", {11, 8}}, {"nIn", {12, 8}},        {"nTo", {13, 8}},
    {"nbutes...", {14, 8}},  {"0-3b", {15, 0}},        {"nCount", {16, 8}},
    {"nN", {17, 8}},         {"index", {18, 2}},
};

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

OperandKind OperandKindOf(std::string_view item) {
  // The names hold no wildcard, so matching them as masks is a comparison without case.
  const std::string_view trimmed = TrimBlanks(item);
  OperandKind found;
  for (const KindName& k : kKinds) {
    if (EqualNoCase(trimmed, k.name)) found = k.kind;
  }
  return found;
}

void OpcodeTable::SetLine(std::size_t index, std::string_view line) {
  TOpcodeEntry& entry = entries_.at(index);
  entry.Opcode = UpperAscii(line.substr(std::min<std::size_t>(2, line.size()), 2));
  entry.Template = std::string(line.substr(std::min<std::size_t>(5, line.size())));
  const std::size_t comma = entry.Template.find(',');
  entry.Mnemonic = std::string(TrimBlanks(std::string_view(entry.Template).substr(
      0, comma == std::string::npos ? entry.Template.size() : comma)));
  std::vector<OperandKind>& operands = operands_[index];
  operands.clear();
  if (comma != std::string::npos) {
    std::string_view rest = std::string_view(entry.Template).substr(comma + 1);
    while (true) {
      const std::size_t next = rest.find(',');
      operands.push_back(OperandKindOf(rest.substr(0, next)));
      if (next == std::string_view::npos) break;
      rest.remove_prefix(next + 1);
    }
  }
}

void OpcodeTable::IndexEntries() {
  for (auto& list : byOpcode_) list.clear();
  byMnemonic_.clear();
  for (std::size_t i = 0; i < kSize; ++i) {
    const std::string& opcode = entries_[i].Opcode;
    // An opcode field that is not two hex digits matches no code byte.
    if (opcode.size() == 2 && HexDigitValue(opcode[0]) >= 0 && HexDigitValue(opcode[1]) >= 0) {
      byOpcode_[static_cast<std::size_t>(HexDigitValue(opcode[0]) * 16 +
                                         HexDigitValue(opcode[1]))]
          .push_back(i);
    }
    byMnemonic_[entries_[i].Mnemonic].push_back(i);
  }
}

const std::vector<std::size_t>& OpcodeTable::EntriesOfMnemonic(const std::string& mnemonic) const {
  static const std::vector<std::size_t> kNone;
  const auto found = byMnemonic_.find(mnemonic);
  return found == byMnemonic_.end() ? kNone : found->second;
}

OpcodeTable LoadOpcodeTable(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw KovError("Cannot open file \"" + path + "\"");
  OpcodeTable table;
  std::string line;
  for (std::size_t i = 0; i < OpcodeTable::kSize; ++i) {
    if (!std::getline(file, line)) line.clear();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    table.SetLine(i, line);
  }
  if (file.bad()) throw KovError("Cannot read file \"" + path + "\"");
  table.IndexEntries();
  table.loaded_ = true;
  return table;
}

}  // namespace kov

// The assembler: a listing in the text form back to hex code. The line patterns
//   operands  "[,][ ]*[a-fA-F\d]+"   kinds   ",[ ]*[a-zA-Z\d]+"
//   values    "[:][ ]*[a-fA-F\d]+"   labels  "[a-zA-Z\d]+[ ]*:"
// are matched by hand-written scanners that give the same leftmost, non-overlapping
// matches as a regular-expression engine, without its cost per line.

#include "classfile/JavaAsm.h"

#include <cstdint>
#include <limits>

#include "classfile/NumConvert.h"

namespace kov {
namespace {

bool IsHex(char c) { return HexDigitValue(c) >= 0; }

bool IsAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/// Matches of "<lead>[ ]*<class>+", each without its lead character and blanks.
template <typename Class>
std::vector<std::string_view> LeadMatches(std::string_view line, char lead, Class inClass) {
  std::vector<std::string_view> matches;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == lead) {
      std::size_t start = i + 1;
      while (start < line.size() && line[start] == ' ') ++start;
      std::size_t end = start;
      while (end < line.size() && inClass(line[end])) ++end;
      if (end > start) {
        matches.push_back(line.substr(start, end - start));
        i = end;
        continue;
      }
    }
    ++i;
  }
  return matches;
}

/// Matches of "[a-zA-Z\d]+[ ]*:", each without its colon and blanks.
std::vector<std::string_view> LabelMatches(std::string_view line) {
  std::vector<std::string_view> matches;
  std::size_t i = 0;
  while (i < line.size()) {
    if (!IsAlnum(line[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && IsAlnum(line[end])) ++end;
    std::size_t colon = end;
    while (colon < line.size() && line[colon] == ' ') ++colon;
    if (colon < line.size() && line[colon] == ':') {
      matches.push_back(line.substr(i, end - i));
      i = colon + 1;
    } else {
      i = end;  // every start inside this run ends at the same place and fails alike
    }
  }
  return matches;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

bool IsHexOfWidth(std::string_view digits, std::size_t width) {
  if (digits.size() != width) return false;
  for (char c : digits) {
    if (!IsHex(c)) return false;
  }
  return true;
}

/// The mask "* def:* with:* to:*" without regard to case: the three parts in this order.
bool HasTableSwitchParts(std::string_view line) {
  std::string lower(line);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  std::size_t at = 0;
  for (std::string_view part : {" def:", " with:", " to:"}) {
    at = lower.find(part, at);
    if (at == std::string::npos) return false;
    at += part.size();
  }
  return true;
}

class Assembler {
 public:
  Assembler(const OpcodeTable& table, Notifier& notifier) : table_(table), notifier_(notifier) {}

  std::optional<std::string> Run(const std::vector<std::string>& lines) {
    for (std::size_t k = 0; k < lines.size(); ++k) {
      std::string_view line = lines[k];
      line = line.substr(0, line.find(';'));
      const std::string mnemonic(TrimBlanks(line.substr(0, line.find(','))));
      for (std::size_t entry : table_.EntriesOfMnemonic(mnemonic)) {
        const bool ok = entry == OpcodeTable::kTableSwitch    ? TableSwitch(entry, line)
                        : entry == OpcodeTable::kLookupSwitch ? LookupSwitch(entry, line)
                                                              : General(entry, line);
        if (!ok) {
          notifier_.MessageBox("(" + std::to_string(entry) + ")Error in Sintaksis line " +
                               std::to_string(k + 1));
          return std::nullopt;
        }
      }
    }
    return std::move(out_);
  }

 private:
  void Pad() {
    const std::size_t bytes = out_.size() / 2;
    if (bytes % 4 != 0) out_.append(2 * (4 - bytes % 4), '0');
  }

  bool TableSwitch(std::size_t entry, std::string_view line) {
    if (!HasTableSwitchParts(line)) return false;
    const auto values = LeadMatches(line, ':', IsHex);
    if (values.size() < 3) return false;
    for (std::string_view value : values) {
      if (!IsHexOfWidth(value, 8)) return false;
    }
    // high follows from the cases listed: low + cases - 1. A high outside the int range
    // cannot be written: wrapped, it would turn the table into one of some four billion
    // cases that swallows the instructions after it.
    const std::int64_t cases = static_cast<std::int64_t>(values.size()) - 3;
    const std::int64_t high = static_cast<std::int64_t>(HexToInt(values[1])) + cases - 1;
    if (high < std::numeric_limits<std::int32_t>::min() ||
        high > std::numeric_limits<std::int32_t>::max()) {
      return false;
    }
    out_ += table_.Entry(entry).Opcode;
    Pad();
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i == 2) {
        out_ += HexOfWidth(high & 0xFFFFFFFF, 8);
      } else {
        out_ += values[i];
      }
    }
    return true;
  }

  bool LookupSwitch(std::size_t entry, std::string_view line) {
    const auto values = LeadMatches(line, ':', IsHex);
    const auto labels = LabelMatches(line);
    if (values.size() != labels.size() || labels.size() < 2 || labels[0] != "def" ||
        labels[1] != "count") {
      return false;
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (!IsHexOfWidth(values[i], 8) || (i >= 2 && !IsHexOfWidth(labels[i], 8))) return false;
    }
    out_ += table_.Entry(entry).Opcode;
    Pad();
    out_ += values[0];
    out_ += HexOfWidth(static_cast<std::int64_t>(values.size()) - 2, 8);
    for (std::size_t i = 2; i < values.size(); ++i) {
      out_ += labels[i];
      out_ += values[i];
    }
    return true;
  }

  /// Operands are copied as their digits; their number and widths must fill the template,
  /// so that a changed listing can never shift the bytes after it.
  bool General(std::size_t entry, std::string_view line) {
    const TOpcodeEntry& e = table_.Entry(entry);
    if (e.Template.find(',') == std::string::npos) {
      out_ += e.Opcode;
      return true;
    }
    const auto digits = LeadMatches(line, ',', IsHex);
    const std::size_t kindCount = LeadMatches(e.Template, ',', IsAlnum).size();
    std::vector<std::size_t> widths;
    const std::vector<OperandKind>& kinds = table_.Operands(entry);
    if (kinds.size() == kindCount) {
      for (const OperandKind& kind : kinds) {
        widths.push_back(kind.width == 0 ? 2 : static_cast<std::size_t>(kind.width));
      }
      if (entry == OpcodeTable::kWide && !kinds.empty() && kinds[0].number == 3 &&
          !digits.empty() && IsHexOfWidth(digits[0], 2) && HexToInt(digits[0]) == 0x84) {
        widths.push_back(4);  // wide iinc: the 16-bit constant
      }
    }
    if (widths.empty() ? digits.size() != kindCount : digits.size() != widths.size()) {
      return false;
    }
    for (std::size_t i = 0; i < widths.size(); ++i) {
      if (!IsHexOfWidth(digits[i], widths[i])) return false;
    }
    out_ += e.Opcode;
    for (std::string_view d : digits) out_ += d;
    return true;
  }

  const OpcodeTable& table_;
  Notifier& notifier_;
  std::string out_;
};

}  // namespace

std::optional<std::string> Assemble(const std::vector<std::string>& lines,
                                    const OpcodeTable& table, Notifier& notifier) {
  return Assembler(table, notifier).Run(lines);
}

}  // namespace kov

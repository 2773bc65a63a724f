// The text form of method code: one line per instruction, operands as their hex digits.

#include "classfile/JavaAsm.h"
#include "classfile/NumConvert.h"

namespace kov {
namespace {

/// The 32-bit value of hex digits (as HexToInt), 0 when they are not hex.
std::int32_t ValueOf(std::string_view digits) {
  std::uint32_t value = 0;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return 0;
    value = value * 16u + static_cast<std::uint32_t>(digit);
  }
  return static_cast<std::int32_t>(value);
}

class Disassembler {
 public:
  Disassembler(std::string_view code, bool withComments, const TClassFile& cls,
               const OpcodeTable& table)
      : code_(code), withComments_(withComments), cls_(cls), table_(table) {}

  std::vector<std::string> Run(std::vector<std::size_t>* offsets) {
    std::vector<std::string> lines;
    // The position q counts hex digits from 0; a line needs at least one whole byte left.
    do {
      const std::size_t opcodeAt = q_;
      const std::string_view opcode = Take(2);
      if (opcode.size() == 2 && HexDigitValue(opcode[0]) >= 0 && HexDigitValue(opcode[1]) >= 0) {
        const auto byte =
            static_cast<unsigned char>(HexDigitValue(opcode[0]) * 16 + HexDigitValue(opcode[1]));
        for (std::size_t entry : table_.EntriesOfOpcode(byte)) {
          lines.push_back(entry == OpcodeTable::kLookupSwitch  ? LookupSwitch(entry)
                          : entry == OpcodeTable::kTableSwitch ? TableSwitch(entry)
                                                               : General(entry));
          if (offsets != nullptr) offsets->push_back(opcodeAt / 2);
        }
      }
    } while (q_ + 1 < code_.size());
    return lines;
  }

 private:
  /// The next `width` digits (fewer at the end of the code).
  std::string_view Take(std::size_t width) {
    const std::string_view digits = q_ < code_.size() ? code_.substr(q_, width) : std::string_view();
    q_ += width;
    return digits;
  }

  std::string Head(std::size_t entry) const {
    const std::string& tmpl = table_.Entry(entry).Template;
    return tmpl.substr(0, tmpl.find(','));
  }

  void SkipPadding() {
    const std::size_t offset = q_ / 2;
    if (offset % 4 != 0) q_ += 2 * (4 - offset % 4);
  }

  std::string General(std::size_t entry) {
    const std::string& tmpl = table_.Entry(entry).Template;
    if (tmpl.find(',') == std::string::npos) return tmpl;
    std::string line = Head(entry);
    std::string comment;
    bool wideIinc = false;
    const std::vector<OperandKind>& kinds = table_.Operands(entry);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      const OperandKind kind = kinds[i];
      comment.clear();
      const std::string_view digits = Take(kind.width == 0 ? 2 : kind.width);
      line += ", ";
      line += digits;
      if (withComments_ && kind.number == 2) {
        comment = " ; <" + PoolText(cls_, digits) + ">";
      } else if (withComments_ && (kind.number == 1 || kind.number == 10)) {
        comment = " ; " + SignedText(digits);
      }
      // wide iinc carries a 16-bit constant after the index, two bytes more than the wide
      // template holds; it becomes one more operand so that the line keeps every byte.
      if (entry == OpcodeTable::kWide && i == 0 && kind.number == 3 && ValueOf(digits) == 0x84 &&
          digits.size() == 2) {
        wideIinc = true;
      }
    }
    if (wideIinc) {
      comment.clear();
      line += ", ";
      line += Take(4);
    }
    return line + comment;
  }

  std::string LookupSwitch(std::size_t entry) {
    std::string line = Head(entry);
    std::string comment;
    std::int64_t pairs = 0;
    for (const OperandKind& kind : table_.Operands(entry)) {
      const auto width = static_cast<std::size_t>(kind.width);
      if (kind.number == 15) {
        SkipPadding();
      } else if (kind.number == 11) {
        const std::string_view digits = Take(width);
        line += ", def:";
        line += digits;
        if (withComments_) comment += " def: " + SignedText(digits);
      } else if (kind.number == 16) {
        const std::string_view digits = Take(width);
        line += ", count:";
        line += digits;
        pairs = ValueOf(digits);
      } else if (kind.number == 17) {
        comment = " ;";
        // A count larger than the code can hold stops where the code ends.
        for (std::int64_t k = 0; k < pairs && q_ < code_.size(); ++k) {
          const std::string_view match = Take(width);
          line += ", ";
          line += match;
          if (withComments_) comment += " " + std::to_string(ValueOf(match));
          const std::string_view offset = Take(width);
          line += ": ";
          line += offset;
          if (withComments_) comment += ": " + SignedText(offset);
        }
        break;
      } else {
        q_ += width;
      }
    }
    return line + comment;
  }

  std::string TableSwitch(std::size_t entry) {
    std::string line = Head(entry);
    std::string comment;
    std::int64_t low = 0;
    std::int64_t high = 0;
    for (const OperandKind& kind : table_.Operands(entry)) {
      const auto width = static_cast<std::size_t>(kind.width);
      if (kind.number == 15) {
        SkipPadding();
      } else if (kind.number == 11) {
        const std::string_view digits = Take(width);
        line += ", def:";
        line += digits;
        if (withComments_) comment += " def: " + SignedText(digits);
      } else if (kind.number == 12) {
        const std::string_view digits = Take(width);
        line += ", with:";
        line += digits;
        low = ValueOf(digits);
      } else if (kind.number == 13) {
        const std::string_view digits = Take(width);
        line += ", to:";
        line += digits;
        high = ValueOf(digits);
      } else if (kind.number == 14) {
        comment = " ;";
        // A range larger than the code can hold stops where the code ends.
        for (std::int64_t v = low; v <= high && q_ < code_.size(); ++v) {
          const std::string_view offset = Take(width);
          line += ", " + std::to_string(v) + ": ";
          line += offset;
          if (withComments_) comment += " " + std::to_string(v) + ": " + SignedText(offset);
        }
      } else {
        q_ += width;
      }
    }
    return line + comment;
  }

  std::string_view code_;
  bool withComments_;
  const TClassFile& cls_;
  const OpcodeTable& table_;
  std::size_t q_ = 0;
};

}  // namespace

std::vector<std::string> Disassemble(std::string_view code, bool withComments,
                                     const TClassFile& classFile, const OpcodeTable& table,
                                     std::vector<std::size_t>* offsets) {
  return Disassembler(code, withComments, classFile, table).Run(offsets);
}

}  // namespace kov

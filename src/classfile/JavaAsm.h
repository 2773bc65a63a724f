#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "classfile/ClassFile.h"
#include "platform/Notifier.h"

namespace kov {

/// An operand kind of an Opcode.lst template: its number (0 for an unknown item) and its
/// width in hex digits.
struct OperandKind {
  int number = 0;
  int width = 2;
};

/// The kind of a template item (trimmed, compared without regard to case); an unknown item
/// has number 0 and width 2.
OperandKind OperandKindOf(std::string_view item);

/// One entry of `OpcodeTable`.
struct TOpcodeEntry {
  std::string Opcode;    ///< two uppercase hex digits
  std::string Template;  ///< mnemonic, then ", kind" per operand, as in the file
  std::string Mnemonic;  ///< the template's text before its first comma, trimmed
};

/// `OpcodeTable`: the 201 instructions of Opcode.lst, with lookups prepared at load time.
/// Entries 169, 199 and 200 are lookupswitch, tableswitch and wide by position.
class OpcodeTable {
 public:
  static constexpr std::size_t kSize = 201;
  static constexpr std::size_t kLookupSwitch = 169;
  static constexpr std::size_t kTableSwitch = 199;
  static constexpr std::size_t kWide = 200;

  /// Whether LoadOpcodeTable filled this table.
  bool Loaded() const { return loaded_; }
  const TOpcodeEntry& Entry(std::size_t index) const { return entries_[index]; }

  /// The entries whose opcode is this byte, in table order.
  const std::vector<std::size_t>& EntriesOfOpcode(unsigned char opcode) const {
    return byOpcode_[opcode];
  }
  /// The entries with this mnemonic, in table order.
  const std::vector<std::size_t>& EntriesOfMnemonic(const std::string& mnemonic) const;
  /// The kinds of the items after the template's first comma.
  const std::vector<OperandKind>& Operands(std::size_t index) const { return operands_[index]; }

 private:
  friend OpcodeTable LoadOpcodeTable(const std::string& path);
  /// Sets entry `index` from one line of Opcode.lst; IndexEntries prepares the lookups once
  /// every line is set.
  void SetLine(std::size_t index, std::string_view line);
  void IndexEntries();

  std::array<TOpcodeEntry, kSize> entries_;
  std::array<std::vector<OperandKind>, kSize> operands_;
  std::array<std::vector<std::size_t>, 256> byOpcode_;
  std::unordered_map<std::string, std::vector<std::size_t>> byMnemonic_;
  bool loaded_ = false;
};

/// `LoadOpcodeTable`: reads the first 201 lines of Opcode.lst (characters 3-4 the opcode,
/// 6 on the template); missing lines give empty entries. Throws KovError when the file
/// cannot be read.
OpcodeTable LoadOpcodeTable(const std::string& path);

/// `Disassemble`: the text form of a method's code, one line per instruction. With
/// comments, pool operands show the slot's Text (resolved or not; "" for an index outside
/// the pool) and branch offsets their signed value. Bytes that match no opcode are skipped.
/// The wide form of iinc, longer than the wide template, gets its constant as one more
/// operand ("wide, 84, 0001, 03E8") that Assemble takes back. When `offsets` is given it
/// receives the byte offset of each line's instruction.
std::vector<std::string> Disassemble(std::string_view code, bool withComments,
                                     const TClassFile& classFile, const OpcodeTable& table,
                                     std::vector<std::size_t>* offsets = nullptr);

/// `Assemble`: the hex code of a listing in the text form. Comments after ";" are dropped,
/// lines whose mnemonic is in no entry add nothing, switches get their padding, count and
/// high value derived again. A switch line that does not parse, or a line whose operands
/// do not fill its template exactly (count and width of every operand), shows
/// "(<entry>)Error in Sintaksis line <n>" through the notifier and gives no result.
std::optional<std::string> Assemble(const std::vector<std::string>& lines,
                                    const OpcodeTable& table, Notifier& notifier);

}  // namespace kov

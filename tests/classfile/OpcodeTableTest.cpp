#include <gtest/gtest.h>

#include <set>

#include "ClassFileTestSupport.h"
#include "support/TestSupport.h"
#include "classfile/JavaAsm.h"
#include "classfile/NumConvert.h"
#include "platform/Error.h"

namespace kov {
namespace {

/// Operand bytes of each instruction as the JVM instruction set gives them; the
/// variable-length ones (tableswitch, lookupswitch) are absent, wide counts its common
/// form (opcode and a 16-bit index).
int JvmOperandBytes(int opcode) {
  static const std::set<int> one = {0x10, 0x12, 0x15, 0x16, 0x17, 0x18, 0x19, 0x36,
                                    0x37, 0x38, 0x39, 0x3A, 0xA9, 0xBC};
  static const std::set<int> two = {0x11, 0x13, 0x14, 0x84, 0xA7, 0xA8, 0xB2, 0xB3, 0xB4,
                                    0xB5, 0xB6, 0xB7, 0xB8, 0xBB, 0xBD, 0xC0, 0xC1, 0xC6,
                                    0xC7};
  if (one.count(opcode)) return 1;
  if (two.count(opcode) || (opcode >= 0x99 && opcode <= 0xA6)) return 2;
  if (opcode == 0xC5 || opcode == 0xC4) return 3;
  if (opcode == 0xB9 || opcode == 0xC8 || opcode == 0xC9) return 4;
  return 0;
}

TEST(OpcodeTableTest, HoldsTheJvmInstructionsInByteOrderOfTheirMnemonics) {
  const OpcodeTable& table = test::SourceOpcodeTable();
  ASSERT_TRUE(table.Loaded());
  EXPECT_EQ(table.Entry(169).Mnemonic, "lookupswitch");
  EXPECT_EQ(table.Entry(169).Opcode, "AB");
  EXPECT_EQ(table.Entry(199).Mnemonic, "tableswitch");
  EXPECT_EQ(table.Entry(199).Opcode, "AA");
  EXPECT_EQ(table.Entry(200).Mnemonic, "wide");
  EXPECT_EQ(table.Entry(200).Opcode, "C4");
  std::set<int> opcodes;
  for (std::size_t i = 0; i < OpcodeTable::kSize; ++i) {
    const TOpcodeEntry& entry = table.Entry(i);
    opcodes.insert(HexToInt(entry.Opcode));
    if (i > 0) {
      EXPECT_LT(table.Entry(i - 1).Mnemonic, entry.Mnemonic) << i;
    }
  }
  EXPECT_EQ(opcodes.size(), 201u);
  EXPECT_EQ(*opcodes.begin(), 0x00);
  EXPECT_EQ(*opcodes.rbegin(), 0xC9);
  EXPECT_EQ(opcodes.count(0xBA), 0u);
}

TEST(OpcodeTableTest, EveryTemplateIsAsWideAsItsInstruction) {
  const OpcodeTable& table = test::SourceOpcodeTable();
  for (std::size_t i = 0; i < OpcodeTable::kSize; ++i) {
    if (i == OpcodeTable::kLookupSwitch || i == OpcodeTable::kTableSwitch) continue;
    int digits = 0;
    for (const OperandKind& kind : table.Operands(i)) {
      EXPECT_NE(kind.number, 0) << table.Entry(i).Template << ": unknown kind";
      digits += kind.width == 0 ? 2 : kind.width;
    }
    EXPECT_EQ(digits, 2 * JvmOperandBytes(HexToInt(table.Entry(i).Opcode)))
        << table.Entry(i).Template;
  }
  // The switch templates name their parts in the order of the instruction.
  const std::vector<int> lookup = {15, 11, 16, 17};
  const std::vector<int> tableswitch = {15, 11, 12, 13, 14};
  std::vector<int> kinds;
  for (const OperandKind& k : table.Operands(OpcodeTable::kLookupSwitch)) kinds.push_back(k.number);
  EXPECT_EQ(kinds, lookup);
  kinds.clear();
  for (const OperandKind& k : table.Operands(OpcodeTable::kTableSwitch)) kinds.push_back(k.number);
  EXPECT_EQ(kinds, tableswitch);
}

TEST(OpcodeTableTest, KindsAreFoundWithoutRegardToCase) {
  const struct {
    const char* item;
    int number;
    int width;
  } cases[] = {
      {"sign2byte", 1, 4}, {" INDEXPOOL ", 2, 4}, {"opcode", 3, 2},   {"2byte", 4, 4},
      {"Const", 5, 2},     {"nbutes...", 14, 8},  {"0-3b", 15, 0},    {"nn", 17, 8},
      {"index", 18, 2},    {"indexbyte", 6, 2},   {"byte", 0, 2},     {"", 0, 2},
  };
  for (const auto& c : cases) {
    const OperandKind kind = OperandKindOf(c.item);
    EXPECT_EQ(kind.number, c.number) << c.item;
    EXPECT_EQ(kind.width, c.width) << c.item;
  }
}

TEST(OpcodeTableTest, LineSyntaxAndShortFiles) {
  test::TempDir dir;
  // Characters 1-2 and 5 are not read; the opcode is upper-cased; the template is kept
  // with its trailing blanks; a CR of a CR LF file is no part of it.
  const std::string path = dir.Write("Opcode.lst", "##0a|foo , 2byte  \r\n  b1 return\nxx\n");
  const OpcodeTable table = LoadOpcodeTable(path);
  EXPECT_TRUE(table.Loaded());
  EXPECT_EQ(table.Entry(0).Opcode, "0A");
  EXPECT_EQ(table.Entry(0).Template, "foo , 2byte  ");
  EXPECT_EQ(table.Entry(0).Mnemonic, "foo");
  EXPECT_EQ(table.Entry(1).Mnemonic, "return");
  EXPECT_EQ(table.Entry(2).Opcode, "");
  EXPECT_EQ(table.Entry(2).Template, "");
  EXPECT_EQ(table.Entry(200).Template, "");
  EXPECT_EQ(table.EntriesOfOpcode(0x0A), std::vector<std::size_t>{0});
  EXPECT_THROW(LoadOpcodeTable(dir.Path() + "missing.lst"), KovError);
}

}  // namespace
}  // namespace kov

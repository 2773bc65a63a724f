#include <gtest/gtest.h>

#include "ClassFileTestSupport.h"
#include "classfile/JavaAsm.h"

namespace kov {
namespace {

/// A class whose pool slot #18 (0x12) reads "a/B/run ()V" once resolved.
TClassFile PoolWithMethodRef(bool resolved) {
  TClassFile cls;
  cls.ConstantPool.resize(20);
  cls.ConstantPool[17].Tag = "0A";
  if (resolved) cls.ConstantPool[17].Text = "a/B/run ()V";
  return cls;
}

std::vector<std::string> Lines(const std::string& code, bool withComments = true,
                               const TClassFile& cls = PoolWithMethodRef(true)) {
  return Disassemble(code, withComments, cls, test::SourceOpcodeTable());
}

TEST(DisassemblerTest, GeneralInstructions) {
  const struct {
    const char* code;
    std::vector<std::string> lines;
  } cases[] = {
      {"1100B0", {"sipush, 00B0"}},
      {"1010", {"bipush, 10"}},
      {"A7FFF6", {"goto, FFF6 ; -10"}},
      {"99000A", {"ifeq, 000A ; +10"}},
      {"C8FFFFFFF6", {"goto_w, FFFFFFF6 ; -10"}},
      {"B60012", {"invokevirtual, 0012 ; <a/B/run ()V>"}},
      {"B6FFFF", {"invokevirtual, FFFF ; <>"}},  // an index outside the pool reads ""
      {"B60000", {"invokevirtual, 0000 ; <>"}},
      {"B900120200", {"invokeinterface, 0012, 02, 00"}},
      {"840105", {"iinc, 01, 05"}},
      {"C5001203", {"multianewarray, 0012, 03"}},  // only the last operand's comment stays
      {"00B1", {"nop", "return"}},
      {"2a", {"aload_0"}},  // digits of either case
      {"", {}},
      {"BA00CBFF01", {"nop", "aconst_null"}},  // bytes that are no opcode are skipped
      {"11B0", {"sipush, B0"}},                 // operands cut by the end of the code
      {"11", {"sipush, "}},
      {"000", {"nop"}},                         // a last lone digit is no instruction
  };
  for (const auto& c : cases) EXPECT_EQ(Lines(c.code), c.lines) << c.code;
  EXPECT_EQ(Lines("A7FFF6B60012", false),
            (std::vector<std::string>{"goto, FFF6", "invokevirtual, 0012"}));
  EXPECT_EQ(Lines("B60012", true, PoolWithMethodRef(false)),
            std::vector<std::string>{"invokevirtual, 0012 ; <>"});
}

TEST(DisassemblerTest, Switches) {
  const struct {
    const char* code;
    std::string line;
  } cases[] = {
      {"AB000000 0000002C 00000002 00000001 0000001C 00000005 00000024",
       "lookupswitch, def:0000002C, count:00000002, 00000001: 0000001C, 00000005: 00000024"
       " ; 1: +28 5: +36"},
      {"AA000000 00000024 00000000 00000001 0000001C 00000020",
       "tableswitch, def:00000024, with:00000000, to:00000001, 0: 0000001C, 1: 00000020"
       " ; 0: +28 1: +32"},
      // Low above high: no cases.
      {"AA000000 00000010 00000005 00000001", "tableswitch, def:00000010, with:00000005,"
                                              " to:00000001 ;"},
      // Negative case values print as negative decimals.
      {"AA000000 00000010 FFFFFFFE FFFFFFFF 00000020 FFFFFFF0",
       "tableswitch, def:00000010, with:FFFFFFFE, to:FFFFFFFF, -2: 00000020, -1: FFFFFFF0"
       " ; -2: +32 -1: -16"},
      {"AB000000 FFFFFFFC 00000001 FFFFFFFF 00000008",
       "lookupswitch, def:FFFFFFFC, count:00000001, FFFFFFFF: 00000008 ; -1: +8"},
      // A count or range larger than the code stops at its end.
      {"AB000000 00000000 7FFFFFFF 00000001", "lookupswitch, def:00000000, count:7FFFFFFF,"
                                              " 00000001:  ; 1: 0"},
      {"AA000000 00000000 80000000 7FFFFFFF", "tableswitch, def:00000000, with:80000000,"
                                              " to:7FFFFFFF ;"},
  };
  for (const auto& c : cases) {
    std::string code;
    for (char ch : std::string(c.code)) {
      if (ch != ' ') code += ch;
    }
    EXPECT_EQ(Lines(code), std::vector<std::string>{c.line}) << c.code;
  }
}

TEST(DisassemblerTest, SwitchPaddingFollowsTheOffsetInTheMethod) {
  // At offset 3 the operands start at 4: no padding.
  EXPECT_EQ(Lines("000000AB0000000400000000"),
            (std::vector<std::string>{"nop", "nop", "nop",
                                      "lookupswitch, def:00000004, count:00000000 ;"}));
  // At offset 1 two bytes of padding.
  EXPECT_EQ(Lines("00AB00000000000400000000"),
            (std::vector<std::string>{"nop", "lookupswitch, def:00000004, count:00000000 ;"}));
}

TEST(DisassemblerTest, WideFormsKeepEveryByte) {
  std::vector<std::size_t> offsets;
  const auto lines = Disassemble("C4150100C484000103E8B1", true, PoolWithMethodRef(true),
                                 test::SourceOpcodeTable(), &offsets);
  EXPECT_EQ(lines, (std::vector<std::string>{"wide, 15, 0100", "wide, 84, 0001, 03E8",
                                             "return"}));
  EXPECT_EQ(offsets, (std::vector<std::size_t>{0, 4, 10}));
}

}  // namespace
}  // namespace kov

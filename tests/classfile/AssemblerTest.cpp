#include <gtest/gtest.h>

#include "ClassFileTestSupport.h"
#include "support/TestSupport.h"
#include "classfile/JavaAsm.h"

namespace kov {
namespace {

std::optional<std::string> Asm(const std::vector<std::string>& lines,
                               test::RecordingNotifier* boxes = nullptr) {
  test::RecordingNotifier local;
  return Assemble(lines, test::SourceOpcodeTable(), boxes ? *boxes : local);
}

std::size_t EntryOf(const std::string& mnemonic) {
  return test::SourceOpcodeTable().EntriesOfMnemonic(mnemonic).at(0);
}

TEST(AssemblerTest, AssemblingTheDisassemblyGivesTheCodeBack) {
  const char* codes[] = {
      "1100B0", "A7FFF6", "B60012", "C8FFFFFFF6", "840105", "B900120200", "C5001203",
      "00B1",
      "AB0000000000002C00000002000000010000001C0000000500000024",
      "000000AB0000000400000000",
      "AA000000" "00000024" "00000000" "00000001" "0000001C" "00000020",
      "0000AA0000000010FFFFFFFEFFFFFFFF00000020FFFFFFF0",
      "C4150100C484000103E8B1",
  };
  const TClassFile cls;
  for (const std::string code : codes) {
    const auto lines = Disassemble(code, true, cls, test::SourceOpcodeTable());
    EXPECT_EQ(Asm(lines), code) << code;
  }
}

TEST(AssemblerTest, EditsAndEdgeCases) {
  const struct {
    std::vector<std::string> lines;
    std::string code;
  } cases[] = {
      {{}, ""},
      {{"sipush, 00F0"}, "1100F0"},                            // only the operand changes
      {{"sipush, 00b0"}, "1100b0"},                            // digits copied as they stand
      {{"  nop  ", "return"}, "00B1"},                         // the mnemonic is trimmed
      {{"NOP", "label:", "", "; comment"}, ""},                // unknown mnemonics add nothing
      {{"sipush, 00B0 ; , 1234: def: count: with: to:"}, "1100B0"},  // comments never count
      {{"goto,FFF6"}, "A7FFF6"},
      {{"invokevirtual,   0012 ; <a/B/run ()V>"}, "B60012"},
      // high follows from the cases listed, whatever to: says.
      {{"tableswitch, def:00000024, with:00000005, to:00000000, 5: 0000001C, 6: 00000020"},
       "AA000000" "00000024" "00000005" "00000006" "0000001C" "00000020"},
      {{"tableswitch, DEF:00000024, With:FFFFFFFF, to:00000000 ;"},
       "AA000000" "00000024" "FFFFFFFF" "FFFFFFFE"},
      {{"tableswitch, def:00000024, with:7FFFFFFF, to:00000000, 0: 0000001C"},
       "AA000000" "00000024" "7FFFFFFF" "7FFFFFFF" "0000001C"},
      // The padding is that of the new position.
      {{"nop", "lookupswitch, def:00000004, count:00000009, 00000001: 00000008"},
       "00AB0000" "00000004" "00000001" "00000001" "00000008"},
      {{"nop", "nop", "nop", "lookupswitch, def:00000004, count:00000000"},
       "000000AB" "00000004" "00000000"},
      {{"wide, 84, 0001, FC18", "wide, 19, 0101"}, "C4840001FC18" "C4190101"},
  };
  for (const auto& c : cases) {
    test::RecordingNotifier notifier;
    EXPECT_EQ(Asm(c.lines, &notifier), c.code) << c.lines.at(0);
    EXPECT_TRUE(notifier.boxes.empty()) << c.lines.at(0);
  }
}

TEST(AssemblerTest, SyntaxErrorsStopWithTheEntryAndLineNumber) {
  const struct {
    std::vector<std::string> lines;
    std::string box;
  } cases[] = {
      {{"nop", "tableswitch, def:00000024, with:00000000"}, "(199)Error in Sintaksis line 2"},
      {{"tableswitch, def:, with:, to:"}, "(199)Error in Sintaksis line 1"},
      {{"lookupswitch, def:00000004, count:00000001, 00000001: "},
       "(169)Error in Sintaksis line 1"},
      {{"lookupswitch, default:00000004, count:00000000"}, "(169)Error in Sintaksis line 1"},
      {{"lookupswitch, count:00000000, def:00000004"}, "(169)Error in Sintaksis line 1"},
      {{"lookupswitch, def:04, count:00000000"}, "(169)Error in Sintaksis line 1"},
      // Operands that do not fill the template would shift every later byte.
      {{"sipush, B0"}, "(" + std::to_string(EntryOf("sipush")) + ")Error in Sintaksis line 1"},
      {{"nop", "nop", "sipush, 10000"},
       "(" + std::to_string(EntryOf("sipush")) + ")Error in Sintaksis line 3"},
      {{"sipush"}, "(" + std::to_string(EntryOf("sipush")) + ")Error in Sintaksis line 1"},
      {{"iinc, 01"}, "(" + std::to_string(EntryOf("iinc")) + ")Error in Sintaksis line 1"},
      {{"wide, 84, 0001"}, "(200)Error in Sintaksis line 1"},
      {{"wide, 15, 0100, 0000"}, "(200)Error in Sintaksis line 1"},
      // A high beyond the int range would wrap into a table of billions of cases (found
      // by the fuzzer: the instructions after it were read as its cases).
      {{"tableswitch, def:00000003, with:80000000, to:00080011"},
       "(199)Error in Sintaksis line 1"},
      {{"tableswitch, def:00000024, with:7FFFFFFF, to:00000000, 0: 0000001C, 1: 00000020"},
       "(199)Error in Sintaksis line 1"},
  };
  for (const auto& c : cases) {
    test::RecordingNotifier notifier;
    EXPECT_EQ(Asm(c.lines, &notifier), std::nullopt) << c.lines.back();
    EXPECT_EQ(notifier.boxes, std::vector<std::string>{c.box}) << c.lines.back();
  }
}

}  // namespace
}  // namespace kov

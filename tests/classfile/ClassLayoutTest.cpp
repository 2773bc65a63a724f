// The in-place view of a class file and the edits that may move its bytes.

#include <gtest/gtest.h>

#include "ClassFileTestSupport.h"
#include "classfile/ClassLayout.h"
#include "classfile/NumConvert.h"
#include "platform/Error.h"
#include "support/TestSupport.h"

namespace kov {
namespace {

// The instruction walk and the code ranges agree with the class model and the
// disassembler on every fixture class (switches with their padding, wide, jsr/ret,
// multianewarray, exception tables among them).
TEST(ClassLayoutTest, CodeRangesAndInstructionsAgreeWithTheModelAndTheDisassembler) {
  ASSERT_TRUE(test::HaveFixtureClasses()) << "the ecj fixtures were not compiled";
  const OpcodeTable& table = test::SourceOpcodeTable();
  for (const std::string& path : test::FixtureClassFiles()) {
    const std::string bytes = test::ReadBytes(path);
    const TClassFile cls = test::ReadQuietly(bytes, path);
    const ClassLayout layout = ClassLayout::Read(bytes, path);
    EXPECT_EQ(layout.ThisName(), PoolUtf8(cls, cls.ConstantPool[HexToInt(cls.ThisClass) - 1].NameIndex));
    std::size_t next = 0;
    for (std::size_t m = 0; m < cls.Methods.size(); ++m) {
      for (const TCodeAttribute& attribute : cls.Methods[m].Attributes) {
        if (!IsCodeAttributeName(cls, attribute.NameIndex)) continue;
        ASSERT_LT(next, layout.Codes().size()) << path;
        const ClassLayout::Code& code = layout.Codes()[next++];
        EXPECT_EQ(code.method, m);
        EXPECT_EQ(BytesToHex(layout.CodeBytes(code)), attribute.Code) << path;
        std::vector<Instruction> instructions;
        EXPECT_TRUE(DecodeInstructions(layout.CodeBytes(code), instructions)) << path;
        std::vector<std::size_t> offsets;
        Disassemble(attribute.Code, false, cls, table, &offsets);
        std::vector<std::size_t> decoded;
        for (const Instruction& instruction : instructions) decoded.push_back(instruction.offset);
        EXPECT_EQ(decoded, offsets) << path;
      }
    }
    EXPECT_EQ(next, layout.Codes().size()) << path;
  }
}

TEST(ClassLayoutTest, CodeThatDoesNotDecodeMarksNoInstruction) {
  struct Case {
    std::string code;
    bool decodes;
  };
  const std::vector<Case> cases = {
      {"2AB70001B1", true},
      {"2ACBB1", false},          // 0xCB is no instruction
      {"1100", false},            // sipush cut short
      {"C4", false},              // wide without its instruction
      {"C4840001000A", true},     // wide iinc
      {"00AA0000000000100000000100000002000000", false},  // tableswitch past the end
      {"00AB00000000000600000000B1", true},  // lookupswitch without pairs, then return
  };
  for (const Case& c : cases) {
    std::string bytes;
    ASSERT_TRUE(HexToBytes(c.code, bytes));
    std::vector<Instruction> instructions;
    EXPECT_EQ(DecodeInstructions(bytes, instructions), c.decodes) << c.code;
    const std::vector<std::uint8_t> starts = InstructionStarts(bytes);
    if (!c.decodes) {
      EXPECT_EQ(std::count(starts.begin(), starts.end(), 0), static_cast<long>(starts.size()))
          << c.code;
    }
  }
}

TEST(ClassLayoutTest, MalformedBytesStopWithTheFileAndOffset) {
  ASSERT_TRUE(test::HaveFixtureClasses()) << "the ecj fixtures were not compiled";
  ASSERT_FALSE(test::FixtureClassFiles().empty());
  const std::string bytes = test::ReadBytes(test::FixtureClassFiles().front());
  std::string badTag = bytes;
  badTag[10] = '\x1F';
  for (const std::string& broken : {bytes.substr(0, 9), bytes.substr(0, bytes.size() - 1), badTag,
                                    std::string("\xCA\xFE\xBA\xBF", 4) + bytes.substr(4)}) {
    try {
      ClassLayout::Read(broken, "Broken.class");
      ADD_FAILURE() << "accepted " << broken.size() << " bytes";
    } catch (const KovError& error) {
      EXPECT_TRUE(std::string(error.what()).starts_with("Broken.class: offset ")) << error.what();
    }
  }
}

// Edits compose a class the reader takes: no edit gives the bytes back; a longer UTF-8
// text, appended constants and set fields land where they belong.
TEST(ClassLayoutTest, EditsComposeAWellFormedClass) {
  ASSERT_TRUE(test::HaveFixtureClasses()) << "the ecj fixtures were not compiled";
  for (const std::string& path : test::FixtureClassFiles()) {
    const std::string bytes = test::ReadBytes(path);
    const ClassLayout layout = ClassLayout::Read(bytes, path);
    EXPECT_EQ(ClassEdit(layout).Bytes(), bytes) << path;

    ClassEdit edit(layout);
    const std::size_t superName = layout.U16(layout.OffsetOf(layout.SuperClass()) + 1);
    edit.SetUtf8(superName, "a/much/longer/name/of/the/Superclass");
    const std::uint16_t added = edit.Class("b/Added");
    EXPECT_EQ(edit.Class("b/Added"), added);  // found again, not added twice
    EXPECT_EQ(added, layout.PoolCount() + 1);  // its name first, then the class
    edit.SetU16(layout.SuperClassOffset(), added);
    const std::string edited = edit.Bytes();
    const ClassLayout after = ClassLayout::Read(edited, path);
    EXPECT_EQ(after.PoolCount(), layout.PoolCount() + 2);
    EXPECT_EQ(after.SuperName(), "b/Added");
    EXPECT_EQ(after.Utf8(superName), "a/much/longer/name/of/the/Superclass");
    ASSERT_EQ(after.Codes().size(), layout.Codes().size());
    for (std::size_t c = 0; c < after.Codes().size(); ++c) {
      EXPECT_EQ(after.CodeBytes(after.Codes()[c]), layout.CodeBytes(layout.Codes()[c])) << path;
    }
    const TClassFile cls = test::ReadQuietly(edited, path);
    EXPECT_EQ(test::WriteBytes(cls), edited) << path;
  }
}

}  // namespace
}  // namespace kov

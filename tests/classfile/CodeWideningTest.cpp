// Method code rewritten with longer instructions: branches, switches and every table of
// code positions follow the moved code.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "classfile/ClassLayout.h"
#include "classfile/CodeWidening.h"

namespace kov {
namespace {

std::string U16(std::uint32_t v) {
  return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
}
std::string U32(std::uint32_t v) { return U16(v >> 16) + U16(v & 0xFFFF); }

/// A class of one method whose Code attribute holds the code, an exception table and the
/// given nested attributes (name, body); pool: 1 "A", 2 Class A, 3 "java/lang/Object",
/// 4 Class Object, 5 "m", 6 "()V", 7 "Code", then one UTF-8 per attribute name.
std::string OneMethodClass(const std::string& code, const std::string& handlers,
                           const std::vector<std::pair<std::string, std::string>>& attributes) {
  std::string pool = "\x01" + U16(1) + "A" + "\x07" + U16(1) + "\x01" + U16(16) +
                     "java/lang/Object" + "\x07" + U16(3) + "\x01" + U16(1) + "m" + "\x01" +
                     U16(3) + "()V" + "\x01" + U16(4) + "Code";
  std::string nested;
  std::uint16_t index = 8;
  for (const auto& [name, body] : attributes) {
    pool += "\x01" + U16(static_cast<std::uint32_t>(name.size())) + name;
    nested += U16(index++) + U32(static_cast<std::uint32_t>(body.size())) + body;
  }
  const std::string body = U16(4) + U16(4) + U32(static_cast<std::uint32_t>(code.size())) + code +
                           U16(static_cast<std::uint32_t>(handlers.size() / 8)) + handlers +
                           U16(static_cast<std::uint32_t>(attributes.size())) + nested;
  std::string out = std::string("\xCA\xFE\xBA\xBE", 4) + U16(3) + U16(45) + U16(index) + pool;
  out += U16(0x21) + U16(2) + U16(4) + U16(0) + U16(0) + U16(1);
  out += U16(1) + U16(5) + U16(6) + U16(1) + U16(7) + U32(static_cast<std::uint32_t>(body.size())) +
         body;
  return out + U16(0);
}

/// The class with its one method's code widened; fails the test when it is refused.
std::string Widen(const std::string& bytes, const std::map<std::size_t, std::string>& replaced,
                  std::string* why = nullptr) {
  const ClassLayout layout = ClassLayout::Read(bytes, "A.class");
  std::string reason;
  const std::optional<WidenedCode> widened =
      WidenCode(layout, layout.Codes().at(0), replaced, &reason);
  if (why != nullptr) *why = reason;
  if (!widened) return {};
  ClassEdit edit(layout);
  edit.Replace(widened->offset, widened->length, widened->bytes);
  return edit.Bytes();
}

const std::string kSipush7("\x11\x00\x07", 3);
const std::string kMark("\x11\x12\x34", 3);  // sipush 0x1234: the instruction a branch must reach

/// The instruction a branch at `at` of the code reaches.
std::string Reached(std::string_view code, std::size_t at, std::int64_t offset) {
  return std::string(
      code.substr(static_cast<std::size_t>(static_cast<std::int64_t>(at) + offset), 3));
}

std::int64_t S16(std::string_view code, std::size_t at) {
  return static_cast<std::int16_t>((static_cast<unsigned char>(code[at]) << 8) |
                                   static_cast<unsigned char>(code[at + 1]));
}

std::int64_t S32(std::string_view code, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v = (v << 8) | static_cast<unsigned char>(code[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(v);
}

// A goto whose target moves out of 16-bit reach takes its wide form; a conditional branch
// becomes the opposite condition over a wide goto; both still reach their instruction.
TEST(CodeWideningTest, BranchesThatNoLongerReachTakeTheirWideForms) {
  // goto L; bipush 7; pop; nop...; L: sipush 0x1234; pop; return  (L at 32767 exactly)
  const std::string nops(32761, '\0');
  const std::string gotoCode =
      "\xA7" + U16(32767) + std::string("\x10\x07\x57", 3) + nops + kMark + "\x57\xB1";
  std::string widened = Widen(OneMethodClass(gotoCode, "", {}), {{3, kSipush7}});
  ASSERT_FALSE(widened.empty());
  const ClassLayout goLayout = ClassLayout::Read(widened, "A.class");
  const std::string_view go = goLayout.CodeBytes(goLayout.Codes().at(0));
  EXPECT_EQ(static_cast<unsigned char>(go[0]), 0xC8);  // goto_w
  EXPECT_EQ(Reached(go, 0, S32(go, 1)), kMark);
  EXPECT_EQ(go.substr(5, 3), kSipush7);

  // iconst_0; ifeq L; bipush 7; pop; nop...; L: the mark
  const std::string ifCode = "\x03\x99" + U16(32767) + std::string("\x10\x07\x57", 3) +
                             std::string(32761, '\0') + kMark + "\x57\xB1";
  widened = Widen(OneMethodClass(ifCode, "", {}), {{4, kSipush7}});
  ASSERT_FALSE(widened.empty());
  const ClassLayout ifLayout = ClassLayout::Read(widened, "A.class");
  const std::string_view branch = ifLayout.CodeBytes(ifLayout.Codes().at(0));
  EXPECT_EQ(static_cast<unsigned char>(branch[1]), 0x9A);  // ifne over the goto_w
  EXPECT_EQ(S16(branch, 2), 8);
  EXPECT_EQ(static_cast<unsigned char>(branch[4]), 0xC8);
  EXPECT_EQ(Reached(branch, 4, S32(branch, 5)), kMark);
  EXPECT_EQ(branch.substr(9, 3), kSipush7);  // where the ifne falls through to
}

// A switch's padding and targets, the exception table, the line numbers, the local
// variables and the preverified stack map frames follow the moved code.
TEST(CodeWideningTest, SwitchesAndTablesOfCodePositionsFollowTheCode) {
  // 0 bipush 7 | 2 iload_0 | 3 tableswitch (no padding) default -> L2, 1..1 -> L1 |
  // 20 L1: new #2 | 23 pop | 24 L2: the mark | 27 pop | 28 return
  std::string code = std::string("\x10\x07\x1A\xAA", 4);
  code += U32(24 - 3) + U32(1) + U32(1) + U32(20 - 3);
  code += "\xBB" + U16(2) + "\x57" + kMark + "\x57\xB1";
  ASSERT_EQ(code.size(), 29u);
  const std::string handlers = U16(2) + U16(20) + U16(24) + U16(0);
  const std::string lines = U16(2) + U16(0) + U16(10) + U16(24) + U16(11);
  const std::string locals = U16(1) + U16(2) + U16(27) + U16(5) + U16(6) + U16(0);
  // One frame at L2 whose stack holds the object made by the "new" at L1.
  const std::string frames = U16(1) + U16(24) + U16(0) + U16(1) + "\x08" + U16(20);
  const std::string widened =
      Widen(OneMethodClass(
                code, handlers,
                {{"LineNumberTable", lines}, {"LocalVariableTable", locals}, {"StackMap", frames}}),
            {{0, kSipush7}});
  ASSERT_FALSE(widened.empty());
  const ClassLayout layout = ClassLayout::Read(widened, "A.class");
  const ClassLayout::Code& method = layout.Codes().at(0);
  const std::string_view moved = layout.CodeBytes(method);
  // 0 sipush | 3 iload_0 | 4 tableswitch, padded to 8 | 24 L1 new | 27 pop | 28 L2 mark ...
  std::vector<Instruction> instructions;
  ASSERT_TRUE(DecodeInstructions(moved, instructions));
  ASSERT_EQ(moved.size(), 33u);  // one byte wider, three bytes of padding
  EXPECT_EQ(static_cast<unsigned char>(moved[4]), 0xAA);
  EXPECT_EQ(Reached(moved, 4, S32(moved, 8)), kMark);                      // default
  EXPECT_EQ(static_cast<unsigned char>(moved[4 + S32(moved, 20)]), 0xBB);  // case 1
  const std::size_t l1 = static_cast<std::size_t>(4 + S32(moved, 20));
  const std::size_t l2 = static_cast<std::size_t>(4 + S32(moved, 8));

  std::string_view rest = layout.Bytes().substr(method.start + method.length);
  EXPECT_EQ(rest.substr(0, 10), U16(1) + U16(3) + U16(l1) + U16(l2) + U16(0));
  const std::string expectedLines = U16(2) + U16(0) + U16(10) + U16(l2) + U16(11);
  const std::string expectedLocals = U16(1) + U16(3) + U16(33 - 3) + U16(5) + U16(6) + U16(0);
  const std::string expectedFrames = U16(1) + U16(l2) + U16(0) + U16(1) + "\x08" + U16(l1);
  EXPECT_NE(rest.find(U32(static_cast<std::uint32_t>(expectedLines.size())) + expectedLines),
            std::string::npos);
  EXPECT_NE(rest.find(U32(static_cast<std::uint32_t>(expectedLocals.size())) + expectedLocals),
            std::string::npos);
  EXPECT_NE(rest.find(U32(static_cast<std::uint32_t>(expectedFrames.size())) + expectedFrames),
            std::string::npos);
}

TEST(CodeWideningTest, CodeThatCannotBeFollowedIsLeftWithItsReason) {
  const std::string code("\x10\x07\x57\xB1", 4);
  struct Case {
    std::vector<std::pair<std::string, std::string>> attributes;
    std::map<std::size_t, std::string> replaced;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {{{"StackMapTable", U16(0)}},
       {{0, kSipush7}},
       "the method carries stack map frames of a newer class file"},
      {{{"Unknown", U16(0)}},
       {{0, kSipush7}},
       "the code carries an attribute whose positions are not known"},
      {{}, {{1, kSipush7}}, "a replaced offset is no instruction"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_TRUE(Widen(OneMethodClass(code, "", c.attributes), c.replaced, &why).empty());
    EXPECT_EQ(why, c.reason);
  }
  // Growing past the longest code a method may have.
  std::string why;
  EXPECT_TRUE(Widen(OneMethodClass(std::string(65533, '\0') + "\x10\x07", "", {}),
                    {{65533, kSipush7}}, &why)
                  .empty());
  EXPECT_EQ(why, "the code would outgrow 65535 bytes");
}

}  // namespace
}  // namespace kov

#include "classfile/ClassFile.h"

#include <gtest/gtest.h>

#include <sstream>

#include "ClassFileTestSupport.h"
#include "support/TestSupport.h"
#include "platform/Error.h"

namespace kov {
namespace {

using test::Bytes;
using test::ReadQuietly;
using test::WriteBytes;

// A small class file with one item of each shape the model has.
const std::string kPool =
    "00 0B"                              // constant_pool_count 11: slots #1-#10
    " 07 00 02"                          // #1 Class name #2
    " 01 00 01 41"                       // #2 Utf8 "A"
    " 07 00 04"                          // #3 Class name #4
    " 01 00 10 6A6176612F6C616E672F4F626A656374"  // #4 Utf8 "java/lang/Object"
    " 05 00000001 00000002"              // #5 Long (and #6, its second slot)
    " 01 00 04 436F6465"                 // #7 Utf8 "Code"
    " 01 00 01 6D"                       // #8 Utf8 "m"
    " 01 00 03 282956"                   // #9 Utf8 "()V"
    " 01 00 0A 457863657074696F6E73";    // #10 Utf8 "Exceptions"
const std::string kBody =
    " 00 21 00 01 00 03"                 // access, this #1, super #3
    " 00 01 00 03"                       // one interface: #3
    " 00 01"                             // fields_count
    " 00 19 00 08 00 09 00 01"           //   access, name #8, descriptor #9, 1 attribute
    " 00 0A 00000002 0000"               //   attribute #10, length 2, body
    " 00 02"                             // methods_count
    " 00 01 00 08 00 09 00 02"           //   method 1: 2 attributes
    " 00 07 0000001D"                    //   Code, length 29
    " 00 01 00 01 00000001 B1"           //   max_stack, max_locals, code_length 1, return
    " 00 01 0000 0001 0000 0003"         //   one exception entry
    " 00 01 00 08 00000002 ABCD"         //   one nested attribute
    " 00 0A 00000004 0001 0003"          //   Exceptions attribute, held whole
    " 04 01 00 08 00 09 00 00"           //   method 2: abstract, no attribute
    " 00 01 00 08 00000001 7F";          // one class attribute
const std::string kHeader = "CAFEBABE 0003 002D ";

std::string SmallClass() { return Bytes(kHeader + kPool + kBody); }

TEST(ClassFileTest, ReadsEveryItemAsFixedWidthHex) {
  const TClassFile cls = ReadQuietly(SmallClass());
  EXPECT_EQ(cls.Magic, "CAFEBABE");
  EXPECT_EQ(cls.MajorVersion, "002D");
  ASSERT_EQ(cls.ConstantPool.size(), 10u);
  EXPECT_EQ(cls.ConstantPool[1].Length, "0001");
  EXPECT_EQ(cls.ConstantPool[1].Bytes, "41");
  EXPECT_EQ(cls.ConstantPool[4].HighBytes, "00000001");
  EXPECT_EQ(cls.ConstantPool[4].LowBytes, "00000002");
  // The long's second slot copies it and names its pool index.
  EXPECT_EQ(cls.ConstantPool[5].Tag, "05");
  EXPECT_EQ(cls.ConstantPool[5].LowBytes, "00000002");
  EXPECT_EQ(cls.ConstantPool[5].Bytes, "End:5");
  EXPECT_EQ(cls.ConstantPool[6].Bytes, "436F6465");  // #7 keeps its index
  EXPECT_EQ(cls.Interfaces, "0003");
  ASSERT_EQ(cls.Fields.size(), 1u);
  EXPECT_EQ(cls.Fields[0].Attributes[0].Info, "0000");
  ASSERT_EQ(cls.Methods.size(), 2u);
  const TCodeAttribute& code = cls.Methods[0].Attributes[0];
  EXPECT_EQ(code.AttributeLength, "0000001D");
  EXPECT_EQ(code.CodeLength, "00000001");
  EXPECT_EQ(code.Code, "B1");
  ASSERT_EQ(code.ExceptionTable.size(), 1u);
  EXPECT_EQ(code.ExceptionTable[0].HandlerPc, "0000");
  EXPECT_EQ(code.ExceptionTable[0].CatchType, "0003");
  EXPECT_EQ(code.Attributes[0].Info, "ABCD");
  const TCodeAttribute& other = cls.Methods[0].Attributes[1];
  EXPECT_EQ(other.NameIndex, "000A");
  EXPECT_TRUE(other.Code.empty());
  ASSERT_EQ(other.Attributes.size(), 1u);
  EXPECT_EQ(other.Attributes[0].NameIndex, "000A");
  EXPECT_EQ(other.Attributes[0].Info, "00010003");
  EXPECT_TRUE(cls.Methods[1].Attributes.empty());
  EXPECT_EQ(cls.Attributes[0].Info, "7F");
}

TEST(ClassFileTest, WritesBackByteForByte) {
  EXPECT_EQ(WriteBytes(ReadQuietly(SmallClass())), SmallClass());
}

TEST(ClassFileTest, WriterRecomputesCountsAndLengthsFromTheContent) {
  TClassFile cls = ReadQuietly(SmallClass());
  // Lengths and counts as read are ignored.
  cls.ConstantPoolCount = "FFFF";
  cls.ConstantPool[1].Length = "0009";
  cls.Methods[0].Attributes[0].AttributeLength = "00000000";
  cls.Methods[0].Attributes[0].CodeLength = "00000000";
  cls.MethodsCount = "0000";
  EXPECT_EQ(WriteBytes(cls), SmallClass());

  cls.ConstantPool[1].Bytes = "4142";               // "AB": one byte longer
  cls.Methods[0].Attributes[0].Code = "0000B1";     // two nops more
  std::string expected = kHeader + kPool + kBody;
  expected.replace(expected.find(" 01 00 01 41"), 12, " 01 00 02 4142");
  expected.replace(expected.find("0000001D"), 8, "0000001F");
  expected.replace(expected.find("00000001 B1"), 11, "00000003 0000B1");
  EXPECT_EQ(WriteBytes(cls), Bytes(expected));
}

TEST(ClassFileTest, ConstantTagOutsideTheModelIsShownAndReadingGoesOn) {
  // Slot #1 has tag 15 (a method handle): only the tag is kept and the next byte is taken
  // as the tag of slot #2, here a Utf8 "A".
  const std::string bytes = Bytes(kHeader + "00 03 0F 01 00 01 41" + " 0000 0000 0000 0000 0000 0000 0000");
  test::RecordingNotifier notifier;
  NullProgress progress;
  const TClassFile cls = ReadClassFile(bytes, "m.class", progress, notifier);
  ASSERT_EQ(notifier.boxes.size(), 1u);
  EXPECT_EQ(notifier.boxes[0], "ErroR!!!\nConstant type:15\nN Const Pool:0");
  EXPECT_EQ(cls.ConstantPool[0].Tag, "0F");
  EXPECT_EQ(cls.ConstantPool[1].Bytes, "41");
  // The writer meets the slot again, says so and writes nothing for it.
  const std::string hex = WriteClassFile(cls, notifier);
  ASSERT_EQ(notifier.boxes.size(), 2u);
  EXPECT_EQ(notifier.boxes[1], notifier.boxes[0]);
  EXPECT_EQ(hex.substr(16, 14), "00030100014100");
}

TEST(ClassFileTest, ResolvePoolTextsFillsEveryKindInFourPasses) {
  auto slot = [](std::string tag) {
    TConstPool s;
    s.Tag = std::move(tag);
    return s;
  };
  TClassFile cls;
  cls.ConstantPool.resize(12);
  auto& p = cls.ConstantPool;
  // Later slots refer to earlier ones and the other way round; the passes make both work.
  p[0] = slot("0A"), p[0].ClassIndex = "0002", p[0].NameAndTypeIndex = "0003";  // #1 Methodref
  p[1] = slot("07"), p[1].NameIndex = "0004";                                   // #2 Class
  p[2] = slot("0C"), p[2].NameIndex = "0005", p[2].DescriptorIndex = "0006";   // #3 NameAndType
  p[3] = slot("01"), p[3].Bytes = "612F42";                                     // #4 "a/B"
  p[4] = slot("01"), p[4].Bytes = "666F6F";                                     // #5 "foo"
  p[5] = slot("01"), p[5].Bytes = "28295F";                                     // #6 "()_"
  p[6] = slot("03"), p[6].Value = "FFFFFFF6";                                   // #7 int -10
  p[7] = slot("04"), p[7].Value = "3F000000";                                   // #8 float 0.5
  p[8] = slot("08"), p[8].StringIndex = "0005";                                 // #9 String
  p[9] = slot("05"), p[9].HighBytes = "00000000", p[9].LowBytes = "00000001";  // #10 long
  p[10] = slot("05"), p[10].Bytes = "End:10";
  p[11] = slot("07"), p[11].NameIndex = "00FF";  // #12: a name outside the pool
  ResolvePoolTexts(cls);
  EXPECT_EQ(p[0].Text, "a/B/foo ()_");
  EXPECT_EQ(p[1].Text, "a/B");
  EXPECT_EQ(p[2].Text, "foo ()_");
  EXPECT_EQ(p[6].Text, "-10");
  EXPECT_EQ(p[7].Text, "3F000000");
  EXPECT_EQ(p[8].Text, "foo");
  EXPECT_EQ(p[9].Text, "");
  EXPECT_EQ(p[10].Text, "");
  EXPECT_EQ(p[11].Text, "");
  EXPECT_EQ(PoolText(cls, "0000"), "");
  EXPECT_EQ(PoolText(cls, "000D"), "");
  EXPECT_EQ(PoolText(cls, "zz"), "");
}

TEST(ClassFileTest, DeleteMethodShiftsTheRestAndCountsDown) {
  TClassFile cls = ReadQuietly(SmallClass());
  DeleteMethod(cls, 0);
  ASSERT_EQ(cls.Methods.size(), 1u);
  EXPECT_EQ(cls.Methods[0].AccessFlags, "0401");
  EXPECT_EQ(cls.MethodsCount, "0001");
  EXPECT_THROW(DeleteMethod(cls, 1), KovError);
  // The written class is valid and one method shorter.
  const TClassFile again = ReadQuietly(WriteBytes(cls));
  EXPECT_EQ(again.Methods.size(), 1u);
}

TEST(ClassFileTest, HexTextsAndStreams) {
  std::string bytes;
  EXPECT_TRUE(HexToBytes("00ff7A", bytes));
  EXPECT_EQ(bytes, std::string("\x00\xFF\x7A", 3));
  EXPECT_FALSE(HexToBytes("41G142", bytes));  // stops at the first pair that is not hex
  EXPECT_EQ(bytes, "A");
  EXPECT_FALSE(HexToBytes("414", bytes));  // a lone last digit is dropped
  EXPECT_EQ(bytes, "A");
  EXPECT_EQ(BytesToHex(std::string("\x00\xAB", 2)), "00AB");

  // HexToText: the same pairs; the last lone digit and everything after a bad pair go.
  EXPECT_EQ(HexToText("436F6465"), "Code");
  EXPECT_EQ(HexToText("436F6"), "Co");
  EXPECT_EQ(HexToText("End:12"), "");
  EXPECT_EQ(HexToText("C3A9"), "\u00E9");  // UTF-8 stays as it is

  // HexToStream keeps a longer stream's tail, grows a shorter one, restores the position.
  std::stringstream longer(std::string("abcdef"));
  longer.seekg(2);
  EXPECT_TRUE(HexToStream("5859", longer));
  EXPECT_EQ(longer.str(), "XYcdef");
  EXPECT_EQ(longer.tellg(), 2);
  std::stringstream shorter(std::string("ab"));
  EXPECT_FALSE(HexToStream("41424Z4445", shorter));  // grown to 5 bytes, stops at "4Z"
  EXPECT_EQ(shorter.str(), std::string("AB\0\0\0", 5));

  std::stringstream source(std::string("\x01\xFEz", 3));
  source.seekg(1);
  EXPECT_EQ(StreamToHex(source), "01FE7A");
  EXPECT_EQ(source.tellg(), 1);
}

TEST(ClassFileTest, ReplaceInFileGivesTheResultOfTheBytewiseLoop) {
  // Each case: content, pattern, replacement, expected content. The byte loop writes the
  // replacement as it goes and compares later positions with the bytes already written.
  const struct {
    std::string content, pattern, replacement, expected;
    bool found;
  } cases[] = {
      {"xxABCxxABC", "ABC", "DEF", "xxDEFxxDEF", true},  // an occurrence ending at the end
      {"ABCxx", "ABC", "ABC", "ABCxx", true},            // found, nothing to change
      {"xyz", "ABC", "DEF", "xyz", false},
      {"AB", "ABC", "DEF", "AB", false},                 // shorter than the pattern
      {"aaaa", "aa", "bb", "bbbb", true},                // non-overlapping after a change
      {"abbb", "ab", "ba", "bbba", true},                // each change makes the next match
      {"aaab", "ab", "aa", "aaaa", true},
      {"abab", "aba", "bab", "babb", true},
      {"aab", "ab", "ca", "aca", true},
      {"abcabcab", "abca", "xabc", "xabcbcab", true},    // replacement tail re-matches
      {std::string("\0A\0A", 4), std::string("\0A", 2), "ZZ", "ZZZZ", true},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    const std::string path = dir.Write("f.bin", c.content);
    EXPECT_EQ(ReplaceInFile(path, c.pattern, c.replacement), c.found) << c.content;
    EXPECT_EQ(test::ReadBytes(path), c.expected) << c.content << " " << c.pattern;

    // The same result as the plain loop over the changing bytes.
    std::string loop = c.content;
    for (std::size_t i = 0; i + c.pattern.size() <= loop.size(); ++i) {
      if (loop.compare(i, c.pattern.size(), c.pattern) == 0) {
        loop.replace(i, c.pattern.size(), c.replacement);
      }
    }
    EXPECT_EQ(loop, c.expected) << c.content;
  }
  const std::string path = dir.Write("g.bin", "abc");
  EXPECT_THROW(ReplaceInFile(path, "ab", "abc"), KovError);
  EXPECT_THROW(ReplaceInFile(dir.Path() + "missing.bin", "ab", "cd"), KovError);
}

TEST(ClassFileTest, ReplaceAllInPlaceMatchesTheLoopOnRandomTexts) {
  // Small alphabets make overlapping and chained matches frequent.
  std::uint32_t seed = 12345;
  auto next = [&seed](std::uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::size_t n = 1 + next(4);
    std::string pattern, replacement, data;
    for (std::size_t i = 0; i < n; ++i) pattern += static_cast<char>('a' + next(2));
    for (std::size_t i = 0; i < n; ++i) replacement += static_cast<char>('a' + next(2));
    const std::size_t size = next(24);
    for (std::size_t i = 0; i < size; ++i) data += static_cast<char>('a' + next(2));
    std::string loop = data;
    for (std::size_t i = 0; i + n <= loop.size(); ++i) {
      if (loop.compare(i, n, pattern) == 0) loop.replace(i, n, replacement);
    }
    const bool found = data.find(pattern) != std::string::npos;
    std::string fast = data;
    ASSERT_EQ(ReplaceAllInPlace(fast, pattern, replacement), found) << data;
    ASSERT_EQ(fast, loop) << data << " " << pattern << "->" << replacement;
  }
}

TEST(ClassFileTest, LoadAndSaveGoThroughFiles) {
  test::TempDir dir;
  const std::string path = dir.Write("A.class", SmallClass());
  NullProgress progress;
  SilentNotifier notifier;
  TClassFile cls = LoadClassFile(path, progress, notifier);
  cls.ConstantPool[1].Bytes = "42";
  SaveClassFile(path, cls, notifier);
  EXPECT_EQ(LoadClassFile(path, progress, notifier).ConstantPool[1].Bytes, "42");
  EXPECT_THROW(LoadClassFile(dir.Path() + "none.class", progress, notifier), KovError);
}

}  // namespace
}  // namespace kov

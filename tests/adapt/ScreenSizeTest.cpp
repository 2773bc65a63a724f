#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ScreenTestSupport.h"
#include "adapt/ScreenSize.h"
#include "classfile/NumConvert.h"
#include "platform/Error.h"

namespace kov::test {
namespace {

TEST(ReadScreenInputsTest, ReadsBothSizesAroundTheFirstX) {
  struct Case {
    std::string from, to;
    bool dWid;
    std::string wid;
    ScreenInputs expected;
  };
  const std::vector<Case> cases = {
      {"176x220 ", "128x160", false, "10", {176, 220, 128, 160, 0}},
      {" 240 x 320", "176x208", true, "10", {240, 320, 176, 208, 10}},
      {"1024x768", "640x480", true, "0", {1024, 768, 640, 480, 0}},
      // Sizes of any length, as phones of the time had them.
      {"176x220", "96x65", false, "10", {176, 220, 96, 65, 0}},
      {"128x128", "101x80", false, "10", {128, 128, 101, 80, 0}},
  };
  for (const Case& c : cases) {
    const ScreenInputs got = ReadScreenInputs(c.from, c.to, c.dWid, c.wid);
    EXPECT_EQ(got.tW, c.expected.tW) << c.from;
    EXPECT_EQ(got.tH, c.expected.tH) << c.from;
    EXPECT_EQ(got.sW, c.expected.sW) << c.to;
    EXPECT_EQ(got.sH, c.expected.sH) << c.to;
    EXPECT_EQ(got.d, c.expected.d) << c.wid;
  }
}

TEST(ReadScreenInputsTest, TextsThatAreNoSizesStopTheRun) {
  struct Case {
    std::string from, to, wid, message;
  };
  const std::vector<Case> cases = {
      {"abcx220", "128x160", "1", "'abcx220' is not a screen size (width x height)"},
      {"176", "128x160", "1", "'176' is not a screen size (width x height)"},
      {"176x220", "", "1", "'' is not a screen size (width x height)"},
      {"176x220", "128x160", "ten", "'ten' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    try {
      ReadScreenInputs(c.from, c.to, true, c.wid);
      ADD_FAILURE() << c.from << " " << c.to << " " << c.wid << " was accepted";
    } catch (const KovError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
  }
}

TEST(ScreenInputsTest, WindowsOpenDownwardsAndHalvesRoundToEven) {
  const ScreenInputs screen{240, 320, 176, 208, 10};
  EXPECT_EQ(screen.Replacement(176), 240);
  EXPECT_EQ(screen.Replacement(208), 320);
  EXPECT_EQ(screen.Replacement(170), 232);  // 231.8
  for (const long long outside : {186, 177, 165}) EXPECT_FALSE(screen.Replacement(outside));
  // 5 x 1/2 = 2.5 and 7 x 1/2 = 3.5: halves go to the even neighbour.
  const ScreenInputs half{1, 1, 2, 2, 10};
  EXPECT_EQ(half.ScaleWidth(5), 2);
  EXPECT_EQ(half.ScaleWidth(7), 4);
}

// A value that could be the width or the height is changed once, to the smaller of its
// two new values, so that nothing ends up off the screen.
TEST(ScreenInputsTest, AValueOfBothWindowsTakesTheSmallerNewValue) {
  struct Case {
    ScreenInputs screen;
    long long value;
    long long expected;
  };
  const std::vector<Case> cases = {
      {{176, 220, 128, 128, 0}, 128, 176},   // a square source
      {{240, 320, 176, 176, 0}, 176, 240},
      {{320, 240, 176, 176, 0}, 176, 240},   // a landscape target: the height is smaller
      {{240, 320, 176, 208, 40}, 170, 232},  // windows that overlap by the deviation
  };
  for (const Case& c : cases) EXPECT_EQ(c.screen.Replacement(c.value), c.expected) << c.value;
}

// The rule as it reads: find the first "1100" (else the first "1101"), overwrite it with
// "0000", repeat.
std::vector<std::size_t> RepeatedSearch(std::string& s) {
  std::vector<std::size_t> found;
  for (;;) {
    std::size_t q = s.find("1100");
    if (q == std::string::npos) q = s.find("1101");
    if (q == std::string::npos) return found;
    found.push_back(q);
    for (std::size_t i = q; i < q + 4 && i < s.size(); ++i) s[i] = '0';
  }
}

std::vector<std::size_t> RepeatedSearch(std::string& s, const std::string& pattern,
                                        std::size_t blank) {
  std::vector<std::size_t> found;
  for (std::size_t q; (q = s.find(pattern)) != std::string::npos;) {
    found.push_back(q);
    for (std::size_t i = q; i < q + blank && i < s.size(); ++i) s[i] = '0';
  }
  return found;
}

TEST(CandidateSearchTest, OnePassMeetsTheSameOccurrencesInTheSameOrderAsRepeatedSearch) {
  std::mt19937 random(7);
  const std::string alphabet = "0111A";
  for (int round = 0; round < 5000; ++round) {
    std::string text(random() % 40, '0');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    std::string expectedText = text;
    const std::vector<std::size_t> expected = RepeatedSearch(expectedText);
    std::string gotText = text;
    std::vector<std::size_t> got;
    ForEachSipushCandidate(gotText, [&](std::size_t q) { got.push_back(q); });
    ASSERT_EQ(got, expected) << text;
    ASSERT_EQ(gotText, expectedText) << text;
    for (const std::string pattern : {"10", "11", "1100", "110"}) {
      std::string expectedCopy = text;
      const std::vector<std::size_t> want = RepeatedSearch(expectedCopy, pattern, 4);
      std::string gotCopy = text;
      std::vector<std::size_t> have;
      ForEachBlankedOccurrence(gotCopy, pattern, 4, [&](std::size_t q) { have.push_back(q); });
      ASSERT_EQ(have, want) << pattern << " in " << text;
      ASSERT_EQ(gotCopy, expectedCopy) << pattern << " in " << text;
    }
  }
  // Cascades that the overwriting creates, leftwards, from both patterns.
  std::string cascade = "1111111101";
  std::vector<std::size_t> order;
  ForEachSipushCandidate(cascade, [&](std::size_t q) { order.push_back(q); });
  EXPECT_EQ(order, (std::vector<std::size_t>{6, 4, 2, 0}));
}

TEST(CandidateSearchTest, APatternThatOverwritingCannotRemoveIsMetOnce) {
  std::string text = "A000B";
  std::vector<std::size_t> found;
  ForEachBlankedOccurrence(text, "00", 4, [&](std::size_t q) { found.push_back(q); });
  EXPECT_EQ(found, (std::vector<std::size_t>{1, 2, 3}));
}

// A class whose method "run" pushes each value with sipush and pops it, after two nops.
std::string PushingClass(const std::vector<int>& values) {
  ClassBuilder builder("A", "java/lang/Object");
  std::string code = "0000";
  for (const int v : values) code += "11" + Hex4(v) + "57";
  builder.Method("run", "()V", code + "B1");
  return builder.Bytes();
}

std::vector<int> PushedValues(const std::string& code) {
  std::vector<int> values;
  for (std::size_t at = 4; at + 8 <= code.size(); at += 8) {
    values.push_back(HexToInt(code.substr(at + 2, 4)));
  }
  return values;
}

enum class Method { kDisassembly, kScan, kMasks };

class ScreenMethodTest : public ScreenTest, public ::testing::WithParamInterface<Method> {
 protected:
  bool Run(const std::string& path, const ScreenInputs& screen) {
    switch (GetParam()) {
      case Method::kDisassembly: {
        static const OpcodeTable table = LoadOpcodeTable(SourceDir() + "/data/Opcode.lst");
        return SizeByDisassembly(context_, path, screen, table);
      }
      case Method::kScan:
        return SizeByScan(context_, path, screen);
      case Method::kMasks:
        return SizeByMasks(context_, path, screen, {{"??11????57", "popped"}});
    }
    return false;
  }
  int MessageNumber() const { return GetParam() == Method::kMasks ? 58 : 71; }
};

TEST_P(ScreenMethodTest, ScalesTheValuesOfTheWindows) {
  struct Case {
    ScreenInputs screen;
    std::vector<int> values;
    std::vector<int> expected;
    std::vector<int> expectedByDisassembly;  ///< when it differs
    std::size_t logLines;
  };
  const std::vector<Case> cases = {
      {{240, 320, 176, 208, 0}, {176, 208, 175}, {240, 320, 175}, {}, 2},
      {{240, 320, 176, 208, 10}, {170, 186}, {232, 186}, {}, 1},
      // Both windows hold 176: one change to the smaller new value, one log line.
      {{240, 320, 176, 176, 0}, {176}, {240}, {}, 1},
      // 640 is sipush 0280: past 511 the scan and the masks never see it.
      {{320, 240, 640, 480, 0}, {640, 480}, {640, 240}, {320, 240}, 1},
  };
  for (const Case& c : cases) {
    const std::string path = WriteWork("A.class", PushingClass(c.values));
    const std::size_t before = context_.GetLog().Lines().size();
    const std::vector<int> expected =
        GetParam() == Method::kDisassembly && !c.expectedByDisassembly.empty()
            ? c.expectedByDisassembly
            : c.expected;
    EXPECT_EQ(Run(path, c.screen), expected != c.values);
    EXPECT_EQ(PushedValues(CodeOf(path, "run")), expected) << c.values.front();
    const std::size_t logged = context_.GetLog().Lines().size() - before;
    EXPECT_EQ(logged, expected == c.expected ? c.logLines : c.logLines + 1) << c.values.front();
  }
}

TEST_P(ScreenMethodTest, LogsValueNewValueFileAndPlace) {
  const std::string bytes = PushingClass({176});
  const std::string path = WriteWork("A.class", bytes);
  Run(path, {240, 320, 176, 208, 0});
  const std::string fileOffset =
      Hex4(static_cast<long long>(bytes.find(std::string("\x11\x00\xB0", 3))));
  const std::string expected[] = {"71 176|240|A.class|run|2", "71 176|240|A.class|run|0002",
                                  "58 176|240|A.class|" + fileOffset + "|popped"};
  EXPECT_EQ(Lines(), std::vector<std::string>{expected[static_cast<int>(GetParam())]});
}

TEST_P(ScreenMethodTest, LeavesAClassWithoutCandidatesAsItWas) {
  const std::string bytes = PushingClass({100, 300});
  const std::string path = WriteWork("A.class", bytes);
  EXPECT_FALSE(Run(path, {240, 320, 176, 208, 0}));
  EXPECT_EQ(ReadFileBytes(path), bytes);
  EXPECT_TRUE(Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(AllMethods, ScreenMethodTest,
                         ::testing::Values(Method::kDisassembly, Method::kScan, Method::kMasks));

TEST_F(ScreenTest, ScanNeverChangesTheFirstTwoBytesOfTheCode) {
  ClassBuilder builder("A", "java/lang/Object");
  builder.Method("run", "()V", "1100B0571100B057B1");
  builder.Method("late", "()V", "001100B0571100B057B1");
  const std::string path = WriteWork("A.class", builder.Bytes());
  EXPECT_TRUE(SizeByScan(context_, path, {240, 320, 176, 208, 0}));
  EXPECT_EQ(CodeOf(path, "run"), "1100B0571100F057B1");
  EXPECT_EQ(CodeOf(path, "late"), "001100B0571100F057B1");
}

// Opcode.lst is the user's: a table that reads sipush another way still finds every value
// its lines show, also where no sipush byte stands right before the value.
TEST_F(ScreenTest, DisassemblyFollowsATableThatReadsSipushTwice) {
  std::string lines = ReadFileBytes(SourceDir() + "/data/Opcode.lst");
  const std::size_t sipush = lines.find("0x11 sipush, 2byte");
  ASSERT_NE(sipush, std::string::npos);
  // The nop line becomes a second reading of byte 11 (both lines are entries of it).
  const std::size_t nop = lines.find("0x00 nop");
  ASSERT_NE(nop, std::string::npos);
  lines.replace(nop, lines.find('\n', nop) - nop, "0x11 sipush, 2byte");
  const std::string tablePath = WriteWork("Opcode.lst", lines);
  const OpcodeTable table = LoadOpcodeTable(tablePath);
  // Byte 11 reads 0001 and then 00B0 (176) as a second sipush line.
  ClassBuilder builder("A", "java/lang/Object");
  builder.Method("run", "()V", "11000100B0B1");
  const std::string path = WriteWork("A.class", builder.Bytes());
  EXPECT_TRUE(SizeByDisassembly(context_, path, {240, 320, 176, 208, 0}, table));
  EXPECT_EQ(Lines(), std::vector<std::string>{"71 176|240|A.class|run|1"});
}

TEST_F(ScreenTest, DisassemblyKeepsTheCodeOfAMethodThatDoesNotAssembleAgain) {
  // The last sipush lacks its second operand byte: its line cannot be assembled again.
  ClassBuilder builder("A", "java/lang/Object");
  builder.Method("run", "()V", "00001100B0571100");
  const std::string bytes = builder.Bytes();
  const std::string path = WriteWork("A.class", bytes);
  const OpcodeTable table = LoadOpcodeTable(SourceDir() + "/data/Opcode.lst");
  EXPECT_FALSE(SizeByDisassembly(context_, path, {240, 320, 176, 208, 0}, table));
  EXPECT_EQ(ReadFileBytes(path), bytes);
  EXPECT_EQ(Lines(), std::vector<std::string>{"71 176|240|A.class|run|2"});
  ASSERT_EQ(notifier_.boxes.size(), 1u);
  EXPECT_NE(notifier_.boxes[0].find("Error in Sintaksis"), std::string::npos) << notifier_.boxes[0];
}

TEST_F(ScreenTest, MasksLeaveTheFirstTwoBytesOddDigitsAndUnmatchedContexts) {
  struct Case {
    std::string code;
    std::string expected;
  };
  const std::vector<Case> cases = {
      // "1100" between two bytes: 00 00 0A 11 00 0B 05 70 ... is bipush 10, sipush 11, ...
      {"00100A11000B0570B1", "00100A11000B0570B1"},
      {"00001100B0AC", "00001100B0AC"},  // followed by ireturn: no mask
      {"00001100B057B1", "00001100F057B1"},
  };
  for (const Case& c : cases) {
    ClassBuilder builder("A", "java/lang/Object");
    builder.Method("run", "()V", c.code);
    const std::string path = WriteWork("A.class", builder.Bytes());
    SizeByMasks(context_, path, {240, 320, 176, 208, 0}, {{"??11????57", "popped"}});
    EXPECT_EQ(CodeOf(path, "run"), c.expected) << c.code;
  }
}

// Bytes that look like a sipush of a screen size but are no instruction of method code: a
// string constant, a method's access flags 0x0011 followed by its name index 0x00B0 (176),
// and the operand of a sipush 0x1100 followed by areturn. Only the real sipush 176 changes,
// whatever the method; the mask takes any context.
TEST_P(ScreenMethodTest, ChangesOnlyOperandsOfInstructionsInMethodCode) {
  ClassBuilder builder("A", "java/lang/Object");
  builder.Utf8(std::string("\x11\x00\xB0\x57", 4));
  for (int pad = 0; builder.PoolSize() < 175; ++pad) builder.Utf8("pad" + std::to_string(pad));
  builder.Utf8("x");
  builder.Method("x", "()V", "00111100B01100B057B1", 0x0011);
  const std::string bytes = builder.Bytes();
  ASSERT_NE(bytes.find(std::string("\x00\x11\x00\xB0", 4)), std::string::npos);
  const std::string path = WriteWork("A.class", bytes);
  if (GetParam() == Method::kMasks) {
    SizeByMasks(context_, path, {240, 320, 176, 208, 0}, {{"??11??????", "any"}});
  } else {
    Run(path, {240, 320, 176, 208, 0});
  }
  std::string expected = bytes;
  const std::size_t real = expected.rfind(std::string("\x11\x00\xB0\x57\xB1", 5));
  expected[real + 2] = '\xF0';
  EXPECT_EQ(ReadFileBytes(path), expected);
  EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(ScreenTest, TheFirstMatchingMaskNamesTheChange) {
  const std::string path = WriteWork("A.class", PushingClass({176}));
  SizeByMasks(context_, path, {240, 320, 176, 208, 0},
              {{"??11????AC", "returned"}, {"??11??????", "any"}, {"??11????57", "popped"}});
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_TRUE(Lines()[0].ends_with("|any")) << Lines()[0];
}

TEST_F(ScreenTest, LoadMasksReadsTheSectionsTheOptionsName) {
  root_.Write("prog/IntMasks.ini",
              "[IF]\nN=2\nMask1=??11????9F\nName1=if1\nMask2=??11????A0\n"
              "[Assign]\nN=1\nMask1=??11????36\nName1=store\n"
              "[Return]\nN=1\nMask1=??11????AC\nName1=ret\n"
              "[Function]\nN=0\n"
              "[ALL]\nN=1\nMask1=??11??????\nName1=all\n"
              "[Kordinat]\nN=1\nMask1=11????11????\nName1=pair\n");
  struct Case {
    AdaptOptions options;
    std::vector<std::string> masks;
    std::vector<std::string> coordinates;
  };
  AdaptOptions all;
  all.ReplAll = true;
  AdaptOptions some;
  some.If = false;
  some.Kord = false;
  const std::vector<Case> cases = {
      {AdaptOptions{}, {"??11????9F", "??11????A0", "??11????36", "??11????AC"}, {"11????11????"}},
      {all, {"??11??????"}, {}},
      {some, {"??11????36", "??11????AC"}, {}},
  };
  for (const Case& c : cases) {
    const MaskTables tables = LoadMasks(context_, c.options);
    std::vector<std::string> masks;
    for (const ScreenMask& entry : tables.masks) masks.push_back(entry.mask);
    std::vector<std::string> coordinates;
    for (const ScreenMask& entry : tables.coordinates) coordinates.push_back(entry.mask);
    EXPECT_EQ(masks, c.masks);
    EXPECT_EQ(coordinates, c.coordinates);
    ASSERT_FALSE(Lines().empty());
    EXPECT_EQ(Lines().back(), "61 " + std::to_string(c.masks.size() + c.coordinates.size()));
  }
  // A key that is missing reads as its default.
  EXPECT_EQ(LoadMasks(context_, AdaptOptions{}).masks[1].name, "-");
}

TEST_F(ScreenTest, LoadMasksTakesEveryEntryAndAMissingFileGivesEmptyTables) {
  EXPECT_EQ(LoadMasks(context_, AdaptOptions{}).Count(), 0u);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"51", "61 0"}));
  std::string ini = "[ALL]\nN=35\n";
  for (int i = 1; i <= 35; ++i) ini += "Mask" + std::to_string(i) + "=??11????" + Hex2(i) + "\n";
  root_.Write("prog/IntMasks.ini", ini);
  AdaptOptions all;
  all.ReplAll = true;
  const MaskTables tables = LoadMasks(context_, all);
  ASSERT_EQ(tables.masks.size(), 35u);
  EXPECT_EQ(tables.masks[34].mask, "??11????23");
}

}  // namespace
}  // namespace kov::test

#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "adapt/CoordinatePairs.h"
#include "classfile/NumConvert.h"
#include "platform/Error.h"

namespace kov::test {
namespace {

const std::vector<ScreenMask> kPairMasks = {{"11????11????", "sipush, sipush"},
                                            {"10??11????", "bipush, sipush"}};

TEST(MaskRunWidthTest, MeasuresTheRunsOfQuestionMarksRoundedUpToEven) {
  struct Case {
    std::string mask;
    int n;
    std::size_t width;
  };
  const std::vector<Case> cases = {
      {"11????11????", 1, 4}, {"11????11????", 2, 4}, {"11????10??", 2, 2},
      {"10???11????", 1, 4},  {"10??11?", 2, 2},      {"1111", 1, 0},
      {"11??", 2, 0},         {"??11????57", 2, 4},   {"", 1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(MaskRunWidth(c.mask, c.n), c.width) << c.mask << " " << c.n;
}

class PairsTest : public ScreenTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Runs PairsInMethods (true) or PairsInFile (false) on a class whose method "run" has the
  // code `codeHex`, and answers the code afterwards.
  std::string Patch(const std::string& codeHex, const ScreenInputs& screen,
                    const std::vector<ScreenMask>& masks = kPairMasks, bool* changed = nullptr,
                    WrittenBytes* written = nullptr) {
    ClassBuilder builder("A", "java/lang/Object");
    builder.Method("run", "()V", codeHex);
    path_ = WriteWork("A.class", builder.Bytes());
    const bool result = GetParam() ? PairsInMethods(context_, path_, screen, masks, written)
                                   : PairsInFile(context_, path_, screen, masks, written);
    if (changed) *changed = result;
    return CodeOf(path_, "run");
  }
  std::string path_;
};

TEST_P(PairsTest, DecidesWidthAndHeightFromTheTwoValues) {
  const ScreenInputs screen{176, 220, 128, 160, 0};
  struct Case {
    std::string code;
    std::string expected;
    std::string pair;  ///< t' and the logged pair, "" when none is taken
  };
  const std::vector<Case> cases = {
      // 160, 128: height first, logged in the game's order.
      {"00001100A0110080B1", "00001100DC1100B0B1", "220|220x176"},
      {"00001100801100A0B1", "00001100B01100DCB1", "176|176x220"},  // 128, 160: width first
      {"00001100A01100A0B1", "00001100A01100A0B1", ""},             // equal values stay
      {"00001100801100AAB1", "00001100801100AAB1", ""},             // 170 x 1.375 = 234 > 220
      // "1100A0110080" between byte boundaries: bytes 01 10 0A 01 10 08 00.
      {"000001100A01100800B1", "000001100A01100800B1", ""},
  };
  for (const Case& c : cases) {
    const std::size_t before = Lines().size();
    bool changed = false;
    EXPECT_EQ(Patch(c.code, screen, kPairMasks, &changed), c.expected) << c.code;
    EXPECT_EQ(changed, !c.pair.empty()) << c.code;
    const std::vector<std::string> lines = Lines();
    if (c.pair.empty()) {
      EXPECT_EQ(lines.size(), before) << c.code;
    } else {
      ASSERT_EQ(lines.size(), before + 1) << c.code;
      EXPECT_TRUE(lines.back().starts_with((GetParam() ? "72 " : "43 ") + c.pair + "|A.class|"))
          << lines.back();
    }
  }
}

TEST_P(PairsTest, NeverTakesAPairInTheFirstTwoBytes) {
  if (GetParam()) {
    EXPECT_EQ(Patch("1100801100A0B1", {176, 220, 128, 160, 0}), "1100801100A0B1");
    return;
  }
  // The raw file's first two bytes are no code: bytes that are no class file at all stop
  // the step and stay as they were.
  std::string bytes;
  HexToBytes("1100801100A00000", bytes);
  const std::string path = WriteWork("raw.bin", bytes);
  EXPECT_THROW(PairsInFile(context_, path, {176, 220, 128, 160, 0}, kPairMasks), KovError);
  EXPECT_EQ(BytesToHex(ReadFileBytes(path)), "1100801100A00000");
}

// A pair of sipush look-alikes in a string constant and inside operands (sipush 0x1100,
// areturn, sipush 220) stays; the real pair after it changes.
TEST_P(PairsTest, TakesOnlyPairsOfInstructions) {
  ClassBuilder builder("A", "java/lang/Object");
  builder.Utf8(std::string("\x11\x00\x80\x11\x00\xA0", 6));
  builder.Method("run", "()V", "00111100801100A0571100801100A05757B1");
  const std::string bytes = builder.Bytes();
  path_ = WriteWork("A.class", bytes);
  const ScreenInputs screen{176, 220, 128, 160, 0};
  EXPECT_TRUE(GetParam() ? PairsInMethods(context_, path_, screen, kPairMasks)
                         : PairsInFile(context_, path_, screen, kPairMasks));
  std::string expected = bytes;
  const std::string real("\x11\x00\x80\x11\x00\xA0\x57\x57", 8);
  expected.replace(expected.find(real), real.size(), "\x11\x00\xB0\x11\x00\xDC\x57\x57", 8);
  EXPECT_EQ(ReadFileBytes(path_), expected);
  EXPECT_EQ(Lines().size(), 1u);
}

TEST_P(PairsTest, LogsThePlaceOfThePair) {
  Patch("00001100A0110080B1", {176, 220, 128, 160, 0});
  ASSERT_EQ(Lines().size(), 1u);
  if (GetParam()) {
    EXPECT_EQ(Lines().back(), "72 220|220x176|A.class|run|0002");
  } else {
    const std::string bytes = ReadFileBytes(path_);
    const std::size_t at = bytes.find(std::string("\x11\x00\xDC\x11\x00\xB0", 6));
    EXPECT_EQ(Lines().back(),
              "43 220|220x176|A.class|" + Hex4(static_cast<long long>(at)) + "|sipush, sipush");
  }
}

TEST_P(PairsTest, ABipushOperandTakesOnlyValuesItCanHold) {
  const std::vector<ScreenMask> masks = {{"10??11????", "bipush, sipush"}};
  // 100 x 1.2 = 120 fits a bipush; 120 x 1.375 = 165 does not (bipush A5 would push -91):
  // the pair is taken and only its sipush is written.
  EXPECT_EQ(Patch("0000106411009657B1", {120, 200, 100, 150, 0}, masks), "000010781100C857B1");
  EXPECT_EQ(Patch("0000107811009657B1", {165, 206, 120, 150, 0}, masks), "000010781100CE57B1");
  // Bipush A0 is -96, not 160: no pair.
  EXPECT_EQ(Patch("000010A0110080B1", {176, 220, 128, 160, 0}, masks), "000010A0110080B1");
}

// The log never reports a change that was not made: an operand whose width cannot hold its
// new value keeps its old one, and the log shows the values the code holds afterwards; a
// pair of which nothing could be written is no change at all.
TEST_P(PairsTest, LogsOnlyWhatItWroteWithTheValuesWritten) {
  struct Case {
    const char* what;
    std::string mask;
    std::string code;
    ScreenInputs screen;
    std::string expected;
    std::string logged;  ///< t' and the pair as logged, "" for no line
  };
  const std::vector<Case> cases = {
      // bipush 100, bipush 125 to 200, 250: neither fits a bipush.
      {"neither written",
       "10??10??",
       "0000106410"
       "7D57B1",
       {200, 250, 100, 125, 0},
       "0000106410"
       "7D57B1",
       ""},
      // bipush 120 would be 165, which a bipush cannot hold; sipush 150 becomes 206.
      {"second written",
       "10??11????",
       "0000107811009657B1",
       {165, 206, 120, 150, 0},
       "000010781100CE57B1",
       "120|120x206|A.class|"},
      // Height first: sipush 150 becomes 206; bipush 120 would be 165.
      {"first written",
       "11????10??",
       "00001100961078"
       "57B1",
       {165, 206, 120, 150, 0},
       "00001100CE1078"
       "57B1",
       "206|206x120|A.class|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = Lines().size();
    bool changed = false;
    EXPECT_EQ(Patch(c.code, c.screen, {{c.mask, "pair"}}, &changed), c.expected);
    EXPECT_EQ(changed, !c.logged.empty());
    const std::vector<std::string> lines = Lines();
    if (c.logged.empty()) {
      EXPECT_EQ(lines.size(), before);
    } else {
      ASSERT_EQ(lines.size(), before + 1);
      EXPECT_TRUE(lines.back().starts_with((GetParam() ? "72 " : "43 ") + c.logged))
          << lines.back();
    }
  }
}

TEST_P(PairsTest, AnOccurrenceBlankedForOneMaskIsNotFoundByTheNextWithThatPrefix) {
  const std::vector<ScreenMask> sipushBipush = {{"11????10??", "sipush, bipush"}};
  const std::vector<ScreenMask> both = {{"11????11????", "sipush, sipush"},
                                        {"11????10??", "sipush, bipush"}};
  const ScreenInputs screen{120, 200, 100, 150, 0};
  EXPECT_EQ(Patch("0000110096106457B1", screen, sipushBipush), "00001100C8107857B1");
  EXPECT_EQ(Patch("0000110096106457B1", screen, both), "0000110096106457B1");
}

TEST_P(PairsTest, AConstantIsScaledOnceAcrossThePairAndTheSingleValueStep) {
  // From 132x176 to 176x220: the pair 132, 176 becomes 176, 220. The single-value step that
  // follows finds 176 in its height window; it must leave the 176 the pair wrote.
  const ScreenInputs screen{176, 220, 132, 176, 0};
  const std::string code = "00001100841100B0B1";
  for (const bool share : {true, false}) {
    WrittenBytes written;
    Patch(code, screen, kPairMasks, nullptr, &written);
    const WrittenBytes* skip = share ? &written : nullptr;
    if (GetParam()) {
      SizeByScan(context_, path_, screen, skip);
    } else {
      SizeByMasks(context_, path_, screen, {{"??11??????", "any"}}, skip);
    }
    // Without the shared record the pair's 176 turns into 220: the case the record prevents.
    EXPECT_EQ(CodeOf(path_, "run"), share ? "00001100B01100DCB1" : "00001100DC1100DCB1");
  }
}

TEST_P(PairsTest, APairSharingAnOperandWithAnEarlierPairIsLeft) {
  // From 176x220 to 128x160 with deviation 60: sipush 176, 220, 176. The first pair becomes
  // 128, 160; the second would take that new 160 for a width and scale it again to 116.
  EXPECT_EQ(Patch("00001100B01100DC1100B0B1", {128, 160, 176, 220, 60}),
            "00001100801100A01100B0B1");
}

INSTANTIATE_TEST_SUITE_P(InMethodsAndInFile, PairsTest, ::testing::Bool());

}  // namespace
}  // namespace kov::test

// Scaling by context: each int constant scales by where its value goes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "adapt/ContextScaling.h"
#include "classfile/ClassLayout.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

namespace kov {
namespace {

using test::BuildPath;

ContextClass Compiled(const std::string& relative) {
  const std::string path = BuildPath("tests/fixtures/java/" + relative);
  EXPECT_TRUE(FileExists(path)) << "fixture class not built: " << path;
  return {relative, FileExists(path) ? ReadFileBytes(path) : std::string()};
}

/// What one run changed ("method value -> new axis", sorted) and left ("method: why").
struct Outcome {
  std::vector<std::string> changes;
  std::vector<std::string> refusals;
};

Outcome Scale(std::vector<ContextClass>& classes, const char* source, const char* target) {
  const ScreenInputs screen = ReadScreenInputs(target, source, false, "10");
  Outcome out;
  ScaleByContext(
      classes, screen,
      [&](const ContextChange& c) {
        out.changes.push_back(c.method + " " + std::to_string(c.from) + " -> " +
                              std::to_string(c.to) + " " + c.axis);
      },
      [&](const ContextRefusal& r) { out.refusals.push_back(r.method + ": " + r.why); });
  std::sort(out.changes.begin(), out.changes.end());
  return out;
}

// A game for 101x80 (every size a bipush) on 176x208: sizes, halves, margins and a
// fixed-point limit scale by the axis of the call or field they reach, through a helper's
// parameters, Math.min, both arms of a ?: and a shift; the byte table (80, 101), the array
// size (80), the colour (80), key codes, steps (8, 8 << 8) and a fixed-point start (30 << 8)
// stay.
TEST(ContextScalingTest, ValuesScaleByTheAxisOfWhereTheyGo) {
  std::vector<ContextClass> classes = {Compiled("pocket/pocket/PocketBoard.class"),
                                       Compiled("pocket/pocket/PocketMIDlet.class")};
  const Outcome out = Scale(classes, "101x80", "176x208");
  EXPECT_THAT(out.changes,
              ::testing::ElementsAre("<init> 101 -> 176 x", "<init> 101 -> 176 x",
                                     "<init> 80 -> 208 y",  // clamped with Math.min, centred
                                     "keyPressed 101 -> 176 x", "keyPressed 16384 -> 49152 y",
                                     "keyPressed 16384 -> 49152 y",  // (80 - 16) << 8
                                     "keyPressed 85 -> 160 x",       // 101 - 16: the margin kept
                                     "paint 101 -> 176 x",
                                     "paint 30 -> 67 x",  // a centred box: (176 - 41) / 2
                                     "paint 40 -> 104 y", "paint 40 -> 104 y",
                                     "paint 50 -> 88 x",   // 101 / 2
                                     "paint 74 -> 202 y",  // 80 - 6, through bar(g, x, y)
                                     "paint 80 -> 208 y"));
  EXPECT_TRUE(out.refusals.empty());
  EXPECT_TRUE(classes[0].changed);
  EXPECT_FALSE(classes[1].changed);
  // Grown pushes moved the code: the class reads, and a second run finds every value at
  // its new size (none in the source windows any more).
  EXPECT_NO_THROW(ClassLayout::Read(classes[0].bytes, "PocketBoard.class"));
  EXPECT_THAT(Scale(classes, "101x80", "176x208").changes,
              ::testing::Not(::testing::Contains(::testing::HasSubstr(" 101 -> "))));
}

// A square source makes every 128 ambiguous to the windows; the drawing calls tell the
// axes apart. Code with stack map frames cannot grow: what fits its push changes, the rest
// stays and the method is named.
TEST(ContextScalingTest, FramedCodeKeepsWhatWouldNotFitItsPush) {
  std::vector<ContextClass> classes = {Compiled("framed/framed/Framed.class")};
  const std::size_t length = classes[0].bytes.size();
  const Outcome out = Scale(classes, "128x128", "176x208");
  EXPECT_THAT(out.changes,
              ::testing::ElementsAre("draw 128 -> 176 x", "draw 128 -> 176 x", "draw 128 -> 208 y",
                                     "draw 64 -> 104 y", "draw 64 -> 104 y"));
  // 120 (a margin from the bottom) would need a sipush.
  EXPECT_THAT(out.refusals, ::testing::ElementsAre(
                                "draw: the method carries stack map frames of a newer class file"));
  EXPECT_EQ(classes[0].bytes.size(), length);
}

// Fixed-point limits whose pixels reach the drawing only as a helper's arguments take the
// helper's axes: the tie of a shift carries what the call tells.
TEST(ContextScalingTest, FixedPointLimitsTakeTheAxesOfTheHelperTheirPixelsReach) {
  std::vector<ContextClass> classes = {Compiled("context/context/Sprites.class")};
  EXPECT_THAT(Scale(classes, "101x80", "176x208").changes,
              ::testing::ElementsAre("step 17408 -> 50176 y", "step 17408 -> 50176 y",
                                     "step 22784 -> 41984 x", "step 22784 -> 41984 x"));
  EXPECT_NO_THROW(ClassLayout::Read(classes[0].bytes, "Sprites.class"));
}

// A random helper's result at x and at y, and a slope test of the two distances
// (dy < -dx * 2), keep the axes apart; a count read through a getter in units of its own
// (153/256 of a pixel) stays.
TEST(ContextScalingTest, SharedHelpersAndSlopesKeepTheAxesApart) {
  std::vector<ContextClass> classes = {Compiled("context/context/Chase.class")};
  EXPECT_THAT(Scale(classes, "101x80", "176x208").changes,
              ::testing::ElementsAre("place 72 -> 200 y", "place 72 -> 200 y", "place 93 -> 168 x",
                                     "place 93 -> 168 x"));
}

// A damaged class stops the run before any class changed, naming the class, as the other
// methods stop.
TEST(ContextScalingTest, BytesThatAreNoClassFileStopTheRun) {
  std::vector<ContextClass> classes = {Compiled("pocket/pocket/PocketBoard.class"),
                                       {"Junk.class", "\xCA\xFE\xBA\xBE not a class"}};
  const std::string before = classes[0].bytes;
  EXPECT_THAT([&] { Scale(classes, "101x80", "176x208"); },
              ::testing::ThrowsMessage<KovError>(::testing::StartsWith("Junk.class: offset ")));
  EXPECT_EQ(classes[0].bytes, before);
  EXPECT_FALSE(classes[0].changed);
}

}  // namespace
}  // namespace kov

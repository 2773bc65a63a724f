#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "AdaptFixture.h"
#include "AdaptRunSupport.h"
#include "adapt/Images.h"
#include "catalog/EnableRules.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace kov::test {
namespace {

class AdaptRunGamesTest : public AdaptRunFixture {};

// A Nokia FullCanvas game with the Nokia canvas fix: it starts on a Siemens phone and the
// Siemens joystick reaches it as Nokia's keys.
TEST_F(AdaptRunGamesTest, NokiaFullCanvasGameRunsWithTheCanvasFix) {
  const std::string fixture = BuildPath("fixtures/snake.jar");
  ASSERT_TRUE(FileExists(fixture)) << "fixture JAR not built: " << fixture;
  UseJar(fixture, "Siemens x65/x75", "Nokia Series 40/60", "240x320", "176x220");
  Open();
  ASSERT_TRUE(model_.Enabled(Control::kNokiaFix));
  model_.options.NokiaFix = true;
  ASSERT_TRUE(AdaptJar(model_)) << ctx_.GetLog().Text();
  EXPECT_TRUE(Logged(79)) << ctx_.GetLog().Text();
  int status = -1;
  const std::string errors = RunJavapAll(jar_, root_.Path() + "x", &status);
  EXPECT_EQ(status, 0) << errors;

  const std::string script = root_.Write("snake.txt", "press -61\nrelease -61\npress 54\n");
  const std::string out = RunOnPhone(jar_, "240x320", script, &status, "Siemens");
  EXPECT_EQ(status, 0) << out;
  EXPECT_THAT(out, HasSubstr("setCurrent snake.SnakePit"));
  EXPECT_THAT(out, HasSubstr("snake: pressed -3\n"));
  EXPECT_THAT(out, HasSubstr("snake: released -3\n"));
  EXPECT_THAT(out, HasSubstr("snake: pressed 54\n"));
  EXPECT_THAT(out, Not(HasSubstr("snake: pressed -61")));
}

// A game on the com/alcatelonetouchx canvas: title and field both get the phone's keys
// remapped, digits unchanged.
TEST_F(AdaptRunGamesTest, AlcatelCanvasGameRunsWithRemappedKeys) {
  const std::string fixture = BuildPath("fixtures/magic.jar");
  ASSERT_TRUE(FileExists(fixture)) << "fixture JAR not built: " << fixture;
  UseJar(fixture, "Siemens x65/x75", "Nokia Series 40/60", "240x320", "176x220");
  Open();
  ASSERT_TRUE(AdaptJar(model_)) << ctx_.GetLog().Text();
  int status = -1;
  const std::string errors = RunJavapAll(jar_, root_.Path() + "x", &status);
  EXPECT_EQ(status, 0) << errors;

  const std::string script =
      root_.Write("magic.txt", "press 50\nrelease 50\npress -26\npress 53\nrelease 53\n");
  const std::string out = RunOnPhone(jar_, "240x320", script, &status, "Siemens");
  EXPECT_EQ(status, 0) << out;
  EXPECT_THAT(out, HasSubstr("setCurrent magic.MagicTitle"));
  EXPECT_THAT(out, HasSubstr("magic title: pressed 50\n"));
  EXPECT_THAT(out, HasSubstr("magic title: released 50\n"));
  EXPECT_THAT(out, HasSubstr("magic title: pressed -5\n"));
  EXPECT_THAT(out, HasSubstr("setCurrent magic.MagicField"));
  EXPECT_THAT(out, HasSubstr("magic field: pressed 53\n"));
  EXPECT_THAT(out, HasSubstr("stars 1"));
  EXPECT_THAT(out, Not(HasSubstr("pressed -26")));
}

// A checked 176x20 picture adapted from 176x220 to 240x320 comes out 240x29 (message 45),
// the unchecked ones stay, and the game still loads its pictures.
TEST_F(AdaptRunGamesTest, ResizesACheckedPictureInTheRun) {
  const std::string fixture = BuildPath("fixtures/race.jar");
  ASSERT_TRUE(FileExists(fixture)) << "fixture JAR not built: " << fixture;
  UseJar(fixture, "Siemens x65/x75", "Nokia Series 40/60", "240x320", "176x220");
  root_.Write("add/img/bar.png", PatternPng(176, 20));
  int status = -1;
  const std::string zipped = RunCommand("cd " + Quoted(root_.Path() + "add") + " && zip -q " +
                                            Quoted(jar_) + " img/bar.png 2>&1",
                                        &status);
  ASSERT_EQ(status, 0) << zipped;
  Open();
  const int bar = IndexOf(model_.images, "/img/bar.png");
  ASSERT_GE(bar, 0);
  SetImageReSize(model_, true);
  model_.images.checked.assign(model_.images.entries.size(), false);
  model_.images.checked[static_cast<std::size_t>(bar)] = true;
  ASSERT_TRUE(AdaptJar(model_)) << ctx_.GetLog().Text();

  bool logged = false;
  for (const std::string& line : ctx_.GetLog().Lines()) {
    logged = logged || Trim(line) == "45 /img/bar.png 176x20 240x29";
  }
  EXPECT_TRUE(logged) << ctx_.GetLog().Text();
  const std::optional<PngSize> size = PngSizeOf(RunCommand("unzip -p " + Quoted(jar_) +
                                                           " img/bar.png"));
  ASSERT_TRUE(size.has_value());
  EXPECT_EQ(size->width, 240);
  EXPECT_EQ(size->height, 29);
  const std::optional<PngSize> logo =
      PngSizeOf(RunCommand("unzip -p " + Quoted(jar_) + " img/logo.png"));
  ASSERT_TRUE(logo.has_value());
  EXPECT_EQ(logo->width, 66);

  const std::string script = root_.Write("bar.txt", "press -26\n");
  const std::string out = RunOnPhone(jar_, "240x320", script, &status, "Siemens");
  EXPECT_EQ(status, 0) << out;
  EXPECT_THAT(out, Not(HasSubstr("race: no images"))) << out;
  EXPECT_THAT(out, HasSubstr("race: screen 240x320"));
}

// A game for a 101x80 Siemens screen, adapted by context for a 176x208 Nokia: it draws on
// the whole screen and within it, the ship stops at the new right and bottom edges, and
// what is no size (the colour, a byte table, an array size) is as it was.
TEST_F(AdaptRunGamesTest, ContextMethodFitsASmallScreenGameToTheTarget) {
  const std::string fixture = BuildPath("fixtures/pocket.jar");
  ASSERT_TRUE(FileExists(fixture)) << "fixture JAR not built: " << fixture;
  UseJar(fixture, "Nokia Series 40/60", "Siemens x65/x75", "176x208", "101x80");
  Open();
  ChooseAlgorithm(model_, Algorithm::kContext);
  ASSERT_TRUE(AdaptJar(model_)) << ctx_.GetLog().Text();
  EXPECT_FALSE(Logged(59)) << ctx_.GetLog().Text();

  std::string script;
  for (int i = 0; i < 20; ++i) script += "press -4\n";  // Nokia right: 8 pixels a press
  for (int i = 0; i < 25; ++i) script += "press -2\n";  // down
  int status = -1;
  const std::string out =
      RunOnPhone(jar_, "176x208", root_.Write("pocket.txt", script), &status, "Nokia");
  ASSERT_EQ(status, 0) << out;
  for (const char* line : {"fillRect 0 0 176 208\n", "drawString \"SCORE\" 88 2 17\n",
                           "fillRect 4 202 20 6\n", "fillRect 67 12 41 4\n",
                           "drawLine 0 104 176 104\n",
                           "pocket: ship 160 192\n", "drawImage /img/hero.png 160 192 20\n",
                           "setColor 000050\n", "pocket: waves 80 101, stars 80\n"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line;
  }
  // Every rectangle and picture (16x16) lies on the screen.
  for (const std::string& line : SplitLines(out)) {
    int x = 0, y = 0, w = 16, h = 16;
    if (std::sscanf(line.c_str(), "fillRect %d %d %d %d", &x, &y, &w, &h) == 4 ||
        std::sscanf(line.c_str(), "drawImage /img/hero.png %d %d", &x, &y) == 2) {
      EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= 176 && y + h <= 208) << line;
    }
  }
}

/// The release and repeat switches of a touch canvas, and what then reaches the game.
struct TouchSwitchCase {
  const char* name;
  bool onRelas;
  bool onRePres;
};

void PrintTo(const TouchSwitchCase& c, std::ostream* os) { *os << c.name; }

class AdaptRunTouchSwitchTest : public AdaptRunFixture,
                                public ::testing::WithParamInterface<TouchSwitchCase> {};

TEST_P(AdaptRunTouchSwitchTest, ReleasesAndRepeatsReachTheGameOnlyWhenOn) {
  const TouchSwitchCase& c = GetParam();
  const std::string fixture = BuildPath("fixtures/race.jar");
  ASSERT_TRUE(FileExists(fixture)) << "fixture JAR not built: " << fixture;
  UseJar(fixture, "Nokia Series 40/60", "Siemens x65/x75", "176x208", "132x176");
  ChooseCanvas(model_, IndexOf(model_.canvasList, "Canvas Touch 3x4"));
  ASSERT_GE(model_.canvasList.selected, 0);
  Open();
  ChooseTouchMap(model_, IndexOf(model_.touchMaps, "Joystick"));
  ASSERT_TRUE(model_.Enabled(Control::kTouchGroup));
  ASSERT_TRUE(model_.Enabled(Control::kTouchOnRelas) && model_.Enabled(Control::kTouchOnRePres));
  model_.options.OnRelas = c.onRelas;
  model_.options.OnRePres = c.onRePres;
  ASSERT_TRUE(AdaptJar(model_)) << ctx_.GetLog().Text();

  const std::string script =
      root_.Write("keys.txt", "press -1\nrepeat -1\nrelease -1\npress -5\n");
  int status = -1;
  const std::string out = RunOnPhone(jar_, "176x208", script, &status, "Nokia");
  EXPECT_EQ(status, 0) << out;
  EXPECT_THAT(out, HasSubstr("race: pressed -59\n"));
  EXPECT_THAT(out, HasSubstr("race: pressed -26\n"));  // presses after them still arrive
  EXPECT_EQ(out.find("race: released -59") != std::string::npos, c.onRelas) << out;
  EXPECT_EQ(out.find("race: repeated -59") != std::string::npos, c.onRePres) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdaptRunTouchSwitchTest,
    ::testing::Values(TouchSwitchCase{"BothOn", true, true},
                      TouchSwitchCase{"ReleasesOff", false, true},
                      TouchSwitchCase{"RepeatsOff", true, false},
                      TouchSwitchCase{"BothOff", false, false}),
    [](const ::testing::TestParamInfo<TouchSwitchCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace kov::test

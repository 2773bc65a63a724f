#include <gtest/gtest.h>

#include "catalog/Canvases.h"
#include "catalog/CatalogFixture.h"
#include "catalog/KeyLayouts.h"
#include "platform/Error.h"

namespace kov {
namespace {

using test::IndexOf;
using test::LayoutIni;
using test::Lists;
using test::ModelFixture;

TEST(KeyLayoutsTest, CatalogueOffersEveryLayoutAsTargetAndFromTheThirdOnAsSource) {
  ModelFixture f;
  test::WriteFourLayouts(f);
  LoadKeyLayouts(f.model);
  const WindowModel& m = f.model;
  ASSERT_EQ(m.layouts.size(), 4u);
  EXPECT_EQ(m.lastLayout, 3);
  ASSERT_EQ(m.targetLayouts.entries.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(m.targetLayouts.entries[i], m.layouts[i].model);
  const std::vector<std::string> fromThird(m.targetLayouts.entries.begin() + 2,
                                           m.targetLayouts.entries.end());
  EXPECT_EQ(m.sourceLayouts.entries, fromThird);
}

TEST(KeyLayoutsTest, TargetAndSourceListsNeverOfferTheSameModel) {
  ModelFixture f;
  test::WriteFourLayouts(f);
  LoadKeyLayouts(f.model);
  WindowModel& m = f.model;
  for (int target = 0; target < 4; ++target) {
    ChooseTargetLayout(m, target);
    const std::string chosen = m.targetLayouts.Shown();
    EXPECT_FALSE(Lists(m.sourceLayouts, chosen)) << chosen;
    EXPECT_EQ(m.sourceLayouts.entries.size(), 3u);
    EXPECT_NE(m.sourceLayouts.selected, -1);
  }
  // The source keeps its text when it stays offered, and falls back to the first entry
  // when it becomes the target.
  ChooseTargetLayout(m, IndexOf(m.targetLayouts, "Alpha"));
  ChooseSourceLayout(m, IndexOf(m.sourceLayouts, "Gamma"));
  ChooseTargetLayout(m, IndexOf(m.targetLayouts, "Beta"));
  EXPECT_EQ(m.sourceLayouts.Shown(), "Gamma");
  ChooseTargetLayout(m, IndexOf(m.targetLayouts, "Gamma"));
  EXPECT_EQ(m.sourceLayouts.selected, 0);
  EXPECT_NE(m.sourceLayouts.Shown(), "Gamma");
}

TEST(KeyLayoutsTest, LayoutValuesFillTheGridAndThePickLists) {
  ModelFixture f;
  // Fire is missing, Up is a custom reference, Num5 is 0, Button# is blank.
  f.Write("map/one.ini", LayoutIni("One", "LeftSoft=-6\nRightSoft=-7\nUp=c03\nNum5=0\nButton#=\n",
                                   "N=3\nCode1=-8\nName1=Clear\nCode3=-20\nName3=Star\n"));
  f.Write("map/two.ini", LayoutIni("Two", "LeftSoft=21\n"));
  f.Write("map/three.ini", LayoutIni("Three", "LeftSoft=1\n"));
  LoadKeyLayouts(f.model);
  FillKeyNames(f.model);
  WindowModel& m = f.model;
  m.keyGrid.Cell(19, 2) = "kept";
  m.keyGrid.Cell(19, 1) = "replaced";
  ChooseTargetLayout(m, IndexOf(m.targetLayouts, "One"));
  m.sourceLayouts.entries.push_back("One");  // offered here only to fill the source side
  ChooseSourceLayout(m, IndexOf(m.sourceLayouts, "One"));

  struct Row {
    int row;
    const char* source;
    const char* target;
  };
  const Row rows[] = {
      {1, "-6 [LeftSoft]", "-6 [LeftSoft]"}, {2, "-7 [RightSoft]", "-7 [RightSoft]"},
      {3, "-20 [Star]", "-20 [Star]"},       {7, "0 [Fire]", "0 [Fire]"},
      {13, "0 [Num5]", "0 [Num5]"},          {19, "0 [null]", "kept"},
      {20, "0 [null]", "0 [null]"},          {21, "0 [null]", "0 [null]"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(m.keyGrid.Cell(r.row, 0),
              std::string(kKeyNames[static_cast<std::size_t>(r.row - 1)]));
    EXPECT_EQ(m.keyGrid.Cell(r.row, 1), r.source) << "row " << r.row;
    EXPECT_EQ(m.keyGrid.Cell(r.row, 2), r.target) << "row " << r.row;
  }
  // The target picks leave out "0" values and references; customs have the name "0" when
  // missing on the target side and " " on the source side.
  const std::vector<std::string> targetPicks = {"-6 [LeftSoft]", "-7 [RightSoft]", "-8 [Clear]",
                                                "0 [0]",         "-20 [Star]",     "0 [null]"};
  EXPECT_EQ(m.targetPicks, targetPicks);
  ASSERT_GE(m.sourcePicks.size(), 5u);
  EXPECT_EQ(m.sourcePicks[0], "-6 [LeftSoft]");
  EXPECT_TRUE(std::find(m.sourcePicks.begin(), m.sourcePicks.end(), "0 [Fire]") !=
              m.sourcePicks.end());
  EXPECT_TRUE(std::find(m.sourcePicks.begin(), m.sourcePicks.end(), "0 [Num5]") !=
              m.sourcePicks.end());
  EXPECT_EQ(m.sourcePicks[m.sourcePicks.size() - 2], "0 [ ]");
  EXPECT_EQ(m.sourcePicks.back(), "-20 [Star]");
  EXPECT_EQ(std::count(m.targetPicks.begin(), m.targetPicks.end(), "0 [Fire]"), 0);
}

TEST(KeyLayoutsTest, ACustomReferenceThatIsNoNumberStopsTheChangeLeavingTheGrid) {
  ModelFixture f;
  f.Write("map/bad.ini", LayoutIni("Bad", "LeftSoft=-6\nUp=cXY\n"));
  LoadKeyLayouts(f.model);
  WindowModel& m = f.model;
  m.keyGrid.Cell(1, 2) = "before";
  m.targetLayouts.SelectIndex(0);
  EXPECT_THROW(TargetLayoutChanged(m), KovError);
  EXPECT_EQ(m.keyGrid.Cell(1, 2), "before");
}

TEST(KeyLayoutsTest, DamagedLayoutFilesGiveDefaultsWithoutCrashing) {
  ModelFixture f;
  std::string garbage;
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 131 + 7) % 256);
  f.Write("map/garbage.ini", garbage);
  f.Write("map/cyrillic.ini",
          "[Info]\nModel=\xcd\xee\xea\xe8\xe0\n[Map]\nLeftSoft=-6\n");  // cp1251
  f.Write("map/huge.ini",
          LayoutIni("Huge", "LeftSoft=99999999999999999999\n", "N=2147483647\nCode1=1\n"));
  LoadKeyLayouts(f.model);
  WindowModel& m = f.model;
  EXPECT_TRUE(Lists(m.targetLayouts, "Нокиа"));
  EXPECT_TRUE(Lists(m.targetLayouts, "-"));
  for (int i = 0; i < 3; ++i) ChooseTargetLayout(m, i);
  m.targetLayouts.SelectIndex(IndexOf(m.targetLayouts, "Huge"));
  TargetLayoutChanged(m);
  EXPECT_EQ(m.keyGrid.Cell(1, 2), "99999999999999999999 [LeftSoft]");
  EXPECT_LE(m.targetPicks.size(), 40u);  // the count is bounded by the section's keys
}

TEST(KeyLayoutsTest, CellCodeConvertsTheNumberBeforeTheBracketOrBlank) {
  const std::pair<const char*, const char*> cases[] = {
      {"-7 [x]", "FFF9"},    {"0 [null]", "0000"},  {"-6 [LeftSoft]", "FFFA"},
      {"42 [Num*]", "002A"}, {" 53[Num5]", "0035"}, {"-1 anything", "FFFF"},
      {"FFF9", "FFF9"},      {"  abc  ", "abc"},    {"", ""},
  };
  for (const auto& [cell, code] : cases) EXPECT_EQ(CellCode(cell), code) << cell;
  EXPECT_THROW(CellCode("x [LeftSoft]"), KovError);
}

TEST(KeyLayoutsTest, SourceAndTargetCodesReadTheTwoColumnsOfAllTwentyOneRows) {
  ModelFixture f;
  WindowModel& m = f.model;
  for (int row = 1; row <= 21; ++row) {
    m.keyGrid.Cell(row, 1) = std::string(kNullKey);
    m.keyGrid.Cell(row, 2) = std::string(kNullKey);
  }
  EXPECT_TRUE(EditKeyCell(m, 1, 1, "-6 [LeftSoft]"));
  EXPECT_TRUE(EditKeyCell(m, 21, 2, "FFF9"));
  EXPECT_FALSE(EditKeyCell(m, 0, 1, "header"));
  EXPECT_FALSE(EditKeyCell(m, 5, 0, "name"));
  EXPECT_FALSE(EditKeyCell(m, 22, 2, "outside"));
  const std::vector<std::string> source = SourceCodes(m);
  const std::vector<std::string> target = TargetCodes(m);
  ASSERT_EQ(source.size(), 21u);
  ASSERT_EQ(target.size(), 21u);
  EXPECT_EQ(source[0], "FFFA");
  EXPECT_EQ(source[20], "0000");
  EXPECT_EQ(target[0], "0000");
  EXPECT_EQ(target[20], "FFF9");
}

TEST(KeyLayoutsTest, TouchCodesOfAFiveRowGridPutTheTopRowLast) {
  ModelFixture f;
  WindowModel& m = f.model;
  for (const int rows : {4, 5}) {
    m.touchGrid.Resize(rows, 3);
    for (int cell = 0; cell < rows * 3; ++cell) {
      m.touchGrid.cells[static_cast<std::size_t>(cell)] = std::to_string(cell + 1) + " [k]";
    }
    m.touchGrid.cells[1] = "";  // an empty cell stands for no key
    std::vector<std::string> expected;
    const int first = rows == 5 ? 3 : 0;
    for (int i = 0; i < rows * 3; ++i) {
      const int cell = (first + i) % (rows * 3);
      char hex[12];
      std::snprintf(hex, sizeof hex, "%04X", cell == 1 ? 0 : cell + 1);
      expected.push_back(hex);
    }
    EXPECT_EQ(TouchCodes(m), expected) << rows << " rows";
  }
}

TEST(KeyLayoutsTest, NoKeySwitchesTheLayoutGroupsAndTheTouchGroupOnlyForTouchCanvases) {
  ModelFixture f;
  WindowModel& m = f.model;
  for (const bool touch : {false, true}) {
    m.canvasInfo.key = touch ? "Up Down TouchKey" : "Up Down";
    m.SetEnabled(Control::kTouchGroup, false);
    SetNoKey(m, true);
    EXPECT_TRUE(m.options.NoKey);
    EXPECT_FALSE(m.Enabled(Control::kLayoutGroup));
    EXPECT_FALSE(m.Enabled(Control::kKeyGridGroup));
    EXPECT_FALSE(m.targetLayouts.enabled);
    EXPECT_FALSE(m.keyGrid.enabled);
    EXPECT_FALSE(m.Enabled(Control::kTouchGroup));
    SetNoKey(m, false);
    EXPECT_TRUE(m.Enabled(Control::kLayoutGroup));
    EXPECT_TRUE(m.Enabled(Control::kKeyGridGroup));
    EXPECT_TRUE(m.sourceLayouts.enabled);
    EXPECT_EQ(m.Enabled(Control::kTouchGroup), touch);
  }
}

}  // namespace
}  // namespace kov

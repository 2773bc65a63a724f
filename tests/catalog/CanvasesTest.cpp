#include <gtest/gtest.h>

#include "catalog/Canvases.h"
#include "catalog/CatalogFixture.h"
#include "catalog/EnableRules.h"
#include "catalog/KeyLayouts.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Ini.h"

namespace kov {
namespace {

using test::CanvasMap;
using test::IndexOf;
using test::ModelFixture;
using test::TouchMapIni;

constexpr Control kTouchControls[] = {Control::kTouchGroup, Control::kTouchSave,
                                      Control::kTouchApply, Control::kTouchMapCaption};

// Canvases "Touch35" (touch keys, 3x5, all options, a picture), "Touch34" (touch keys among
// other words, 3x4, setFullScreen only), "Plain" (no touch keys, no Screen, no options);
// touch maps in both folders; the source layout "Src" with picks 0..4 = codes 1..5.
struct CanvasFixture : ModelFixture {
  CanvasFixture() {
    Write("key/t35.map", CanvasMap("Touch35", "Up Down TouchKey",
                                   "setFullScreen OnReleased OnRepeat", "3x5", "t35.bmp"));
    Write("key/t35.bmp", test::TinyBmp(10, 20, 30));
    Write("key/t34.map", CanvasMap("Touch34", "LeftSoft TouchKey Fire", "setFullScreen", "3x4"));
    Write("key/plain.map", CanvasMap("Plain", "LeftSoft", "-", ""));
    Write("touchmap/3x5/a.ini",
          TouchMapIni("Five", 5, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 99}));
    Write("touchmap/3x4/sub/b.ini", TouchMapIni("Four", 4, {4, 3, 2, 1, 0, 4, 3, 2, 1, 0, 4, 3}));
    Write("map/a.ini", test::LayoutIni("A", "LeftSoft=1\n"));
    Write("map/b.ini", test::LayoutIni("B", "LeftSoft=2\n"));
    Write("map/src.ini",
          test::LayoutIni("Src",
                          "LeftSoft=1\nRightSoft=2\nUp=3\nLeft=4\nRight=5\n"
                          "Down=\nFire=\nNum0=\nNum1=\nNum2=\nNum3=\nNum4=\n"
                          "Num5=\nNum6=\nNum7=\nNum8=\nNum9=\nButton*=\nButton#=\n"));
    LoadKeyLayouts(model);
    model.sourceLayouts.entries = {"Src"};
    model.sourceLayouts.selected = 0;
    SourceLayoutChanged(model);
    LoadCanvasCatalogue(model);
  }
  void Choose(const std::string& canvas) { ChooseCanvas(model, IndexOf(model.canvasList, canvas)); }
};

TEST(CanvasesTest, CatalogueListsEveryDescriptorAndAppliesTheFirst) {
  CanvasFixture f;
  const WindowModel& m = f.model;
  ASSERT_EQ(m.canvasList.entries.size(), 3u);
  ASSERT_EQ(m.canvases.size(), 3u);
  EXPECT_EQ(m.canvasList.selected, 0);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(m.canvases[i].fName, m.canvasList.entries[i] + ".class");
  }
  EXPECT_EQ(m.canvasInfo.comment, "About " + m.canvasList.entries[0]);
}

TEST(CanvasesTest, ThreeByFiveCanvasGivesFiveRowsItsFolderAndTouchControlsOnlyWhileOpen) {
  for (const bool open : {false, true}) {
    CanvasFixture f;
    WindowModel& m = f.model;
    m.open = open;
    SetEnabled(m, open);
    f.Choose("Touch35");
    EXPECT_EQ(m.touchGrid.rows, 5);
    EXPECT_EQ(m.touchDir, "/touchmap/3x5/");
    for (const Control control : kTouchControls) EXPECT_EQ(m.Enabled(control), open);
    EXPECT_EQ(m.touchMaps.enabled, open);
    // The list is refreshed whether or not a JAR is open, and the grid loaded from it.
    EXPECT_EQ(m.touchMaps.entries, std::vector<std::string>{"Five"});
    EXPECT_EQ(m.touchMaps.selected, 0);
    EXPECT_EQ(m.touchGrid.Cell(0, 0), "1 [LeftSoft]");
    EXPECT_EQ(m.touchGrid.Cell(1, 1), "5 [Right]");
    EXPECT_EQ(m.touchGrid.Cell(4, 2), "");  // index 99 is outside the pick list
    EXPECT_EQ(m.canvasInfo.picture.width, 1);
    EXPECT_EQ(m.canvasInfo.picture.pixels.at(0), 0xFF0A141Eu);
    EXPECT_EQ(m.canvasInfo.fName, "Touch35.class");
  }
}

TEST(CanvasesTest, OptionWordsEnableTheirBoxesOverTheTouchRule) {
  CanvasFixture f;
  WindowModel& m = f.model;
  m.open = true;
  struct Case {
    const char* canvas;
    bool setFull, released, repeat, group;
    int rows;
    const char* touchDir;
  };
  const Case cases[] = {{"Touch35", true, true, true, true, 5, "/touchmap/3x5/"},
                        {"Touch34", true, false, false, true, 4, "/touchmap/3x4/"},
                        // No Screen: rows and folder stay.
                        {"Plain", false, false, false, false, 4, "/touchmap/3x4/"}};
  for (const Case& c : cases) {
    f.Choose(c.canvas);
    SCOPED_TRACE(c.canvas);
    EXPECT_EQ(m.Enabled(Control::kSetFull), c.setFull);
    EXPECT_EQ(m.Enabled(Control::kTouchOnRelas), c.released);
    EXPECT_EQ(m.Enabled(Control::kTouchOnRePres), c.repeat);
    EXPECT_EQ(m.Enabled(Control::kTouchGroup), c.group);
    EXPECT_EQ(m.touchGrid.rows, c.rows);
    EXPECT_EQ(m.touchDir, c.touchDir);
  }
  EXPECT_TRUE(m.canvasInfo.picture.Empty());  // no Image clears the picture
}

TEST(CanvasesTest, AMissingPictureIsReportedAfterTheCanvasIsFullyShown) {
  CanvasFixture f;
  f.Write("key/broken.map", CanvasMap("Broken", "TouchKey", "OnRepeat", "3x4", "gone.png"));
  try {
    LoadCanvasCatalogue(f.model);  // throws: the broken descriptor comes first and is shown
  } catch (const KovError&) {
  }
  WindowModel& m = f.model;
  m.open = true;
  m.canvasList.SelectIndex(IndexOf(m.canvasList, "Broken"));
  try {
    CanvasChanged(m);
    FAIL() << "no error for the missing picture";
  } catch (const KovError& error) {
    EXPECT_NE(std::string(error.what()).find("gone.png"), std::string::npos);
  }
  EXPECT_TRUE(m.canvasInfo.picture.Empty());
  EXPECT_EQ(m.canvasInfo.comment, "About Broken");
  EXPECT_EQ(m.touchMaps.entries, std::vector<std::string>{"Four"});
  EXPECT_EQ(m.touchGrid.Cell(0, 0), "5 [Right]");
}

TEST(CanvasesTest, SavedTouchMapStoresPickPositionsAndLoadsBack) {
  CanvasFixture f;
  WindowModel& m = f.model;
  f.Choose("Touch34");
  ASSERT_EQ(m.touchGrid.rows, 4);
  EditTouchCell(m, 0, 0, "3 [Up]");
  EditTouchCell(m, 3, 2, "typed by hand");
  EXPECT_FALSE(EditTouchCell(m, 4, 0, "outside"));
  f.notifier.replies = {"Mine"};
  ASSERT_TRUE(SaveTouchMap(m));
  ASSERT_EQ(f.notifier.prompts.size(), 1u);
  EXPECT_EQ(f.notifier.prompts[0], "86");  // [Interfeas] 86; no language file here

  const IniFile saved = IniFile::Load(f.dir.Path() + "touchmap/3x4/Mine.ini");
  EXPECT_EQ(saved.ReadString("info", "Name", ""), "Mine");
  EXPECT_EQ(saved.Keys("Map").size(), 12u);
  EXPECT_EQ(saved.ReadInt("Map", "k00", -1), 2);
  EXPECT_EQ(saved.ReadInt("Map", "k23", -1), 5);  // no pick equals it: the list's length
  EXPECT_EQ(m.touchMaps.entries.size(), 2u);

  // Loaded back, the unmatched cell shows empty.
  ChooseTouchMap(m, IndexOf(m.touchMaps, "Mine"));
  EXPECT_EQ(m.touchGrid.Cell(0, 0), "3 [Up]");
  EXPECT_EQ(m.touchGrid.Cell(3, 2), "");

  // Apply overwrites the chosen map's cells and leaves its name.
  EditTouchCell(m, 0, 0, "1 [LeftSoft]");
  ASSERT_TRUE(ApplyTouchMap(m));
  const IniFile applied = IniFile::Load(f.dir.Path() + "touchmap/3x4/Mine.ini");
  EXPECT_EQ(applied.ReadInt("Map", "k00", -1), 0);
  EXPECT_EQ(applied.ReadString("info", "Name", ""), "Mine");
}

TEST(CanvasesTest, SaveTouchMapDoesNothingForAnEmptyAnswerAndRefusesPaths) {
  CanvasFixture f;
  WindowModel& m = f.model;
  f.Choose("Touch34");
  f.notifier.replies = {""};
  EXPECT_FALSE(SaveTouchMap(m));
  f.notifier.replies = {"../escape"};
  EXPECT_THROW(SaveTouchMap(m), KovError);
  EXPECT_FALSE(FileExists(f.dir.Path() + "touchmap/escape.ini"));
  EXPECT_EQ(m.touchMaps.entries, std::vector<std::string>{"Four"});
}

TEST(CanvasesTest, ATouchMapShowsWhateverStandsAtItsPositionsInTheCurrentSourceList) {
  CanvasFixture f;
  WindowModel& m = f.model;
  f.Choose("Touch34");
  EXPECT_EQ(m.touchGrid.Cell(0, 0), "5 [Right]");
  f.Write("map/other.ini",
          test::LayoutIni("Other", "LeftSoft=-6\nRightSoft=-7\nUp=-1\nLeft=-3\nRight=-4\n"));
  LoadKeyLayouts(m);
  m.sourceLayouts.entries = {"Other"};
  ChooseSourceLayout(m, 0);  // source changed reloads the touch grid
  EXPECT_EQ(m.touchGrid.Cell(0, 0), "-4 [Right]");
  EXPECT_EQ(m.touchGrid.Cell(0, 1), "-3 [Left]");
}

TEST(CanvasesTest, AnEmptyTouchFolderGivesAnEmptyListAndKeepsTheGrid) {
  ModelFixture f;
  f.Write("key/t.map", CanvasMap("T", "TouchKey", "-", "3x5"));
  WindowModel& m = f.model;
  m.touchGrid.Resize(5, 3);
  m.touchGrid.Cell(2, 2) = "kept";
  LoadCanvasCatalogue(m);
  EXPECT_TRUE(m.touchMaps.entries.empty());
  EXPECT_EQ(m.touchMaps.selected, -1);
  EXPECT_EQ(m.touchGrid.Cell(2, 2), "kept");
  EXPECT_FALSE(ApplyTouchMap(m));
}

TEST(CanvasesTest, DamagedDescriptorsAndTouchMapsGiveDefaults) {
  ModelFixture f;
  std::string garbage;
  for (int i = 0; i < 2048; ++i) garbage += static_cast<char>((i * 37 + 11) % 256);
  f.Write("key/garbage.map", garbage);
  f.Write("touchmap/3x4/garbage.ini", garbage);
  f.Write("touchmap/3x4/huge.ini", "[info]\nName=Huge\n[Map]\nk00=99999999999999\nk10=-5\n");
  WindowModel& m = f.model;
  m.sourcePicks = {"1 [a]"};
  LoadCanvasCatalogue(m);
  ASSERT_EQ(m.canvasList.entries, std::vector<std::string>{"-"});
  EXPECT_EQ(m.canvasInfo.key, "-");
  EXPECT_EQ(m.canvasInfo.fName, "-");
  m.canvasInfo.key = "TouchKey";
  RefreshTouchMaps(m);
  ChooseTouchMap(m, IndexOf(m.touchMaps, "Huge"));
  EXPECT_EQ(m.touchGrid.Cell(0, 0), "1 [a]");  // a number beyond int is no number: 0
  EXPECT_EQ(m.touchGrid.Cell(0, 1), "");       // -5 lies outside the pick list
  EXPECT_EQ(m.touchGrid.Cell(1, 0), "1 [a]");
}

}  // namespace
}  // namespace kov

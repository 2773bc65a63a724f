#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "catalog/ApiCatalogue.h"
#include "catalog/Canvases.h"
#include "catalog/CatalogFixture.h"
#include "catalog/EnableRules.h"
#include "catalog/KeyLayouts.h"

namespace kov {
namespace {

using test::ModelFixture;

std::string Name(Control control) { return "c" + std::to_string(static_cast<int>(control)); }

// Every enabled flag of the model, controls and lists alike.
std::map<std::string, bool> Snapshot(const WindowModel& m) {
  std::map<std::string, bool> flags;
  for (int i = 0; i < static_cast<int>(Control::kCount); ++i) {
    flags[Name(static_cast<Control>(i))] = m.Enabled(static_cast<Control>(i));
  }
  flags["targetSizes"] = m.targetSizes.enabled;
  flags["sourceSizes"] = m.sourceSizes.enabled;
  flags["targetLayouts"] = m.targetLayouts.enabled;
  flags["sourceLayouts"] = m.sourceLayouts.enabled;
  flags["keyGrid"] = m.keyGrid.enabled;
  flags["touchGrid"] = m.touchGrid.enabled;
  flags["touchMaps"] = m.touchMaps.enabled;
  flags["images"] = m.images.enabled;
  flags["apiPackages"] = m.apiPackages.enabled;
  flags["canvasList"] = m.canvasList.enabled;
  return flags;
}

std::set<std::string> Changed(const std::map<std::string, bool>& before,
                              const std::map<std::string, bool>& after) {
  std::set<std::string> changed;
  for (const auto& [name, value] : before) {
    if (after.at(name) != value) changed.insert(name);
  }
  return changed;
}

std::set<std::string> Names(std::initializer_list<Control> controls,
                            std::initializer_list<const char*> lists = {}) {
  std::set<std::string> names;
  for (const Control c : controls) names.insert(Name(c));
  for (const char* list : lists) names.insert(list);
  return names;
}

const std::initializer_list<Control> kCases = {Control::kCaseIf, Control::kCaseAssign,
                                               Control::kCaseReturn, Control::kCaseParam,
                                               Control::kCaseKord};

std::set<std::string> CasesAnd(std::initializer_list<Control> more,
                               std::initializer_list<const char*> lists = {}) {
  std::set<std::string> names = Names(kCases);
  names.merge(Names(more, lists));
  return names;
}

TEST(EnableRulesTest, EachDisplayRuleSwitchesExactlyTheControlsItNames) {
  struct Case {
    const char* name;
    std::function<void(WindowModel&)> setup;
    std::function<void(WindowModel&)> click;
    std::set<std::string> changed;
  };
  const auto none = [](WindowModel&) {};
  const Case cases[] = {
      {"ReplAll on", none, [](WindowModel& m) { SetReplAll(m, true); },
       CasesAnd({Control::kCaseGroup})},
      {"ReplAll off", [](WindowModel& m) { SetReplAll(m, true); },
       [](WindowModel& m) { SetReplAll(m, false); }, CasesAnd({Control::kCaseGroup})},
      {"disassembling chosen, FullAsm off", none,
       [](WindowModel& m) { ChooseAlgorithm(m, Algorithm::kAsm); },
       Names({Control::kReplAll, Control::kFullAsm})},
      {"disassembling chosen, FullAsm on", [](WindowModel& m) { m.options.FullAsm = true; },
       [](WindowModel& m) { ChooseAlgorithm(m, Algorithm::kAsm); },
       CasesAnd({Control::kReplAll, Control::kFullAsm})},
      {"FullAsm on", [](WindowModel& m) { ChooseAlgorithm(m, Algorithm::kAsm); },
       [](WindowModel& m) { SetFullAsm(m, true); }, Names(kCases)},
      {"masks chosen again",
       [](WindowModel& m) {
         m.options.FullAsm = true;
         ChooseAlgorithm(m, Algorithm::kAsm);
       },
       [](WindowModel& m) { ChooseAlgorithm(m, Algorithm::kMasks); },
       CasesAnd({Control::kReplAll, Control::kFullAsm})},
      // The context method reads no masks: the mask group's controls rest.
      {"context chosen", none, [](WindowModel& m) { ChooseAlgorithm(m, Algorithm::kContext); },
       CasesAnd({Control::kReplAll, Control::kCaseGroup})},
      {"context chosen from disassembling",
       [](WindowModel& m) { ChooseAlgorithm(m, Algorithm::kAsm); },
       [](WindowModel& m) { ChooseAlgorithm(m, Algorithm::kContext); },
       CasesAnd({Control::kFullAsm, Control::kCaseGroup})},
      {"masks chosen after context",
       [](WindowModel& m) { ChooseAlgorithm(m, Algorithm::kContext); },
       [](WindowModel& m) { ChooseAlgorithm(m, Algorithm::kMasks); },
       CasesAnd({Control::kReplAll, Control::kCaseGroup})},
      {"ReplAll off under context keeps the cases",
       [](WindowModel& m) {
         SetReplAll(m, true);
         ChooseAlgorithm(m, Algorithm::kContext);
       },
       [](WindowModel& m) { SetReplAll(m, false); },
       {}},
      // The group "В случаях:" goes with its boxes.
      {"ReSizeScreen off", none, [](WindowModel& m) { SetReSizeScreen(m, false); },
       CasesAnd({Control::kSourceSizeGroup, Control::kDWid, Control::kReplAll,
                 Control::kSourceSizeCaption, Control::kWid, Control::kAlgorithmMasks,
                 Control::kAlgorithmAsm, Control::kAlgorithmContext, Control::kCaseGroup},
                {"sourceSizes"})},
      {"ReSizeScreen off with ReplAll on leaves the cases",
       [](WindowModel& m) { SetReplAll(m, true); },
       [](WindowModel& m) { SetReSizeScreen(m, false); },
       Names({Control::kSourceSizeGroup, Control::kDWid, Control::kReplAll,
              Control::kSourceSizeCaption, Control::kWid, Control::kAlgorithmMasks,
              Control::kAlgorithmAsm, Control::kAlgorithmContext},
             {"sourceSizes"})},
      {"NoAdaptDisp on", none, [](WindowModel& m) { SetNoAdaptDisp(m, true); },
       CasesAnd({Control::kTargetSizeGroup, Control::kSourceSizeGroup, Control::kTargetSizeCaption,
                 Control::kSetFull, Control::kReSizeScreen, Control::kAlgorithmMasks,
                 Control::kAlgorithmAsm, Control::kAlgorithmContext, Control::kReplAll,
                 Control::kCaseGroup, Control::kSourceSizeCaption, Control::kDWid, Control::kWid},
                {"targetSizes", "sourceSizes"})},
      // Off again, every control it disabled is back, the group "В случаях:" included.
      {"NoAdaptDisp off", [](WindowModel& m) { SetNoAdaptDisp(m, true); },
       [](WindowModel& m) { SetNoAdaptDisp(m, false); },
       CasesAnd({Control::kTargetSizeGroup, Control::kSourceSizeGroup, Control::kTargetSizeCaption,
                 Control::kSetFull, Control::kReSizeScreen, Control::kAlgorithmMasks,
                 Control::kAlgorithmAsm, Control::kAlgorithmContext, Control::kReplAll,
                 Control::kCaseGroup, Control::kSourceSizeCaption, Control::kDWid, Control::kWid},
                {"targetSizes", "sourceSizes"})},
      {"NoAdaptDisp off with ReSizeScreen off",
       [](WindowModel& m) {
         SetReSizeScreen(m, false);
         SetNoAdaptDisp(m, true);
       },
       [](WindowModel& m) { SetNoAdaptDisp(m, false); },
       // The source-size group is enabled, then disabled again by rule 4.
       Names({Control::kTargetSizeGroup, Control::kTargetSizeCaption, Control::kSetFull,
              Control::kReSizeScreen},
             {"targetSizes"})},
      {"ImageReSize on", none, [](WindowModel& m) { SetImageReSize(m, true); },
       Names({Control::kImageGroup}, {"images"})},
      {"MANIFEST on", none, [](WindowModel& m) { SetExtManifest(m, true); },
       Names({Control::kExtManifestLines})},
      {"AddFile on", none, [](WindowModel& m) { SetExtAddFile(m, true); },
       Names({Control::kExtUserFile})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelFixture f;
    WindowModel& m = f.model;
    ApplyExtManifestRule(m);
    ApplyExtAddFileRule(m);
    m.open = true;
    SetEnabled(m, true);
    c.setup(m);
    const auto before = Snapshot(m);
    c.click(m);
    EXPECT_EQ(Changed(before, Snapshot(m)), c.changed);
  }
}

TEST(EnableRulesTest, ClosedStateDisablesTheOptionPagesAndLeavesTheAlwaysUsableControls) {
  ModelFixture f;
  WindowModel& m = f.model;
  m.SetEnabled(Control::kNokiaFix, true);
  SetEnabled(m, false);
  for (const Control c :
       {Control::kDisplayPage, Control::kKeyboardPage, Control::kManifestPage,
        Control::kManifestSave, Control::kApiAutoSelect, Control::kNokiaFix, Control::kImageReSize,
        Control::kImageGroup, Control::kPngOptimize, Control::kNoKey, Control::kTouchGroup,
        Control::kReplAll, Control::kSetFull, Control::kCaseKord}) {
    EXPECT_FALSE(m.Enabled(c)) << Name(c);
  }
  for (const bool list : {m.targetSizes.enabled, m.sourceLayouts.enabled, m.keyGrid.enabled,
                          m.touchMaps.enabled, m.images.enabled}) {
    EXPECT_FALSE(list);
  }
  for (const Control c : {Control::kExtManifestLines, Control::kExtUserFile, Control::kMenuOpen}) {
    EXPECT_TRUE(m.Enabled(c)) << Name(c);
  }
  EXPECT_TRUE(m.canvasList.enabled);
}

TEST(EnableRulesTest, OpeningReappliesEveryRuleFromTheOptions) {
  ModelFixture f;
  f.Write("key/t.map", test::CanvasMap("T", "TouchKey", "OnRepeat", "3x4"));
  WindowModel& m = f.model;
  LoadCanvasCatalogue(m);
  SetEnabled(m, false);
  m.options.NoAdaptDisp = true;
  m.options.ImageReSize = false;
  m.options.AddApi = false;
  m.options.NoKey = false;
  m.open = true;
  SetEnabled(m, true);
  EXPECT_TRUE(m.Enabled(Control::kDisplayPage));
  for (const Control c :
       {Control::kTargetSizeGroup, Control::kSetFull, Control::kReSizeScreen, Control::kReplAll,
        Control::kFullAsm, Control::kAlgorithmAsm, Control::kCaseIf, Control::kWid}) {
    EXPECT_FALSE(m.Enabled(c)) << Name(c);
  }
  EXPECT_FALSE(m.targetSizes.enabled);
  EXPECT_TRUE(m.Enabled(Control::kImageReSize));
  EXPECT_FALSE(m.Enabled(Control::kImageGroup));
  EXPECT_FALSE(m.Enabled(Control::kApiAutoSelect));
  EXPECT_TRUE(m.Enabled(Control::kTouchGroup));
  EXPECT_TRUE(m.Enabled(Control::kTouchOnRePres));
  EXPECT_FALSE(m.Enabled(Control::kTouchOnRelas));

  // NoKey comes after the canvas: the touch group stays off.
  SetEnabled(m, false);
  m.options.NoKey = true;
  SetEnabled(m, true);
  EXPECT_FALSE(m.Enabled(Control::kTouchGroup));
  EXPECT_FALSE(m.Enabled(Control::kLayoutGroup));

  // Closed again: canvas changed no longer enables the touch group.
  m.open = false;
  SetEnabled(m, false);
  m.options.NoKey = false;
  ChooseCanvas(m, 0);
  EXPECT_FALSE(m.Enabled(Control::kTouchGroup));
}

TEST(EnableRulesTest, ProfileRulesLeaveAClosedWindowClosed) {
  ModelFixture f;
  WindowModel& m = f.model;
  SetEnabled(m, false);
  m.options.NoAdaptDisp = false;
  m.options.AddApi = true;
  ApplyOptionRules(m);
  EXPECT_FALSE(m.Enabled(Control::kTargetSizeGroup));
  EXPECT_FALSE(m.Enabled(Control::kTouchGroup));
  EXPECT_TRUE(m.apiPackages.enabled);  // the API list is always usable
}

}  // namespace
}  // namespace kov

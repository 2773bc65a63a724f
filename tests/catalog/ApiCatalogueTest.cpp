#include <gtest/gtest.h>

#include "catalog/ApiCatalogue.h"
#include "catalog/CatalogFixture.h"
#include "catalog/KeyLayouts.h"

namespace kov {
namespace {

using test::IndexOf;
using test::ModelFixture;

// Packages "Siemens" and "Nokia UI" with their layouts, "NoMap" naming a missing layout;
// the table: 1 "NoPackage", 2 "Siemens", 3 "Nokia UI", 4 "NoMap".
struct ApiFixture : ModelFixture {
  ApiFixture() {
    Write("API/sie.inf", "[Main]\nName=Siemens\nFile=sie.zip\n[map]\nmap=sie.ini\n");
    Write("API/deeper/nokia.inf", "[Main]\nName=Nokia UI\nFile=nokia.zip\n[map]\nmap=nokia.ini\n");
    Write("API/nomap.inf", "[Main]\nName=NoMap\n[map]\nmap=missing.ini\n");
    Write("map/sie.ini", test::LayoutIni("Siemens", "LeftSoft=-1\n"));
    Write("map/nokia.ini", test::LayoutIni("Nokia", "LeftSoft=-6\n"));
    Write("map/a.ini", test::LayoutIni("A", "LeftSoft=1\n"));
    Write("map/b.ini", test::LayoutIni("B", "LeftSoft=2\n"));
    Write("KOV.ini",
          "[API]\nN=4\nName1=NoPackage\nClass1=x/y\nName2=Siemens\nClass2=com/siemens\n"
          "Name3=Nokia UI\nClass3=com/nokia\nName4=NoMap\nClass4=no/map\n");
    Write("lng/t.lng", "[Strings]\n75=detecting\n76=found %s\n77=not found\n78=same %s\n");
    context.SetLanguageFile("/lng/t.lng");
    LoadKeyLayouts(model);
    LoadApiPackages(model);
    LoadApiTable(model, dir.Path() + "KOV.ini");
  }
  void Use(const std::vector<int>& entries) {
    model.apiUsage.assign(model.apiTable.size(), false);
    for (const int k : entries) model.apiUsage[static_cast<std::size_t>(k - 1)] = true;
  }
  bool Checked(const std::string& package) const {
    return model.apiPackages.Checked(static_cast<std::size_t>(IndexOf(model.apiPackages, package)));
  }
  std::vector<std::string> Log() const { return context.GetLog().Lines(); }
};

TEST(ApiCatalogueTest, PackagesAndTableAreLoaded) {
  ApiFixture f;
  const WindowModel& m = f.model;
  ASSERT_EQ(m.apiPackages.entries.size(), 3u);
  ASSERT_EQ(m.apiPackagePaths.size(), 3u);
  EXPECT_EQ(m.apiPackages.checked, std::vector<bool>(3, false));
  EXPECT_GE(IndexOf(m.apiPackages, "Nokia UI"), 0);
  ASSERT_EQ(m.apiTable.size(), 4u);
  EXPECT_EQ(m.apiTable[1].name, "Siemens");
  EXPECT_EQ(m.apiTable[1].className, "com/siemens");
  EXPECT_EQ(m.apiUsage.size(), 4u);
}

TEST(ApiCatalogueTest, TableGrowsBeyondTwentyEntriesAndSurvivesDamage) {
  struct Case {
    std::string text;
    std::size_t size;
    const char* lastName;
  };
  std::string many = "[API]\nN=25\n";
  for (int k = 1; k <= 25; ++k) {
    many += "Name" + std::to_string(k) + "=n" + std::to_string(k) + "\nClass" + std::to_string(k) +
            "=c\n";
  }
  const Case cases[] = {
      {many, 25, "n25"},
      {"[API]\nN=0\nName1=x\n", 0, ""},
      {"[Other]\nN=3\n", 0, ""},
      {"[API]\nN=3\nName1=only\n", 3, "-"},         // missing pairs read as "-"
      {"[API]\nN=2000000000\nName1=x\n", 20, "-"},  // a damaged count stays bounded
      {"[API]\nN=-4\n", 0, ""},
      {std::string("\x01\xff[API\x00garbage", 14), 0, ""},
  };
  for (const Case& c : cases) {
    ModelFixture f;
    LoadApiTable(f.model, f.Write("KOV.ini", c.text));
    ASSERT_EQ(f.model.apiTable.size(), c.size) << c.text;
    if (c.size > 0) {
      EXPECT_EQ(f.model.apiTable.back().name, c.lastName);
    }
  }
}

TEST(ApiCatalogueTest, AddApiEnablesExactlyTheListAndItsButton) {
  ApiFixture f;
  for (const bool on : {true, false, true}) {
    SetAddApi(f.model, on);
    EXPECT_EQ(f.model.options.AddApi, on);
    EXPECT_EQ(f.model.apiPackages.enabled, on);
    EXPECT_EQ(f.model.Enabled(Control::kApiAutoSelect), on);
  }
}

TEST(ApiCatalogueTest, AfterOpenActsOnTheFirstUsedApiThatHasAPackage) {
  struct Case {
    const char* name;
    std::vector<int> used;
    bool autoKey, autoApi;
    const char* target;
    std::vector<std::string> log;
    std::vector<std::string> checked;
    const char* source;  // the source list's shown text afterwards
    bool noKey;
  };
  const Case cases[] = {
      {"two used APIs: only the lower entry counts",
       {2, 3},
       true,
       true,
       "A",
       {"detecting", "found Siemens"},
       {"Siemens"},
       "Siemens",
       false},
      {"the target already has the package's keys",
       {3},
       true,
       false,
       "Nokia",
       {"detecting", "same Nokia"},
       {},
       "B",
       true},
      {"no used API has a package",
       {1},
       true,
       true,
       "A",
       {"detecting", "not found"},
       {},
       "B",
       false},
      {"the package's layout is missing",
       {4},
       true,
       true,
       "A",
       {"detecting", "not found"},
       {"NoMap"},
       "B",
       false},
      {"without AutoKey nothing is logged", {1, 3}, false, true, "A", {}, {"Nokia UI"}, "B", false},
      {"AutoKey alone ticks nothing",
       {3},
       true,
       false,
       "A",
       {"detecting", "found Nokia"},
       {},
       "Nokia",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ApiFixture f;
    WindowModel& m = f.model;
    ChooseTargetLayout(m, IndexOf(m.targetLayouts, c.target));
    ChooseSourceLayout(m, IndexOf(m.sourceLayouts, "B"));
    m.options.NoKey = !c.noKey;
    m.options.AutoKey = c.autoKey;
    m.options.AutoAPI = c.autoApi;
    f.Use(c.used);
    AutoSelect(m, AutoSelectMode::kAfterOpen);
    EXPECT_EQ(f.Log(), c.log);
    for (const std::string& package : m.apiPackages.entries) {
      const bool expected =
          std::find(c.checked.begin(), c.checked.end(), package) != c.checked.end();
      EXPECT_EQ(f.Checked(package), expected) << package;
    }
    EXPECT_EQ(m.options.AddApi, !c.checked.empty());
    EXPECT_EQ(m.apiPackages.enabled, !c.checked.empty());
    EXPECT_EQ(m.sourceLayouts.Shown(), c.source);
    if (c.log.size() == 2 && c.log[1] != "not found") {
      EXPECT_EQ(m.options.NoKey, c.noKey);
    }
  }
}

TEST(ApiCatalogueTest, DetectedSourceLayoutFillsTheSourceColumnAndEnablesTheKeys) {
  ApiFixture f;
  WindowModel& m = f.model;
  ChooseTargetLayout(m, IndexOf(m.targetLayouts, "A"));
  SetNoKey(m, true);
  m.options.AutoKey = true;
  f.Use({2});
  AutoSelect(m, AutoSelectMode::kAfterOpen);
  EXPECT_FALSE(m.options.NoKey);
  EXPECT_TRUE(m.Enabled(Control::kLayoutGroup));
  EXPECT_EQ(m.keyGrid.Cell(1, 1), "-1 [LeftSoft]");
}

TEST(ApiCatalogueTest, AModelListedTwiceIsSelectedTwiceAndTheLaterStays) {
  ApiFixture f;
  WindowModel& m = f.model;
  ChooseTargetLayout(m, IndexOf(m.targetLayouts, "A"));
  m.sourceLayouts.entries = {"Siemens", "B", "Siemens"};
  m.options.AutoKey = true;
  f.Use({2});
  AutoSelect(m, AutoSelectMode::kAfterOpen);
  EXPECT_EQ(f.Log(), (std::vector<std::string>{"detecting", "found Siemens", "found Siemens"}));
  EXPECT_EQ(m.sourceLayouts.selected, 2);
}

TEST(ApiCatalogueTest, UserModeTicksThePackageWhateverTheSwitchesAndLogsNothing) {
  ApiFixture f;
  WindowModel& m = f.model;
  m.options.AutoKey = true;
  m.options.AutoAPI = false;
  f.Use({1, 3, 2});
  const std::string sourceBefore = m.sourceLayouts.Shown();
  AutoSelect(m, AutoSelectMode::kUser);
  EXPECT_TRUE(f.Log().empty());
  EXPECT_TRUE(f.Checked("Siemens"));  // entry 2 comes before entry 3 in the table
  EXPECT_FALSE(f.Checked("Nokia UI"));
  EXPECT_TRUE(m.options.AddApi);
  EXPECT_TRUE(m.Enabled(Control::kApiAutoSelect));
  EXPECT_EQ(m.sourceLayouts.Shown(), sourceBefore);  // user mode leaves the keys alone
  // Check marks are only ever added.
  CheckApiPackage(m, IndexOf(m.apiPackages, "Nokia UI"), true);
  AutoSelect(m, AutoSelectMode::kUser);
  EXPECT_TRUE(f.Checked("Nokia UI"));
  EXPECT_TRUE(f.Checked("Siemens"));
}

}  // namespace
}  // namespace kov

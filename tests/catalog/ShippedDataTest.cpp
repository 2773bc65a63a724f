// The catalogue operations on the data folders the build assembles in the program folder.
// Nothing here writes into that folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "catalog/ApiCatalogue.h"
#include "catalog/Canvases.h"
#include "catalog/EnableRules.h"
#include "catalog/KeyLayouts.h"
#include "model/ScreenSizeText.h"
#include "platform/Files.h"
#include "platform/Ini.h"
#include "support/TestSupport.h"

namespace kov {
namespace {

bool FolderHas(const std::string& folder, std::string_view mask) {
  std::vector<std::string> files;
  ListFiles(test::ProgramDir() + folder, mask, files, true, false, 1);
  return !files.empty();
}

class ShippedDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [folder, mask] : {std::pair{"map/", "*.ini"},
                                       {"key/", "*.map"},
                                       {"touchmap/", "*.ini"},
                                       {"API/", "*.inf"}}) {
      ASSERT_TRUE(FolderHas(folder, mask))
          << "the program folder " << test::ProgramDir() << folder << " holds no " << mask
          << " (build the kov_data target first)";
    }
    LoadKeyLayouts(model_);
    FillKeyNames(model_);
    LoadApiPackages(model_);
    LoadApiTable(model_, test::ProgramDir() + "KOV.ini");
    model_.open = true;
    LoadCanvasCatalogue(model_);
    SetEnabled(model_, true);
  }

  static bool IsCode(const std::string& code) {
    return code.size() == 4 && code.find_first_not_of("0123456789ABCDEF") == std::string::npos;
  }

  NullProgress progress_;
  test::RecordingNotifier notifier_;
  Context context_{test::ProgramDir(), progress_, notifier_};
  WindowModel model_{context_};
};

TEST_F(ShippedDataTest, EveryLayoutPairGivesFourDigitCodesAndNeverTheSameModelTwice) {
  WindowModel& m = model_;
  ASSERT_GE(m.layouts.size(), 3u);
  for (int target = 0; target < static_cast<int>(m.targetLayouts.entries.size()); ++target) {
    ChooseTargetLayout(m, target);
    SCOPED_TRACE(m.targetLayouts.Shown());
    for (const std::string& source : m.sourceLayouts.entries) {
      EXPECT_NE(source, m.targetLayouts.Shown());
    }
    ChooseSourceLayout(m, target % static_cast<int>(m.sourceLayouts.entries.size()));
    for (const std::vector<std::string>& codes : {SourceCodes(m), TargetCodes(m)}) {
      for (const std::string& code : codes) EXPECT_TRUE(IsCode(code)) << code;
    }
    ASSERT_FALSE(m.targetPicks.empty());
    EXPECT_EQ(m.targetPicks.back(), "0 [null]");
  }
}

// A layout nobody can source is left out: each file says where its codes come from.
TEST_F(ShippedDataTest, EveryLayoutCitesItsPublicSource) {
  std::vector<std::string> layouts;
  ListFiles(test::ProgramDir() + "map/", "*.ini", layouts, true, false, 1);
  for (const std::string& path : layouts) {
    const std::string text = ReadFileBytes(path);
    const std::size_t source = text.find("\n; Source: ");
    EXPECT_TRUE(text.starts_with("; Key layout: ") && source != std::string::npos &&
                text.find_first_of("\r\n", source + 12) - (source + 12) > 20)
        << path;
  }
}

TEST_F(ShippedDataTest, EveryCanvasShowsItsPictureAndTouchCanvasesTheirMaps) {
  WindowModel& m = model_;
  ASSERT_FALSE(m.canvasList.entries.empty());
  ChooseSourceLayout(m, 0);
  for (int i = 0; i < static_cast<int>(m.canvasList.entries.size()); ++i) {
    ChooseCanvas(m, i);  // a picture that cannot be decoded throws here
    SCOPED_TRACE(m.canvasList.Shown());
    EXPECT_FALSE(m.canvasInfo.picture.Empty());
    EXPECT_NE(m.canvases[static_cast<std::size_t>(i)].fName, "");
    EXPECT_TRUE(
        FileExists(test::ProgramDir() + "key/" + m.canvases[static_cast<std::size_t>(i)].fName));
    if (!CanvasHasTouchKeys(m)) {
      EXPECT_FALSE(m.Enabled(Control::kTouchGroup));
      continue;
    }
    EXPECT_TRUE(m.Enabled(Control::kTouchGroup));
    EXPECT_FALSE(m.touchMaps.entries.empty());
    EXPECT_EQ(m.touchDir, m.touchGrid.rows == 5 ? "/touchmap/3x5/" : "/touchmap/3x4/");
    const std::vector<std::string> codes = TouchCodes(m);
    EXPECT_EQ(codes.size(), m.touchGrid.rows == 5 ? 15u : 12u);
    for (const std::string& code : codes) EXPECT_TRUE(IsCode(code)) << code;
  }
}

TEST_F(ShippedDataTest, ApiPackagesMatchTheirTableEntriesAndLayouts) {
  WindowModel& m = model_;
  ASSERT_FALSE(m.apiTable.empty());
  for (std::size_t j = 0; j < m.apiPackages.entries.size(); ++j) {
    SCOPED_TRACE(m.apiPackages.entries[j]);
    std::size_t entry = 0;
    while (entry < m.apiTable.size() && m.apiTable[entry].name != m.apiPackages.entries[j]) ++entry;
    ASSERT_LT(entry, m.apiTable.size()) << "no [API] entry names the package";
    m.apiUsage.assign(m.apiTable.size(), false);
    m.apiUsage[entry] = true;
    m.options.AutoKey = true;
    m.options.AutoAPI = true;
    context_.GetLog().Clear();
    AutoSelect(m, AutoSelectMode::kAfterOpen);
    EXPECT_TRUE(m.apiPackages.Checked(j));
    // The package's layout is found, as the target (78) or in the source list (76).
    ASSERT_EQ(context_.GetLog().Lines().size(), 2u);
    EXPECT_NE(context_.GetLog().Lines()[1], context_.Text(77, "Strings"));
  }
}

// Both size lists show these entries; Options.ini selects them by index, so the first ones
// keep their places.
TEST_F(ShippedDataTest, ScreenListKeepsItsOrderAndOffersTheCommonSizesOnce) {
  const IniFile kov = IniFile::Load(test::ProgramDir() + "KOV.ini");
  const int count = kov.ReadInt("Screen", "n", 0);
  EXPECT_EQ(kov.Keys("Screen").size(), static_cast<std::size_t>(count) + 1);  // n, 1..n
  std::vector<std::string> sizes;
  for (int j = 1; j <= count; ++j) {
    const std::string text = kov.ReadString("Screen", std::to_string(j), "");
    const std::optional<ScreenSize> size = ParseScreenSize(text);
    ASSERT_TRUE(size) << j << "=" << text;
    EXPECT_EQ(ScreenSizeText(*size), text);  // as a profile's added size would be written
    EXPECT_EQ(std::count(sizes.begin(), sizes.end(), text), 0) << text;
    sizes.push_back(text);
  }
  const std::vector<std::string> earlier = {"176x220", "176x208", "132x176", "128x160", "128x128",
                                            "240x320", "208x208", "128x147", "128x116", "176x204",
                                            "240x300", "240x400", "320x240", "352x416"};
  ASSERT_GE(sizes.size(), earlier.size());
  EXPECT_TRUE(std::equal(earlier.begin(), earlier.end(), sizes.begin()));
  for (const char* common : {"96x65", "101x64", "101x80", "120x160", "128x96", "128x128", "128x160",
                             "132x176", "176x204", "176x208", "176x220", "208x208", "240x260",
                             "240x320", "320x240", "352x416", "360x640", "480x800"}) {
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), common), sizes.end()) << common;
  }
}

}  // namespace
}  // namespace kov

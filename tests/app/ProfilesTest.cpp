#include <gtest/gtest.h>

#include "app/Profiles.h"
#include "app/Settings.h"
#include "catalog/Canvases.h"
#include "catalog/CatalogFixture.h"
#include "catalog/KeyLayouts.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Ini.h"

namespace kov {
namespace {

using test::IndexOf;

// Four layouts, a touch canvas "Touch" (3x4) and a plain "Канва", four screen sizes, one
// touch map, catalogues loaded as the console batch loads them.
struct ProfileFixture : test::ModelFixture {
  ProfileFixture() {
    test::WriteFourLayouts(*this);
    Write("key/touch.map", test::CanvasMap("Touch", "TouchKey", "OnRepeat", "3x4"));
    Write("key/cyr.map", "[Main]\nName=Канва\n");
    Write("touchmap/3x4/a.ini", test::TouchMapIni("A", 4, std::vector<int>(12, 0)));
    Write("touchmap/3x4/b.ini", test::TouchMapIni("B", 4, std::vector<int>(12, 1)));
    Write("KOV.ini", "[Screen]\nn=4\n1=176x220\n2=132x176\n3=240x320\n4=128x128\n");
    LoadCatalogues(model, false);
  }
};

// Every field of the profile table set away from its default.
void SetEveryProfileField(WindowModel& m) {
  AdaptOptions& o = m.options;
  ChooseCanvas(m, IndexOf(m.canvasList, "Touch"));  // lists the two touch maps
  o.JAD = true;
  o.BAK = false;
  o.music = true;
  o.AddApi = true;
  o.AutoAPI = true;
  m.canvasList.SelectIndex(IndexOf(m.canvasList, "Канва"));
  o.SetFull = false;
  m.sourceSizes.SelectIndex(IndexOf(m.sourceSizes, "240x320"));
  m.targetSizes.SelectIndex(IndexOf(m.targetSizes, "128x128"));
  o.ImageReSize = true;
  o.ReSizeScreen = false;
  o.PNGOptimize = true;
  o.dWid = true;
  o.Wid = "25";
  o.NoAdaptDisp = true;
  o.NoKey = true;
  ChooseTargetLayout(m, IndexOf(m.targetLayouts, "Gamma"));
  m.sourceLayouts.SelectIndex(IndexOf(m.sourceLayouts, "Delta"));
  o.OnRePres = false;
  o.OnRelas = false;
  o.AutoKey = true;
  m.touchMaps.SelectIndex(1);
  o.AutoNokiaFIX = false;
  o.FullAsm = false;
  o.Asm = true;
  o.Context = true;
}

TEST(ProfilesTest, SavedProfileRestoresEveryFieldAndLeavesTheRestAlone) {
  ProfileFixture saving;
  SetEveryProfileField(saving.model);
  const std::string path = saving.dir.Path() + "profile/p.jap";
  CreateFolders(saving.dir.Path() + "profile");
  SaveProfile(saving.model, path);
  EXPECT_EQ(saving.notifier.results, std::vector<std::string>{"80"});
  const IniFile file = IniFile::Load(path);
  EXPECT_EQ(file.Sections(), (std::vector<std::string>{"General", "Displey", "Key", "Mode"}));
  EXPECT_EQ(file.Keys("Key"),
            (std::vector<std::string>{"NoAdaptKey", "FromKey", "ToKey", "OnRePres", "OnRelas",
                                      "AutoKey", "TouchMap"}));
  EXPECT_EQ(file.ReadString("General", "CreateJAD", ""), "1");
  EXPECT_EQ(file.ReadString("Key", "TouchMap", ""), "1");

  ProfileFixture loading;
  WindowModel& m = loading.model;
  ChooseCanvas(m, IndexOf(m.canvasList, "Touch"));
  // Fields a profile does not carry, set to values that must survive the load.
  m.options.ReplAll = true;
  m.options.If = false;
  m.options.Kord = false;
  m.options.ExtOption.AddFile = true;
  m.options.ExtOption.FText = {"kept"};
  m.options.AddFileOverwrite = true;
  EXPECT_TRUE(LoadProfile(m, path));

  const AdaptOptions expected = saving.model.options;
  const AdaptOptions& o = m.options;
  const std::pair<const char*, std::pair<bool, bool>> flags[] = {
      {"JAD", {o.JAD, expected.JAD}},
      {"BAK", {o.BAK, expected.BAK}},
      {"music", {o.music, expected.music}},
      {"AddApi", {o.AddApi, expected.AddApi}},
      {"AutoAPI", {o.AutoAPI, expected.AutoAPI}},
      {"SetFull", {o.SetFull, expected.SetFull}},
      {"ImageReSize", {o.ImageReSize, expected.ImageReSize}},
      {"ReSizeScreen", {o.ReSizeScreen, expected.ReSizeScreen}},
      {"PNGOptimize", {o.PNGOptimize, expected.PNGOptimize}},
      {"dWid", {o.dWid, expected.dWid}},
      {"NoAdaptDisp", {o.NoAdaptDisp, expected.NoAdaptDisp}},
      {"NoKey", {o.NoKey, expected.NoKey}},
      {"OnRePres", {o.OnRePres, expected.OnRePres}},
      {"OnRelas", {o.OnRelas, expected.OnRelas}},
      {"AutoKey", {o.AutoKey, expected.AutoKey}},
      {"AutoNokiaFIX", {o.AutoNokiaFIX, expected.AutoNokiaFIX}},
      {"FullAsm", {o.FullAsm, expected.FullAsm}},
      {"Asm", {o.Asm, expected.Asm}},
      {"Context", {o.Context, expected.Context}},
      // Not carried: the loaded model keeps its own values.
      {"ReplAll", {o.ReplAll, true}},
      {"if", {o.If, false}},
      {"Kord", {o.Kord, false}},
      {"AddFile", {o.ExtOption.AddFile, true}},
      {"AddFileOverwrite", {o.AddFileOverwrite, true}},
  };
  for (const auto& [name, values] : flags) EXPECT_EQ(values.first, values.second) << name;
  EXPECT_EQ(o.Wid, "25");
  EXPECT_EQ(o.ExtOption.FText, std::vector<std::string>{"kept"});
  EXPECT_EQ(m.canvasList.Shown(), "Канва");
  EXPECT_EQ(m.sourceSizes.Shown(), "240x320");
  EXPECT_EQ(m.targetSizes.Shown(), "128x128");
  EXPECT_EQ(m.targetLayouts.Shown(), "Gamma");
  EXPECT_EQ(m.sourceLayouts.Shown(), "Delta");
  EXPECT_EQ(m.touchMaps.selected, 1);
  EXPECT_EQ(m.keyGrid.Cell(1, 2), "301 [LeftSoft]");  // the target handler ran
  EXPECT_EQ(m.keyGrid.Cell(1, 1), "");                // the source handler did not
}

// The run reads the touch grid: after a load it holds the map the list selects.
TEST(ProfilesTest, LoadedTouchMapFillsTheTouchGrid) {
  ProfileFixture f;
  WindowModel& m = f.model;
  ChooseSourceLayout(m, IndexOf(m.sourceLayouts, "Delta"));
  ChooseCanvas(m, IndexOf(m.canvasList, "Touch"));
  ASSERT_EQ(m.touchMaps.selected, 0);
  ASSERT_GE(m.sourcePicks.size(), 2u);
  ASSERT_EQ(m.touchGrid.Cell(0, 0), m.sourcePicks[0]);
  const std::string path = f.Write("p.jap",
                                   "[General]\nCanvasName=Touch\n[Key]\nFromKey=Gamma\n"
                                   "ToKey=Delta\nTouchMap=1\n");
  EXPECT_TRUE(LoadProfile(m, path));
  EXPECT_EQ(m.touchMaps.selected, 1);
  EXPECT_EQ(m.touchGrid.Cell(0, 0), m.sourcePicks[1]);
  EXPECT_EQ(m.touchGrid.Cell(3, 2), m.sourcePicks[1]);
}

TEST(ProfilesTest, MissingKeysGiveTheTableDefaultsAndUnknownTextsKeepTheSelection) {
  ProfileFixture f;
  WindowModel& m = f.model;
  SetEveryProfileField(m);
  const std::string path = f.Write("profile/sparse.jap",
                                   "[Displey]\nFromSize= 132x176 \n"
                                   "[Key]\nToKey=Nobody\n");
  LoadProfile(m, path);
  const AdaptOptions& o = m.options;
  EXPECT_FALSE(o.JAD);
  EXPECT_TRUE(o.BAK);
  EXPECT_FALSE(o.AddApi);
  EXPECT_TRUE(o.SetFull);
  EXPECT_TRUE(o.ReSizeScreen);
  EXPECT_EQ(o.Wid, "10");
  EXPECT_FALSE(o.NoKey);
  EXPECT_TRUE(o.OnRePres);
  EXPECT_TRUE(o.AutoNokiaFIX);
  EXPECT_TRUE(o.FullAsm);
  EXPECT_FALSE(o.Asm);
  EXPECT_FALSE(o.Context);  // a profile that does not name it keeps the described methods
  EXPECT_EQ(m.touchMaps.selected, 0);
  // "Canvas Clasic" and "Error" name nothing here; a missing ToSize is "176x220"; the INI
  // value " 132x176 " is read trimmed and so matches.
  EXPECT_EQ(m.canvasList.Shown(), "Канва");
  EXPECT_EQ(m.targetLayouts.Shown(), "Gamma");
  EXPECT_EQ(m.sourceLayouts.Shown(), "Delta");
  EXPECT_EQ(m.sourceSizes.Shown(), "176x220");
  EXPECT_EQ(m.targetSizes.Shown(), "132x176");
}

TEST(ProfilesTest, DamagedProfilesLoadAsDefaults) {
  std::string garbage;
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 53 + 3) % 256);
  const std::pair<const char*, std::string> cases[] = {
      {"missing file", ""},
      {"binary garbage", garbage},
      {"huge values", "[Key]\nTouchMap=999999999999\n[General]\nCreateJAD=99999999999999999999\n"},
      {"Windows-1251 names", "[General]\nCanvasName=\xca\xe0\xed\xe2\xe0\n"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    ProfileFixture f;
    WindowModel& m = f.model;
    const std::string path = std::string(name) == "missing file" ? f.dir.Path() + "profile/none.jap"
                                                                 : f.Write("profile/bad.jap", text);
    m.options.JAD = true;
    EXPECT_TRUE(LoadProfile(m, path));
    EXPECT_FALSE(m.options.JAD);
    EXPECT_TRUE(m.options.BAK);
    EXPECT_LE(m.touchMaps.selected, 0);
  }
  ProfileFixture f;
  LoadProfile(f.model, f.Write("profile/cyr.jap", "[General]\nCanvasName=\xca\xe0\xed\xe2\xe0\n"));
  EXPECT_EQ(f.model.canvasList.Shown(), "Канва");
}

// A profile may name any screen: a size the list lacks is added for the run, once, and
// KOV.ini stays as it is.
TEST(ProfilesTest, SizeTheListLacksIsAddedForTheRunAndSelected) {
  struct Case {
    const char* toSize;
    const char* fromSize;
    const char* source;       ///< the source entry selected afterwards
    const char* target;       ///< the target entry selected afterwards
    const char* sourceAdded;  ///< the entry appended to the source list, if any
    const char* targetAdded;
  };
  const Case cases[] = {
      {"101x80", "240x320", "101x80", "240x320", "101x80", nullptr},
      {"128x128", "360x640", "128x128", "360x640", nullptr, "360x640"},
      {"1024 x 0768", "96x65", "1024x768", "96x65", "1024x768", "96x65"},  // as a list writes it
      {"0132x176", "176x220", "132x176", "176x220", nullptr, nullptr},     // listed already
  };
  const std::vector<std::string> listed = {"176x220", "132x176", "240x320", "128x128"};
  const auto listedAnd = [&](const char* added) {
    std::vector<std::string> entries = listed;
    if (added != nullptr) entries.push_back(added);
    return entries;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.toSize) + " " + c.fromSize);
    ProfileFixture f;
    WindowModel& m = f.model;
    const std::string kovIni = ReadFileBytes(f.dir.Path() + "KOV.ini");
    const std::string path = f.Write("profile/p.jap", std::string("[Displey]\nToSize=") + c.toSize +
                                                          "\nFromSize=" + c.fromSize + "\n");
    // Twice, as the console batch loads a profile.
    for (int load = 0; load < 2; ++load) {
      EXPECT_TRUE(LoadProfile(m, path));
      EXPECT_EQ(m.sourceSizes.Shown(), c.source);
      EXPECT_EQ(m.targetSizes.Shown(), c.target);
      EXPECT_EQ(m.sourceSizes.entries, listedAnd(c.sourceAdded));
      EXPECT_EQ(m.targetSizes.entries, listedAnd(c.targetAdded));
    }
    EXPECT_EQ(ReadFileBytes(f.dir.Path() + "KOV.ini"), kovIni);
  }
}

// A size value that is no screen size stops the load before anything changes, from the menu
// too, and the error names the profile, the key and the value.
TEST(ProfilesTest, SizeThatIsNoScreenSizeIsRefusedBeforeAnythingChanges) {
  const char* const values[] = {"1x",   "x220",      "240X320", "",
                                "0x10", "176x220x1", "4097x10", "176 220"};
  for (const char* key : {"ToSize", "FromSize"}) {
    for (const char* value : values) {
      SCOPED_TRACE(std::string(key) + "=" + value);
      ProfileFixture f;
      WindowModel& m = f.model;
      m.options.JAD = true;
      m.canvasList.SelectIndex(IndexOf(m.canvasList, "Канва"));
      m.sourceSizes.SelectIndex(2);
      const ListControl sourceBefore = m.sourceSizes;
      const ListControl targetBefore = m.targetSizes;
      const int canvasBefore = m.canvasList.selected;
      // The other size is a good one: the bad value alone stops the load.
      const std::string other = std::string(key) == "ToSize" ? "FromSize" : "ToSize";
      const std::string path =
          f.Write("profile/Bad.jap", "[General]\nCreateJAD=0\nCanvasName=Touch\n[Displey]\n" +
                                         other + "=132x176\n" + key + "=" + value + "\n");
      const std::string message = std::string("Profile \"Bad.jap\": [Displey] ") + key + "=" +
                                  value + " is not a screen size (width x height)";
      for (const bool fromMenu : {false, true}) {
        try {
          fromMenu ? LoadProfileFromMenu(m, path) : LoadProfile(m, path);
          ADD_FAILURE() << "loaded";
        } catch (const KovError& error) {
          EXPECT_EQ(error.what(), message);
        }
        EXPECT_TRUE(m.options.JAD);
        EXPECT_EQ(m.canvasList.selected, canvasBefore);
        EXPECT_EQ(m.sourceSizes.entries, sourceBefore.entries);
        EXPECT_EQ(m.sourceSizes.selected, sourceBefore.selected);
        EXPECT_EQ(m.targetSizes.entries, targetBefore.entries);
        EXPECT_EQ(m.targetSizes.selected, targetBefore.selected);
        EXPECT_TRUE(f.notifier.results.empty());
      }
    }
  }
}

TEST(ProfilesTest, MenuLoadNeedsAnExistingFile) {
  ProfileFixture f;
  EXPECT_FALSE(LoadProfileFromMenu(f.model, f.dir.Path() + "nothing.jap"));
  EXPECT_TRUE(f.notifier.results.empty());
  f.model.options.JAD = true;
  EXPECT_TRUE(LoadProfileFromMenu(f.model, f.Write("x.jap", "[General]\nCreateBAK=0\n")));
  EXPECT_FALSE(f.model.options.JAD);
  EXPECT_EQ(f.notifier.results, std::vector<std::string>{"81"});
}

TEST(ProfilesTest, CreateProfileEntersEditingWithEveryOptionPageEnabled) {
  ProfileFixture f;
  f.Write("profile/One.jap", "");
  f.Write("profile/sub/Two.jap", "");
  f.Write("profile/Three.ini", "");
  WindowModel& m = f.model;
  ChooseCanvas(m, IndexOf(m.canvasList, "Touch"));
  CreateProfile(m);
  std::vector<std::string> names = m.profileNames.entries;
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"One", "Two"}));
  EXPECT_TRUE(m.profileEditMode);
  EXPECT_TRUE(m.profilePageShown);
  EXPECT_FALSE(m.generalPageShown);
  EXPECT_FALSE(m.manifestPageShown);
  EXPECT_TRUE(m.Enabled(Control::kDisplayPage));
  EXPECT_TRUE(m.Enabled(Control::kKeyboardPage));
  EXPECT_TRUE(m.Enabled(Control::kTouchGroup));  // editable without an open JAR
  for (const Control c : {Control::kMenuAutoSave, Control::kMenuDragAdapt, Control::kMenuOpen,
                          Control::kMenuRestore, Control::kMenuAdapt, Control::kProfileSave}) {
    EXPECT_FALSE(m.Enabled(c));
  }
}

TEST(ProfilesTest, NameFieldRefusesPathCharacters) {
  ProfileFixture f;
  WindowModel& m = f.model;
  CreateProfile(m);
  for (const char* refused : {"/", "\\", ":", "?", "*", "\"", "<", ">", "|"}) {
    EXPECT_FALSE(TypeProfileName(m, refused)) << refused;
  }
  EXPECT_EQ(m.profileName, "");
  EXPECT_FALSE(m.Enabled(Control::kProfileSave));
  for (const char* accepted : {"N", "o", "k", " ", "я", ".", "-"}) {
    EXPECT_TRUE(TypeProfileName(m, accepted)) << accepted;
  }
  EXPECT_EQ(m.profileName, "Nok я.-");
  EXPECT_TRUE(m.Enabled(Control::kProfileSave));
  SetProfileName(m, "");
  EXPECT_FALSE(m.Enabled(Control::kProfileSave));
}

TEST(ProfilesTest, SaveButtonsWriteAndRefillTheNameList) {
  ProfileFixture f;
  f.Write("profile/sub/Old.jap", "[General]\nCreateJAD=1\n");
  WindowModel& m = f.model;
  CreateProfile(m);
  SetProfileName(m, "Old");  // chosen from the list: saved into the profile folder itself
  SaveNamedProfile(m);
  EXPECT_TRUE(FileExists(f.dir.Path() + "profile/Old.jap"));
  EXPECT_EQ(IniFile::Load(f.dir.Path() + "profile/sub/Old.jap").Keys("General").size(), 1u);
  EXPECT_EQ(m.profileNames.entries.size(), 2u);
  EXPECT_EQ(m.profileName, "");
  EXPECT_FALSE(m.Enabled(Control::kProfileSave));

  SaveProfileAs(m, f.dir.Path() + "profile/NoExtension");
  EXPECT_TRUE(FileExists(f.dir.Path() + "profile/NoExtension"));
  EXPECT_EQ(m.profileNames.entries.size(), 2u);
  SaveProfileAs(m, f.dir.Path() + "profile/New.jap");
  EXPECT_GE(IndexOf(m.profileNames, "New"), 0);

  m.profileName = "../escape";  // pasted, not typed
  EXPECT_THROW(SaveNamedProfile(m), KovError);
  EXPECT_FALSE(FileExists(f.dir.Path() + "escape.jap"));
}

TEST(ProfilesTest, SelectionsWithNothingChosenAreSavedEmptyAndMinusOne) {
  ProfileFixture f;
  WindowModel& m = f.model;
  m.canvasList.selected = -1;
  m.targetSizes.selected = -1;
  m.touchMaps.selected = -1;
  const std::string path = f.dir.Path() + "p.jap";
  SaveProfile(m, path);
  const IniFile file = IniFile::Load(path);
  EXPECT_EQ(file.Get("General", "CanvasName").value_or("<missing>"), "");
  EXPECT_EQ(file.Get("Displey", "FromSize").value_or("<missing>"), "");
  EXPECT_EQ(file.ReadString("Key", "TouchMap", ""), "-1");
}

TEST(ProfilesTest, ShippedProfilesNameEntriesOfTheShippedCatalogues) {
  std::vector<std::string> profiles;
  ListFiles(test::ProgramDir() + "profile/", "*.jap", profiles, true, false, 1);
  std::vector<std::string> layouts;
  ListFiles(test::ProgramDir() + "map/", "*.ini", layouts, true, false, 1);
  ASSERT_FALSE(profiles.empty() || layouts.empty())
      << "the program folder " << test::ProgramDir()
      << " holds no profiles or layouts (build the kov_data target first)";
  NullProgress progress;
  test::RecordingNotifier notifier;
  Context context(test::ProgramDir(), progress, notifier);
  for (const std::string& path : profiles) {
    SCOPED_TRACE(path);
    WindowModel m(context);
    LoadCatalogues(m, false);
    // As the console batch applies a profile.
    LoadProfile(m, path);
    SourceLayoutChanged(m);
    CanvasChanged(m);
    LoadProfile(m, path);
    const IniFile profile = IniFile::Load(path);
    EXPECT_EQ(m.canvasList.Shown(), profile.ReadString("General", "CanvasName", ""));
    EXPECT_EQ(m.targetLayouts.Shown(), profile.ReadString("Key", "FromKey", ""));
    EXPECT_EQ(m.sourceLayouts.Shown(), profile.ReadString("Key", "ToKey", ""));
    EXPECT_EQ(m.targetSizes.Shown(), profile.ReadString("Displey", "FromSize", ""));
    EXPECT_EQ(m.sourceSizes.Shown(), profile.ReadString("Displey", "ToSize", ""));
    EXPECT_EQ(m.touchMaps.selected, profile.ReadInt("Key", "TouchMap", 0));
    EXPECT_TRUE(m.options.Context);  // the shipped profiles scale by context
  }
}

}  // namespace
}  // namespace kov

#include <gtest/gtest.h>

#include "app/Profiles.h"
#include "app/Settings.h"
#include "catalog/CatalogFixture.h"
#include "catalog/EnableRules.h"
#include "classfile/NumConvert.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Ini.h"

namespace kov {
namespace {

using test::IndexOf;

// A program folder with four layouts, one canvas without touch keys, three screen sizes
// and shell settings that differ from the initial ones.
struct SettingsFixture : test::ModelFixture {
  SettingsFixture() {
    test::WriteFourLayouts(*this);
    Write("key/plain.map", test::CanvasMap("Plain", "LeftSoft", "setFullScreen", "3x4"));
    Write("KOV.ini",
          "[Options]\nLanguageFile=/lng/x.lng\n[ShellExt]\nTypeMenu=0\nPref=[P]\n"
          "[Screen]\nn=3\n1=176x220\n2=132x176\n3=240x320\n[API]\nN=1\nName1=A\nClass1=a/b\n");
  }
  IniFile Options() const { return IniFile::Load(dir.Path() + "Options.ini"); }
};

// Every key FormDestroy writes, with the value a fresh start gives it.
const std::pair<const char*, const char*> kFreshValues[] = {
    {"FromKey", "0"},      {"ToKey", "1"},       {"Canvas", "0"},      {"FromSize", "1"},
    {"ToSize", "1"},       {"JAD", "0"},         {"BAK", "1"},         {"music", "0"},
    {"NoKey", "0"},        {"AddApi", "0"},      {"SetFull", "1"},     {"ReSizeScreen", "1"},
    {"ImageReSize", "0"},  {"dWid", "0"},        {"ReplAll", "0"},     {"if", "1"},
    {"Asing", "1"},        {"Return", "1"},      {"Param", "1"},       {"Kord", "1"},
    {"OnRePres", "1"},     {"OnRelas", "1"},     {"Wid", "10"},        {"FullAsm", "1"},
    {"Asm", "0"},          {"PNGOptimize", "0"}, {"AutoKey", "0"},     {"AutoAPI", "0"},
    {"AutoNokiaFIX", "1"}, {"TouchMap", "0"},    {"NoAdaptDisp", "0"}, {"DragAdapt", "0"},
    {"Context", "0"},
};
const std::pair<const char*, const char*> kFreshExtValues[] = {
    {"AddFile", "0"},
    {"MANIFEST", "0"},
    {"MRepl", "1"},
    {"FName", "Adapted.txt"},
    {"FText", "This game adapted by KOV 1.1 Pravel Edition"},
    {"Param", "Adapted-By=KOV/PV"},
};

TEST(SettingsTest, FreshStartHasTheDefaultsAndClosingWritesEveryKey) {
  SettingsFixture f;
  WindowModel& m = f.model;
  FormCreate(m, {});
  const AdaptOptions& o = m.options;
  EXPECT_TRUE(o.FullAsm);
  EXPECT_TRUE(o.AutoNokiaFIX);
  EXPECT_TRUE(o.ExtOption.MRepl);
  EXPECT_EQ(o.ExtOption.FText,
            std::vector<std::string>{"This game adapted by KOV 1.1 Pravel Edition"});
  EXPECT_EQ(m.targetLayouts.selected, 0);
  EXPECT_EQ(m.sourceLayouts.selected, 1);
  EXPECT_EQ(m.targetSizes.Shown(), "132x176");
  EXPECT_EQ(m.sourceSizes.Shown(), "132x176");
  EXPECT_TRUE(m.autoSave);
  EXPECT_EQ(m.context.GetLog().Lines(), (std::vector<std::string>{kLogHeader, " "}));
  EXPECT_EQ(m.context.LanguageFile(), "/lng/x.lng");
  EXPECT_FALSE(m.typeMenu);
  EXPECT_EQ(m.pref, "[P]");
  // The closed state: option pages off, no profile page.
  EXPECT_FALSE(m.Enabled(Control::kDisplayPage));
  EXPECT_FALSE(m.Enabled(Control::kKeyboardPage));
  EXPECT_FALSE(m.profilePageShown);
  // The key grid holds the names and both layouts' codes.
  EXPECT_EQ(m.keyGrid.Cell(21, 0), "Custom2");
  EXPECT_NE(m.keyGrid.Cell(1, 1), m.keyGrid.Cell(1, 2));

  FormDestroy(m);
  const IniFile options = f.Options();
  EXPECT_EQ(options.Keys("General").size(), std::size(kFreshValues));
  for (const auto& [key, value] : kFreshValues) {
    EXPECT_EQ(options.Get("General", key).value_or("<missing>"), value) << key;
  }
  for (const auto& [key, value] : kFreshExtValues) {
    EXPECT_EQ(options.Get("ExtOption", key).value_or("<missing>"), value) << key;
  }
  const IniFile kov = IniFile::Load(f.dir.Path() + "KOV.ini");
  EXPECT_EQ(kov.ReadString("ShellExt", "TypeMenu", ""), "0");
  EXPECT_EQ(kov.ReadString("ShellExt", "Pref", ""), "[P]");
}

TEST(SettingsTest, EveryOptionReadIsWrittenBackUnchanged) {
  // Values other than the defaults for every key, selections inside the lists.
  const std::pair<const char*, const char*> values[] = {
      {"FromKey", "2"},      {"ToKey", "0"},       {"Canvas", "0"},      {"FromSize", "2"},
      {"ToSize", "0"},       {"JAD", "1"},         {"BAK", "0"},         {"music", "1"},
      {"NoKey", "1"},        {"AddApi", "1"},      {"SetFull", "0"},     {"ReSizeScreen", "0"},
      {"ImageReSize", "1"},  {"dWid", "1"},        {"ReplAll", "1"},     {"if", "0"},
      {"Asing", "0"},        {"Return", "0"},      {"Param", "0"},       {"Kord", "0"},
      {"OnRePres", "0"},     {"OnRelas", "0"},     {"Wid", "7x"},        {"FullAsm", "0"},
      {"Asm", "1"},          {"PNGOptimize", "1"}, {"AutoKey", "1"},     {"AutoAPI", "1"},
      {"AutoNokiaFIX", "0"}, {"TouchMap", "0"},    {"NoAdaptDisp", "1"}, {"DragAdapt", "1"},
      {"Context", "1"},
  };
  const std::pair<const char*, const char*> extValues[] = {
      {"AddFile", "1"},
      {"MANIFEST", "1"},
      {"MRepl", "0"},
      {"FName", "my.txt"},
      {"FText", "line one/nline two"},
      {"Param", "A=1/nB=2"},
  };
  std::string text = "[General]\n";
  for (const auto& [key, value] : values) text += std::string(key) + "=" + value + "\n";
  text += "[ExtOption]\n";
  for (const auto& [key, value] : extValues) text += std::string(key) + "=" + value + "\n";
  SettingsFixture f;
  f.Write("Options.ini", text);
  WindowModel& m = f.model;
  FormCreate(m, {});
  EXPECT_EQ(m.options.Wid, "7x");  // not a number: passed on as text
  EXPECT_EQ(m.options.ExtOption.FText, (std::vector<std::string>{"line one", "line two"}));
  EXPECT_TRUE(m.dragAdapt);
  EXPECT_TRUE(m.dragAdaptInForce);
  EXPECT_TRUE(m.Enabled(Control::kExtUserFile));
  EXPECT_TRUE(m.Enabled(Control::kExtManifestLines));
  // AddApi enables its list at once; the button waits for an open JAR.
  EXPECT_TRUE(m.apiPackages.enabled);
  EXPECT_FALSE(m.Enabled(Control::kApiAutoSelect));
  EXPECT_NE(m.sourceLayouts.Shown(), m.targetLayouts.Shown());

  FormDestroy(m);
  const IniFile written = f.Options();
  for (const auto& [key, value] : values) {
    EXPECT_EQ(written.Get("General", key).value_or("<missing>"), value) << key;
  }
  for (const auto& [key, value] : extValues) {
    EXPECT_EQ(written.Get("ExtOption", key).value_or("<missing>"), value) << key;
  }
}

TEST(SettingsTest, SaveZeroKeepsTheInitialValuesAndWritesOnlyDragAdapt) {
  SettingsFixture f;
  f.Write("Options.ini", "[General]\nSave=0\nJAD=1\nFromKey=2\nFullAsm=1\n");
  WindowModel& m = f.model;
  FormCreate(m, {});
  EXPECT_FALSE(m.autoSave);
  EXPECT_FALSE(m.options.JAD);
  EXPECT_FALSE(m.options.FullAsm);  // initial false, not the default true
  EXPECT_FALSE(m.options.AutoNokiaFIX);
  EXPECT_EQ(m.options.ExtOption.FText,
            std::vector<std::string>{"This game adapted by KOV 1.0 Pravel Edition"});
  EXPECT_EQ(m.targetLayouts.selected, -1);
  EXPECT_EQ(m.targetSizes.selected, -1);
  EXPECT_EQ(m.canvasList.selected, 0);
  EXPECT_FALSE(m.Enabled(Control::kExtUserFile));
  EXPECT_FALSE(m.Enabled(Control::kExtManifestLines));
  EXPECT_FALSE(m.apiPackages.enabled);
  m.dragAdapt = true;
  m.typeMenu = true;
  FormDestroy(m);
  const IniFile options = f.Options();
  EXPECT_EQ(options.Keys("General"),
            (std::vector<std::string>{"Save", "JAD", "FromKey", "FullAsm", "DragAdapt"}));
  EXPECT_EQ(options.ReadString("General", "DragAdapt", ""), "1");
  EXPECT_EQ(IniFile::Load(f.dir.Path() + "KOV.ini").ReadString("ShellExt", "TypeMenu", ""), "0");
}

TEST(SettingsTest, ProfileEditingWritesOnlyDragAdaptAtTheEnd) {
  SettingsFixture f;
  WindowModel& m = f.model;
  m.profileEditMode = true;
  FormCreate(m, {});
  EXPECT_TRUE(m.profilePageShown);
  EXPECT_TRUE(m.Enabled(Control::kDisplayPage));
  m.typeMenu = true;
  FormDestroy(m);
  EXPECT_EQ(f.Options().Keys("General"), std::vector<std::string>{"DragAdapt"});
  EXPECT_EQ(IniFile::Load(f.dir.Path() + "KOV.ini").ReadString("ShellExt", "TypeMenu", ""), "0");
}

TEST(SettingsTest, AutoSaveChoicePersistsToTheNextStart) {
  SettingsFixture f;
  {
    WindowModel& m = f.model;
    FormCreate(m, {});
    ToggleAutoSave(m);
    EXPECT_FALSE(m.autoSave);
    EXPECT_EQ(IniFile::Load(f.dir.Path() + "KOV.ini").ReadString("Options", "AutoSave", ""),
              "False");
    m.options.JAD = true;
    FormDestroy(m);
  }
  WindowModel next(f.context);
  FormCreate(next, {});
  EXPECT_FALSE(next.autoSave);
  EXPECT_FALSE(next.options.JAD);
  ToggleAutoSave(next);
  EXPECT_TRUE(next.autoSave);
  EXPECT_EQ(IniFile::Load(f.dir.Path() + "KOV.ini").ReadString("Options", "AutoSave", ""), "True");
  EXPECT_TRUE(f.Options().ReadBool("General", "Save", false));
  ToggleDragAdapt(next);
  EXPECT_TRUE(next.dragAdapt);
  EXPECT_FALSE(next.dragAdaptInForce);
}

// A size a profile added for the run has no index in KOV.ini: closing keeps the index the
// file held, so a later start selects a listed size, never another entry or none.
TEST(SettingsTest, SizeAddedByAProfileIsNeverRestoredByItsIndex) {
  SettingsFixture f;
  f.Write("Options.ini", "[General]\nFromSize=2\nToSize=0\n");
  {
    WindowModel& m = f.model;
    FormCreate(m, {});
    ASSERT_EQ(m.sourceSizes.Shown(), "176x220");
    LoadProfile(m, f.Write("p.jap", "[Displey]\nToSize=101x80\nFromSize=132x176\n"));
    ASSERT_EQ(m.sourceSizes.Shown(), "101x80");
    FormDestroy(m);
  }
  EXPECT_EQ(f.Options().ReadString("General", "ToSize", ""), "0");
  EXPECT_EQ(f.Options().ReadString("General", "FromSize", ""), "1");

  // KOV.ini has since gained an entry where the added size stood.
  f.Write("KOV.ini", "[Screen]\nn=4\n1=176x220\n2=132x176\n3=240x320\n4=128x128\n");
  WindowModel next(f.context);
  FormCreate(next, {});
  EXPECT_EQ(next.sourceSizes.Shown(), "176x220");
  EXPECT_EQ(next.targetSizes.Shown(), "132x176");
}

TEST(SettingsTest, ConsoleLoadingSkipsTheShellSettings) {
  for (const bool shell : {false, true}) {
    SettingsFixture f;
    LoadCatalogues(f.model, shell);
    EXPECT_EQ(f.model.typeMenu, !shell);  // initial true, the file says 0
    EXPECT_EQ(f.model.pref, shell ? "[P]" : "[Adapted-KOV]");
    EXPECT_EQ(f.model.apiTable.size(), 1u);
    EXPECT_EQ(f.model.targetSizes.entries,
              (std::vector<std::string>{"176x220", "132x176", "240x320"}));
    EXPECT_EQ(f.model.sourceSizes.entries, f.model.targetSizes.entries);
    EXPECT_EQ(f.model.canvasList.entries, std::vector<std::string>{"Plain"});
    EXPECT_EQ(f.model.layouts.size(), 4u);
  }
}

TEST(SettingsTest, CommandLineGivesTheJarAndItsOutputName) {
  SettingsFixture f;
  WindowModel& m = f.model;
  m.saveTo = "/old/";
  FormCreate(m, {"/games/a.jar", "b.jar"});
  EXPECT_EQ(m.jarPath, "/games/a.jar");
  EXPECT_EQ(m.toName, "b.jar");
  EXPECT_EQ(m.saveTo, "");
  EXPECT_TRUE(m.Enabled(Control::kOpenButton));
  EXPECT_TRUE(m.Enabled(Control::kRestoreButton));
  EXPECT_FALSE(m.Enabled(Control::kAdaptButton));
}

TEST(SettingsTest, DamagedSettingsFilesGiveTheDefaults) {
  std::string garbage;
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 131 + 7) % 256);
  const std::pair<const char*, std::string> cases[] = {
      {"binary garbage", garbage},
      {"no sections", "JAD=1\nFromKey=1\n"},
      {"huge values",
       "[General]\nFromKey=99999999999999999\nToKey=-2147483648\nCanvas=4000000000\n"
       "TouchMap=2147483647\nWid=" +
           std::string(10000, '9') + "\n"},
      {"Windows-1251 text",
       "[ExtOption]\nFName=\xcc\xee\xe9.txt\nFText=\xd1\xf2\xf0\xee\xea\xe0/n\n"},
  };
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    SettingsFixture f;
    f.Write("Options.ini", text);
    f.Write("KOV.ini", garbage);
    WindowModel& m = f.model;
    EXPECT_NO_THROW(FormCreate(m, {}));
    EXPECT_FALSE(m.options.JAD);
    EXPECT_TRUE(m.options.BAK);
    EXPECT_TRUE(m.targetSizes.entries.empty());  // no [Screen] in the damaged KOV.ini
    EXPECT_TRUE(m.apiTable.empty());
    EXPECT_NO_THROW(FormDestroy(m));
  }
  SettingsFixture f;
  f.Write("Options.ini",
          "[ExtOption]\nFName=\xcc\xee\xe9.txt\nFText=\xd1\xf2\xf0\xee\xea\xe0/n  \n");
  FormCreate(f.model, {});
  EXPECT_EQ(f.model.options.ExtOption.FName, "Мой.txt");
  EXPECT_EQ(f.model.options.ExtOption.FText, std::vector<std::string>{"Строка"});
}

TEST(SettingsTest, AMissingCanvasPictureStillLetsTheStartUpFinish) {
  SettingsFixture f;
  f.Write("key/plain.map", test::CanvasMap("Plain", "LeftSoft", "-", "3x4", "gone.bmp"));
  f.Write("Options.ini", "[General]\nJAD=1\n");
  WindowModel& m = f.model;
  EXPECT_THROW(FormCreate(m, {}), KovError);
  EXPECT_TRUE(m.options.JAD);
  ASSERT_FALSE(m.context.GetLog().Lines().empty());
  EXPECT_EQ(m.context.GetLog().Lines().front(), kLogHeader);
  EXPECT_FALSE(m.Enabled(Control::kDisplayPage));
}

}  // namespace
}  // namespace kov

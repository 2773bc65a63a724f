#include <gtest/gtest.h>

#include "app/Languages.h"
#include "catalog/CatalogFixture.h"
#include "platform/Ini.h"

namespace kov {
namespace {

std::string LanguageText(const std::string& name, const std::string& mark,
                         const std::string& description = "d") {
  std::string text = "[info]\n";
  if (!name.empty()) text += "1=" + name + "\n";
  if (!description.empty()) text += "2=" + description + "\n";
  if (!mark.empty()) text += "4=" + mark + "\n";
  return text + "[Menu]\n1=" + name + " file\n";
}

class LanguagesTest : public ::testing::Test {
 protected:
  std::string Kov() const {
    return IniFile::Load(f.dir.Path() + "KOV.ini").ReadString("Options", "LanguageFile", "");
  }
  test::ModelFixture f;
};

TEST_F(LanguagesTest, WindowLinesAndMenuTicksComeFromTheFiles) {
  f.Write("lng/a/English.lng", LanguageText("English", "KOV/PV", "by us"));
  f.Write("lng/Plain.lng", "[info]\n");
  f.context.SetLanguageFile("/lng/a/English.lng");
  const std::vector<LanguageFileInfo> files = ListLanguageFiles(f.context);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].relative, "/lng/a/English.lng");
  EXPECT_EQ(LanguageWindowLine(files[0]), "English    <by us>");
  const std::string unknown(7, '?');
  EXPECT_EQ(LanguageWindowLine(files[1]), unknown + "    <" + unknown + ">");
  const std::vector<LanguageMenuEntry> menu = LanguageMenu(f.context);
  ASSERT_EQ(menu.size(), 2u);
  EXPECT_EQ(menu[0].caption, "English");
  EXPECT_TRUE(menu[0].ticked);
  EXPECT_EQ(menu[1].caption, "???");
  EXPECT_FALSE(menu[1].ticked);
  EXPECT_TRUE(LanguageFileValid(f.context));
  f.context.SetLanguageFile("/lng/Gone.lng");
  EXPECT_FALSE(LanguageFileValid(f.context));
}

// The menu compares the caption without its first "&"; a file without the exact mark stops
// the search; of two compatible files of one name the later wins.
TEST_F(LanguagesTest, MenuClickTakesTheLastCompatibleFileOfThatName) {
  f.Write("lng/1.lng", LanguageText("Deutsch", "KOV/PV"));
  f.Write("lng/2.lng", LanguageText("Deutsch", "KOV/PV"));
  f.Write("lng/3.lng", LanguageText("Klingon", "kov/pv"));
  f.Write("lng/4.lng", LanguageText("Klingon", "KOV/PV"));
  f.context.SetLanguageFile("/lng/1.lng");

  LanguageMenuClick click = ClickLanguageMenu(f.model, 0, "&Deutsch");
  EXPECT_FALSE(click.incompatible);
  EXPECT_EQ(click.ticked, 0);
  EXPECT_EQ(f.context.LanguageFile(), "/lng/2.lng");
  EXPECT_EQ(Kov(), "/lng/2.lng");

  click = ClickLanguageMenu(f.model, 2, "Klingon");
  EXPECT_TRUE(click.incompatible);
  EXPECT_EQ(click.ticked, -1);
  EXPECT_EQ(f.context.LanguageFile(), "/lng/2.lng");  // nothing else changed

  click = ClickLanguageMenu(f.model, 1, "Nobody");
  EXPECT_FALSE(click.incompatible);
  EXPECT_EQ(click.ticked, -1);
}

TEST_F(LanguagesTest, TheWindowsChoiceIsWrittenAsAPathBelowTheProgramFolder) {
  f.Write("lng/Russian.lng", LanguageText("Русский", ""));
  const std::vector<LanguageFileInfo> files = ListLanguageFiles(f.context);
  ASSERT_EQ(files.size(), 1u);
  UseLanguageFile(f.model, files[0]);  // the window does not look at the mark
  EXPECT_EQ(f.context.LanguageFile(), "/lng/Russian.lng");
  EXPECT_EQ(Kov(), "/lng/Russian.lng");
  EXPECT_EQ(f.context.Text(1, "Menu"), "Русский file");
}

}  // namespace
}  // namespace kov

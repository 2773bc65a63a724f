#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "MainWindowFixture.h"
#include "platform/Files.h"
#include "platform/Ini.h"

namespace kov::test {
namespace {

using ::testing::Contains;
using ::testing::Not;
using ::testing::UnorderedElementsAre;

class ProfilePageTest : public MainWindowFixture {
 protected:
  /// The window of "/CreateProfile".
  QWidget* ProfilePage() {
    Window(true);
    return Window().PageWidget(Page::kProfile);
  }

  template <typename T>
  T* Find(const char* name) {
    T* widget = ProfilePage()->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  QStringList Listed() {
    QStringList names;
    auto* list = Find<QListWidget>("profileList");
    for (int row = 0; row < list->count(); ++row) names << list->item(row)->text();
    return names;
  }

  void Choose(const QString& name) {
    auto* list = Find<QListWidget>("profileList");
    const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << S(name);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items.front()).center());
    Settle();
  }
};

TEST_F(ProfilePageTest, ProfileModeShowsTheProfilePageInPlaceOfGeneralAndManifest) {
  QWidget* page = ProfilePage();
  QTabWidget* tabs = Window().Tabs();
  EXPECT_EQ(tabs->currentWidget(), page);
  EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(page)));
  EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(Window().PageWidget(Page::kGeneral))));
  EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(Window().PageWidget(Page::kManifest))));
  EXPECT_EQ(tabs->tabText(tabs->indexOf(page)), "Profile");

  const QList<QLabel*> labels = page->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels.front()->text(), "Profile name");
  EXPECT_EQ(Find<QPushButton>("profileSave")->text(), "Save");
  EXPECT_EQ(Find<QPushButton>("profileSaveAs")->text(), "Save as");
  EXPECT_EQ(Find<QPushButton>("profileExit")->text(), "Exit");
  EXPECT_THAT(Listed(),
              UnorderedElementsAre("Motorola176x220", "Nokia128x128", "Nokia176x208",
                                   "Nokia176x220", "Nokia240x320", "Nokia320x240",
                                   "Samsung128x160", "Siemens132x176", "SonyEricsson240x320",
                                   "Touch240x400", "Touch360x640", "Touch480x800"));
}

TEST_F(ProfilePageTest, NameFieldRefusesFileNameCharactersAndSaveNeedsAName) {
  auto* name = Find<QLineEdit>("profileName");
  auto* save = Find<QPushButton>("profileSave");
  EXPECT_FALSE(save->isEnabled());

  QTest::keyClicks(name, "a/b\\c:d?e*f\"g<h>i|j");
  Settle();
  EXPECT_EQ(name->text(), "abcdefghij");
  EXPECT_EQ(Model().profileName, "abcdefghij");
  EXPECT_TRUE(save->isEnabled());

  name->end(false);
  for (int i = 0; i < 10; ++i) QTest::keyClick(name, Qt::Key_Backspace);
  Settle();
  EXPECT_EQ(Model().profileName, "");
  EXPECT_FALSE(save->isEnabled());
}

TEST_F(ProfilePageTest, SaveWritesTheNamedProfileAndListsIt) {
  auto* name = Find<QLineEdit>("profileName");
  auto* save = Find<QPushButton>("profileSave");
  QTest::keyClicks(name, "Mine");
  Settle();
  QTest::mouseClick(save, Qt::LeftButton);
  Settle();
  ASSERT_TRUE(FileExists(prog_ + "profile/Mine.jap"));
  EXPECT_EQ(IniFile::Load(prog_ + "profile/Mine.jap").ReadString("General", "CanvasName", ""),
            Model().canvasList.Shown());
  EXPECT_THAT(notifier_.results, Contains("The profile has been saved."));
  EXPECT_THAT(Listed(), Contains("Mine"));
  EXPECT_EQ(name->text(), "");
  EXPECT_FALSE(save->isEnabled());

  // Choosing a listed name takes the name only; saving replaces that profile with the
  // options as they are.
  ASSERT_FALSE(Model().options.JAD);
  Choose("Nokia176x220");
  EXPECT_EQ(name->text(), "Nokia176x220");
  EXPECT_TRUE(save->isEnabled());
  EXPECT_FALSE(Model().options.JAD);
  QTest::mouseClick(save, Qt::LeftButton);
  Settle();
  EXPECT_EQ(
      IniFile::Load(prog_ + "profile/Nokia176x220.jap").ReadString("General", "CreateJAD", ""),
      "0");
}

TEST_F(ProfilePageTest, SaveAsWritesWhereTheDialogSaysWithoutAddingAnExtension) {
  auto* saveAs = Find<QPushButton>("profileSaveAs");
  const std::string path = root_.Path() + "Other";
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    EXPECT_THAT(S(dialog->nameFilters().join(";;")), testing::HasSubstr("*.jap"));
    dialog->selectFile(Q(path));
    static_cast<QDialog*>(dialog)->accept();  // the file dialog hides its accept
  });
  QTest::mouseClick(saveAs, Qt::LeftButton);
  Settle();
  EXPECT_TRUE(FileExists(path));
  EXPECT_FALSE(FileExists(path + ".jap"));
  EXPECT_THAT(Listed(), Not(Contains("Other")));
}

TEST_F(ProfilePageTest, ExitClosesTheWindow) {
  auto* exit = Find<QPushButton>("profileExit");
  ASSERT_TRUE(Window().isVisible());
  QTest::mouseClick(exit, Qt::LeftButton);
  Settle();
  EXPECT_FALSE(Window().isVisible());
}

}  // namespace
}  // namespace kov::test

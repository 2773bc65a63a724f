#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "MainWindowFixture.h"
#include "catalog/ApiCatalogue.h"
#include "ui/GeneralPage.h"

namespace kov::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAreArray;

class MainOptionsPageTest : public MainWindowFixture {
 protected:
  QWidget* PageShown() {
    ShowPage(Page::kMainOptions);
    return Window().PageWidget(Page::kMainOptions);
  }

  template <typename T>
  T* Find(const char* name) {
    T* widget = Window().PageWidget(Page::kMainOptions)->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  std::string Text(const char* label) { return S(Find<QLabel>(label)->text()); }

  /// Chooses a canvas with the keyboard, as a user steps through the list.
  void ChooseCanvas(const QString& name) {
    auto* list = Find<QComboBox>("canvasList");
    const int target = list->findText(name);
    ASSERT_GE(target, 0) << S(name);
    list->setFocus();
    while (list->currentIndex() != target) {
      QTest::keyClick(list, list->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
      Settle();
    }
  }
};

TEST_F(MainOptionsPageTest, CaptionsComeFromTheLanguageFile) {
  QWidget* page = PageShown();
  QStringList captions;
  for (const QLabel* label : page->findChildren<QLabel*>()) {
    if (label->objectName().isEmpty()) captions << label->text();  // named ones show data
  }
  for (const QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
    captions << button->text();
  }
  for (const QGroupBox* group : page->findChildren<QGroupBox*>()) captions << group->title();
  EXPECT_THAT(captions,
              UnorderedElementsAreArray(QStringList{
                  "Canvas", "Canvas used for adaptation:", "Refresh list", "This canvas supports:",
                  "these key sets:", "these options:", "File name:", "Comments:", "Canvas preview",
                  "Adaptation", "Create a JAD file", "Keep a backup copy of the file",
                  "Leave out melody files", "Nokia Canvas FIX ", "API",
                  "Add these APIs to the application:", "Choose automatically"}));
}

TEST_F(MainOptionsPageTest, EachBoxEditsItsOptionAndShowsTheModel) {
  PageShown();
  const struct {
    const char* name;
    bool AdaptOptions::*field;
  } boxes[] = {{"JAD", &AdaptOptions::JAD},
               {"BAK", &AdaptOptions::BAK},
               {"music", &AdaptOptions::music},
               {"AddApi", &AdaptOptions::AddApi}};
  for (const auto& c : boxes) {
    auto* box = Find<QCheckBox>(c.name);
    const bool before = Model().options.*c.field;
    EXPECT_EQ(box->isChecked(), before) << c.name;
    box->click();
    EXPECT_EQ(Model().options.*c.field, !before) << c.name;
    Settle();
    EXPECT_EQ(box->isChecked(), !before) << c.name;

    Model().options.*c.field = before;
    Model().Changed(ModelPart::kOptions);
    Settle();
    EXPECT_EQ(box->isChecked(), before) << c.name;
  }
}

TEST_F(MainOptionsPageTest, ChoosingACanvasShowsItsDescriptorAndEnablesItsOptions) {
  PageShown();
  auto* picture = Find<QLabel>("canvasPicture");
  EXPECT_EQ(Find<QComboBox>("canvasList")->currentText(), Q(Model().canvasList.Shown()));

  ChooseCanvas("Canvas Touch 3x5");
  EXPECT_EQ(Model().canvasList.Shown(), "Canvas Touch 3x5");
  EXPECT_THAT(Text("canvasKeys"), HasSubstr("TouchKey"));
  EXPECT_EQ(Text("canvasOptions"), "setFullScreen OnReleased OnRepeat");
  EXPECT_EQ(Text("canvasFile"), "FullCnT35.class");
  EXPECT_THAT(Text("canvasComment"), HasSubstr("3x5 areas"));
  EXPECT_EQ(Model().touchGrid.rows, 5);
  EXPECT_FALSE(picture->pixmap().isNull());
  for (const Control option :
       {Control::kSetFull, Control::kTouchOnRelas, Control::kTouchOnRePres}) {
    EXPECT_TRUE(Model().Enabled(option));
  }
  const QImage touchPicture = picture->pixmap().toImage();

  ChooseCanvas("Canvas Clasic");
  EXPECT_EQ(Model().canvasList.Shown(), "Canvas Clasic");
  EXPECT_THAT(Text("canvasKeys"), Not(HasSubstr("TouchKey")));
  EXPECT_EQ(Text("canvasOptions"), "setFullScreen");
  EXPECT_EQ(Text("canvasFile"), "FullCn.class");
  EXPECT_THAT(Text("canvasComment"), StartsWith("Remaps up to 21 keys"));
  EXPECT_TRUE(Model().Enabled(Control::kSetFull));
  EXPECT_FALSE(Model().Enabled(Control::kTouchOnRelas));
  EXPECT_FALSE(Model().Enabled(Control::kTouchOnRePres));
  EXPECT_NE(picture->pixmap().toImage(), touchPicture);
}

TEST_F(MainOptionsPageTest, APictureLargerThanItsPlaceIsShownWholeAndSmaller) {
  PageShown();
  auto* picture = Find<QLabel>("canvasPicture");
  const QSize before = picture->size();
  Picture big;
  big.width = 1600;
  big.height = 800;
  big.pixels.assign(static_cast<std::size_t>(big.width * big.height), 0xFF00FF00u);
  Model().canvasInfo.picture = big;
  Model().Changed(ModelPart::kCanvasInfo);
  Settle();
  EXPECT_EQ(picture->size(), before);
  const QSize shown = picture->pixmap().size();
  EXPECT_LE(shown.width(), picture->contentsRect().width());
  EXPECT_LE(shown.height(), picture->contentsRect().height());
  EXPECT_NEAR(shown.width(), 2 * shown.height(), 2);
  EXPECT_EQ(picture->pixmap().toImage().pixel(shown.width() / 2, shown.height() / 2), 0xFF00FF00u);
}

TEST_F(MainOptionsPageTest, RefreshListReadsTheCatalogueAgain) {
  PageShown();
  auto* list = Find<QComboBox>("canvasList");
  const int before = list->count();
  ChooseCanvas(list->itemText(before - 1));

  // A descriptor without a picture or any text but its name.
  root_.Write("prog/key/Zz.map", "[Main]\r\nName=Canvas Extra\r\n");
  EXPECT_EQ(list->findText("Canvas Extra"), -1);
  QTest::mouseClick(Find<QPushButton>("refreshCanvases"), Qt::LeftButton);
  Settle();
  EXPECT_EQ(list->count(), before + 1);
  EXPECT_GE(list->findText("Canvas Extra"), 0);
  EXPECT_EQ(list->currentIndex(), 0);
  EXPECT_EQ(list->currentText(), Q(Model().canvasList.entries.front()));

  ChooseCanvas("Canvas Extra");
  for (const char* label : {"canvasKeys", "canvasOptions", "canvasFile", "canvasComment"}) {
    EXPECT_EQ(Text(label), "-") << label;
  }
  EXPECT_TRUE(Find<QLabel>("canvasPicture")->pixmap().isNull());
}

TEST_F(MainOptionsPageTest, AddApiEnablesThePackagesWhoseTicksGoToTheModel) {
  PageShown();
  auto* addApi = Find<QCheckBox>("AddApi");
  auto* packages = Find<QListWidget>("apiList");
  auto* autoSelect = Find<QPushButton>("apiAutoSelect");
  ASSERT_FALSE(Model().options.AddApi);
  ASSERT_GE(packages->count(), 1);
  EXPECT_EQ(packages->item(0)->text(), "Nokia UI");
  EXPECT_FALSE(packages->isEnabled());
  EXPECT_FALSE(autoSelect->isEnabled());

  addApi->click();
  Settle();
  EXPECT_TRUE(packages->isEnabled());
  EXPECT_TRUE(autoSelect->isEnabled());

  packages->setFocus();
  packages->setCurrentRow(0);
  QTest::keyClick(packages->viewport(), Qt::Key_Space);
  Settle();
  EXPECT_TRUE(Model().apiPackages.Checked(0));
  EXPECT_EQ(packages->item(0)->checkState(), Qt::Checked);

  CheckApiPackage(Model(), 0, false);
  Settle();
  EXPECT_EQ(packages->item(0)->checkState(), Qt::Unchecked);

  addApi->click();
  Settle();
  EXPECT_FALSE(packages->isEnabled());
  EXPECT_FALSE(autoSelect->isEnabled());
}

TEST_F(MainOptionsPageTest, AGameOnNokiasCanvasOffersTheFixAndItsPackage) {
  Window();
  OpenGame("snake");
  PageShown();
  auto* fix = Find<QCheckBox>("NokiaFix");
  EXPECT_TRUE(fix->isEnabled());
  EXPECT_EQ(fix->isChecked(), Model().options.NokiaFix);
  const bool before = Model().options.NokiaFix;
  fix->click();
  EXPECT_EQ(Model().options.NokiaFix, !before);

  auto* packages = Find<QListWidget>("apiList");
  Find<QCheckBox>("AddApi")->click();
  Settle();
  ASSERT_EQ(packages->item(0)->checkState(), Qt::Unchecked);
  QTest::mouseClick(Find<QPushButton>("apiAutoSelect"), Qt::LeftButton);
  Settle();
  EXPECT_TRUE(Model().apiPackages.Checked(0));
  EXPECT_EQ(packages->item(0)->checkState(), Qt::Checked);

  // Closing takes the fix away again.
  auto* general = static_cast<GeneralPage*>(Window().PageWidget(Page::kGeneral));
  ShowPage(Page::kGeneral);
  QTest::mouseClick(general->CloseButton(), Qt::LeftButton);
  Settle();
  EXPECT_FALSE(fix->isEnabled());
}

}  // namespace
}  // namespace kov::test

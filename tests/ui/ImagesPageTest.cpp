// The page "Изображения" with an open game: the image list, its check marks and buttons,
// the preview and the options.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include "MainWindowFixture.h"
#include "ui/GeneralPage.h"

namespace kov::test {
namespace {

class ImagesPageTest : public MainWindowFixture {
 protected:
  template <typename T = QWidget>
  T* Find(const char* name) {
    auto* widget = Window().PageWidget(Page::kImages)->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
    Settle();
  }

  GeneralPage& General() { return *static_cast<GeneralPage*>(Window().PageWidget(Page::kGeneral)); }

  void OpenGame() {
    MainWindowFixture::OpenGame();
    ShowPage(Page::kImages);
  }

  /// The list's entries as "text:check": "1" for a check mark, "0" for an empty box, "-"
  /// for an entry drawn without a box.
  std::vector<std::string> Entries() {
    std::vector<std::string> entries;
    auto* list = Find<QListWidget>("imageList");
    for (int i = 0; i < list->count(); ++i) {
      const QVariant check = list->item(i)->data(Qt::CheckStateRole);
      const char* mark = !check.isValid() ? "-" : check.toInt() == Qt::Checked ? "1" : "0";
      entries.push_back(list->item(i)->text().toStdString() + ":" + mark);
    }
    return entries;
  }
};

TEST_F(ImagesPageTest, ListShowsThePicturesAndTheButtonsCheckThem) {
  OpenGame();
  auto* list = Find<QListWidget>("imageList");
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"/img/hero.png:0", "/img/logo.png:0", "/img/tile.png:0"}));
  // The group waits for "Изменять размер изображений (пропорционально)".
  EXPECT_FALSE(Find("imageGroup")->isEnabled());
  EXPECT_FALSE(list->isEnabled());
  EXPECT_TRUE(Find("PNGOptimize")->isEnabled());
  Click(Find("ImageReSize"));
  EXPECT_TRUE(Model().options.ImageReSize);
  ASSERT_TRUE(list->isEnabled());
  ASSERT_TRUE(Find("imagesAll")->isEnabled());

  Click(Find("imagesAll"));
  EXPECT_EQ(Model().images.checked, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"/img/hero.png:1", "/img/logo.png:1", "/img/tile.png:1"}));

  // Space on the current entry clears its mark.
  list->setFocus();
  list->setCurrentRow(2);
  Settle();
  QTest::keyClick(list, Qt::Key_Space);
  Settle();
  EXPECT_EQ(Model().images.checked, (std::vector<bool>{true, true, false}));

  // Auto select with an application as wide as the logo (66x22): only the logo is checked.
  Model().images.checked.assign(3, false);
  Model().sourceSizes.entries.push_back("066x400");
  Model().sourceSizes.SelectIndex(static_cast<int>(Model().sourceSizes.entries.size()) - 1);
  Model().Changed(ModelPart::kLists);
  Settle();
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"/img/hero.png:0", "/img/logo.png:0", "/img/tile.png:0"}));
  QTest::mouseClick(Find("imagesAuto"), Qt::LeftButton);
  Settle();
  EXPECT_EQ(Entries(),
            (std::vector<std::string>{"/img/hero.png:0", "/img/logo.png:1", "/img/tile.png:0"}));
  EXPECT_EQ(Model().images.checked, (std::vector<bool>{false, true, false}));
}

TEST_F(ImagesPageTest, ChoosingAnEntryShowsItsPictureAndSize) {
  OpenGame();
  Click(Find("ImageReSize"));
  auto* list = Find<QListWidget>("imageList");
  const QRect logo = list->visualItemRect(list->item(1));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, logo.center());
  Settle();
  EXPECT_EQ(Model().images.selected, 1);
  EXPECT_EQ(Find<QLabel>("imageSize")->text(), "66x22");
  const QPixmap shown = Find<QLabel>("imagePreview")->pixmap();
  ASSERT_EQ(shown.size(), QSize(66, 22));
  // The pixels are the decoded picture's: compare the opaque ones.
  const Picture& picture = Model().imagePreview;
  const QImage image = shown.toImage();
  int compared = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t pixel = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
      if ((pixel >> 24) != 0xFF) continue;
      EXPECT_EQ(image.pixel(x, y), pixel) << x << "," << y;
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);

  // Another entry replaces it; closing the game empties the list and the preview.
  QTest::keyClick(list, Qt::Key_Down);
  Settle();
  EXPECT_EQ(Model().images.selected, 2);
  EXPECT_EQ(Find<QLabel>("imageSize")->text(), "8x8");
  EXPECT_EQ(Find<QLabel>("imagePreview")->pixmap().size(), QSize(8, 8));
  QTest::mouseClick(General().CloseButton(), Qt::LeftButton);
  Settle();
  EXPECT_EQ(list->count(), 0);
  EXPECT_EQ(Find<QLabel>("imageSize")->text(), "");
  EXPECT_TRUE(Find<QLabel>("imagePreview")->pixmap().isNull());
  EXPECT_FALSE(Find("imageGroup")->isEnabled());
}

TEST_F(ImagesPageTest, ShowsTheLanguageCaptions) {
  ShowPage(Page::kImages);
  EXPECT_EQ(Find<QGroupBox>("imageGroup")->title(), "Image");
  EXPECT_EQ(Find<QLabel>("imageListCaption")->text(), "Images in the application:");
  EXPECT_EQ(Find<QPushButton>("imagesAll")->text(), "Choose all");
  EXPECT_EQ(Find<QPushButton>("imagesAuto")->text(), "Choose automatically");
  EXPECT_EQ(Find<QCheckBox>("ImageReSize")->text(), "Resize images (in proportion)");
}

}  // namespace
}  // namespace kov::test

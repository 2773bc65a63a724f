// The page "Клавиатура" with an open game: the layout lists, the key grid and its two cell
// editors, the touch grid with its touch maps, and "Не адаптировать клавиатуру".

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>

#include "MainWindowFixture.h"
#include "catalog/Canvases.h"
#include "platform/Ini.h"
#include "ui/GeneralPage.h"

namespace kov::test {
namespace {

QStringList Texts(const std::vector<std::string>& texts) {
  QStringList list;
  for (const std::string& text : texts) list << QString::fromStdString(text);
  return list;
}

QStringList Items(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

class KeyboardPageTest : public MainWindowFixture {
 protected:
  template <typename T = QWidget>
  T* Find(const char* name) {
    auto* widget = Window().PageWidget(Page::kKeyboard)->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  void OpenGame() {
    MainWindowFixture::OpenGame();
    ShowPage(Page::kKeyboard);
    Window().activateWindow();
    Settle();
  }

  void ChooseCanvasNamed(const std::string& name) {
    const std::vector<std::string>& names = Model().canvasList.entries;
    const auto found = std::find(names.begin(), names.end(), name);
    ASSERT_NE(found, names.end()) << name;
    ChooseCanvas(Model(), static_cast<int>(found - names.begin()));
    Settle();
  }

  /// Clicks a cell as the user selects it; answers the editor shown over it, if any.
  QComboBox* ClickCell(QTableWidget* grid, int row, int column) {
    grid->scrollToItem(grid->item(row, column));
    const QRect cell = grid->visualItemRect(grid->item(row, column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    Settle();
    for (auto* editor : grid->findChildren<QComboBox*>("cellEditor")) {
      if (editor->isVisible()) return editor;
    }
    return nullptr;
  }

  /// Whether the grid shows the model's cells.
  static void ExpectCells(const QTableWidget* grid, const GridControl& cells, int fromRow,
                          int column) {
    for (int row = fromRow; row < cells.rows; ++row) {
      EXPECT_EQ(grid->item(row, column)->text().toStdString(), cells.Cell(row, column))
          << row << "," << column;
    }
  }
};

TEST_F(KeyboardPageTest, TargetLayoutFillsThePhoneColumn) {
  OpenGame();
  auto* grid = Find<QTableWidget>("keyGrid");
  ASSERT_EQ(grid->rowCount(), 22);
  ASSERT_EQ(grid->columnCount(), 3);
  EXPECT_EQ(grid->item(0, 1)->text(), "Application key");
  EXPECT_EQ(grid->item(0, 2)->text(), "Phone key");
  EXPECT_EQ(grid->item(1, 0)->text(), "LeftSoft");
  EXPECT_EQ(grid->item(21, 0)->text(), "Custom2");
  ExpectCells(grid, Model().keyGrid, 1, 1);
  ExpectCells(grid, Model().keyGrid, 1, 2);

  auto* target = Find<QComboBox>("FromKey");
  auto* source = Find<QComboBox>("ToKey");
  EXPECT_EQ(Items(target), Texts(Model().targetLayouts.entries));
  ASSERT_FALSE(Window().Services().layoutIcon.isNull());
  EXPECT_EQ(source->itemIcon(0).cacheKey(), Window().Services().layoutIcon.cacheKey());
  target->setFocus();
  QTest::keyClick(target, Qt::Key_Home);
  Settle();
  EXPECT_EQ(grid->item(1, 2)->text(), "-6 [LeftSoft]");  // Alcatel One Touch
  QTest::keyClick(target, Qt::Key_Down);
  Settle();
  EXPECT_EQ(Model().targetLayouts.Shown(), "BenQ-Siemens");
  EXPECT_EQ(grid->item(1, 2)->text(), "-1 [LeftSoft]");
  EXPECT_EQ(grid->item(3, 2)->text(), "-59 [Up]");
  ExpectCells(grid, Model().keyGrid, 1, 2);
  // The source list offers every other layout.
  EXPECT_EQ(Items(source), Texts(Model().sourceLayouts.entries));
  EXPECT_FALSE(Items(source).contains("BenQ-Siemens"));
}

TEST_F(KeyboardPageTest, CellEditorsOfferThePickListsAndWriteTheModel) {
  OpenGame();
  auto* grid = Find<QTableWidget>("keyGrid");

  // Column 2: the target pick list; typed text goes into the cell when the user moves on.
  QComboBox* editor = ClickCell(grid, 3, 2);
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->hasFocus());
  EXPECT_EQ(Items(editor), Texts(Model().targetPicks));
  EXPECT_EQ(editor->currentText().toStdString(), Model().keyGrid.Cell(3, 2));
  editor->lineEdit()->selectAll();
  QTest::keyClicks(editor, "-7 [x]");
  EXPECT_EQ(Model().keyGrid.Cell(3, 2), "-1 [Up]");  // not before the editor is left
  EXPECT_EQ(ClickCell(grid, 3, 0), nullptr);         // the name column has no editor
  EXPECT_EQ(Model().keyGrid.Cell(3, 2), "-7 [x]");
  EXPECT_EQ(grid->item(3, 2)->text(), "-7 [x]");

  // Column 1: the source pick list; choosing an entry takes it.
  editor = ClickCell(grid, 5, 1);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(Items(editor), Texts(Model().sourcePicks));
  const int shown = editor->currentIndex();
  ASSERT_GE(shown, 0);
  ASSERT_LT(shown + 1, editor->count());
  QTest::keyClick(editor, Qt::Key_Down);
  Settle();
  EXPECT_EQ(Model().keyGrid.Cell(5, 1), Model().sourcePicks[static_cast<std::size_t>(shown + 1)]);

  // Focus leaving the grid for another control takes the text too.
  editor = ClickCell(grid, 20, 2);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->currentText(), "0 [null]");
  editor->lineEdit()->selectAll();
  QTest::keyClicks(editor, "FFF9");
  Find("NoKey")->setFocus();
  Settle();
  EXPECT_EQ(Model().keyGrid.Cell(20, 2), "FFF9");
  EXPECT_EQ(grid->item(20, 2)->text(), "FFF9");

  // The header row has no editor; its text is not the model's to change.
  EXPECT_EQ(ClickCell(grid, 0, 2), nullptr);
  EXPECT_EQ(grid->item(0, 2)->text(), "Phone key");
}

TEST_F(KeyboardPageTest, NoKeyDisablesLayoutsGridAndTouchGroups) {
  OpenGame();
  ChooseCanvasNamed("Canvas Touch 3x4");
  const char* groups[] = {"layoutGroup", "keyGridGroup", "touchGroup"};
  for (const char* group : groups) EXPECT_TRUE(Find(group)->isEnabled()) << group;
  auto* noKey = Find<QCheckBox>("NoKey");
  QTest::mouseClick(noKey, Qt::LeftButton, {}, QPoint(6, noKey->height() / 2));
  Settle();
  EXPECT_TRUE(Model().options.NoKey);
  EXPECT_TRUE(noKey->isChecked());
  for (const char* group : groups) EXPECT_FALSE(Find(group)->isEnabled()) << group;
  EXPECT_FALSE(Find("keyGrid")->isEnabled());
  EXPECT_TRUE(noKey->isEnabled());
  QTest::mouseClick(noKey, Qt::LeftButton, {}, QPoint(6, noKey->height() / 2));
  Settle();
  EXPECT_FALSE(Model().options.NoKey);
  for (const char* group : groups) EXPECT_TRUE(Find(group)->isEnabled()) << group;

  // A canvas without touch keys: the touch group stays off.
  ChooseCanvasNamed("Canvas Clasic");
  EXPECT_FALSE(Find("touchGroup")->isEnabled());
  EXPECT_TRUE(Find("keyGridGroup")->isEnabled());
}

TEST_F(KeyboardPageTest, TouchGridEditsAreAppliedAndSavedAsTouchMaps) {
  OpenGame();
  ChooseCanvasNamed("Canvas Touch 3x4");
  auto* grid = Find<QTableWidget>("touchGrid");
  auto* maps = Find<QComboBox>("TouchMap");
  ASSERT_EQ(grid->rowCount(), 4);
  ASSERT_EQ(grid->columnCount(), 3);
  EXPECT_EQ(Items(maps), Texts(Model().touchMaps.entries));
  const int keypad = maps->findText("Keypad");
  ASSERT_GE(keypad, 0);
  maps->setFocus();
  maps->setCurrentIndex(keypad == 0 ? 1 : 0);
  QTest::keyClick(maps, keypad == 0 ? Qt::Key_Up : Qt::Key_Down);
  Settle();
  ASSERT_EQ(Model().touchMaps.Shown(), "Keypad");
  const std::vector<std::string>& picks = Model().sourcePicks;
  ASSERT_GT(picks.size(), 16u);
  EXPECT_EQ(grid->item(0, 0)->text().toStdString(), picks[8]);  // k00=8
  for (int column = 0; column < 3; ++column) ExpectCells(grid, Model().touchGrid, 0, column);

  // The cell editor holds the source pick list.
  QComboBox* editor = ClickCell(grid, 3, 1);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(Items(editor), Texts(picks));
  editor->lineEdit()->selectAll();
  QTest::keyClicks(editor, QString::fromStdString(picks[2]));
  ClickCell(grid, 0, 0);
  EXPECT_EQ(Model().touchGrid.Cell(3, 1), picks[2]);

  // "Приенить" writes the grid into the chosen map, "Сохранить" into a new one.
  QTest::mouseClick(Find("touchApply"), Qt::LeftButton);
  Settle();
  const std::string folder = prog_ + "touchmap/3x4/";
  EXPECT_EQ(IniFile::Load(folder + "Keypad.ini").ReadString("Map", "k13", ""), "2");
  notifier_.replies = {"Mine"};
  QTest::mouseClick(Find("touchSave"), Qt::LeftButton);
  Settle();
  ASSERT_EQ(notifier_.prompts.size(), 1u);
  EXPECT_EQ(notifier_.prompts[0], "Name of the new touch map:");
  const IniFile saved = IniFile::Load(folder + "Mine.ini");
  EXPECT_EQ(saved.ReadString("info", "Name", ""), "Mine");
  EXPECT_EQ(saved.ReadString("Map", "k13", ""), "2");
  EXPECT_TRUE(Items(maps).contains("Mine"));

  // A 3x5 canvas gives a grid of five rows, all of them shown.
  const int fourRows = grid->height();
  ChooseCanvasNamed("Canvas Touch 3x5");
  EXPECT_EQ(grid->rowCount(), 5);
  EXPECT_GT(grid->height(), fourRows);
  EXPECT_GE(grid->viewport()->height(), grid->visualItemRect(grid->item(4, 0)).bottom());
}

TEST_F(KeyboardPageTest, ShowsTheLanguageCaptions) {
  ShowPage(Page::kKeyboard);
  EXPECT_EQ(Find<QCheckBox>("NoKey")->text(), "Do not adapt the keys");
  EXPECT_EQ(Find<QPushButton>("touchSave")->text(), "Save");
  EXPECT_EQ(Find<QPushButton>("touchApply")->text(), "Apply");
  EXPECT_EQ(Find<QCheckBox>("OnRelas")->text(), "Handle key releases");
}

}  // namespace
}  // namespace kov::test

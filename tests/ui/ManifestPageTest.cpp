#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>

#include "MainWindowFixture.h"
#include "platform/Files.h"
#include "ui/GeneralPage.h"
#include "ui/ManifestPage.h"
#include "workspace/Manifest.h"

namespace kov::test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

class ManifestPageTest : public MainWindowFixture {
 protected:
  ManifestPage* View() { return static_cast<ManifestPage*>(Window().PageWidget(Page::kManifest)); }
  QTableWidget* Table() { return View()->Table(); }
  QPushButton* Save() { return View()->findChild<QPushButton*>("manifestSave"); }

  /// The rows as the table shows them, joined back to key=value.
  std::vector<std::string> Shown() {
    std::vector<std::string> rows;
    for (int row = 0; row < Table()->rowCount(); ++row) {
      rows.push_back(S(Table()->item(row, 0)->text() + "=" + Table()->item(row, 1)->text()));
    }
    return rows;
  }

  int RowOf(const QString& key) {
    for (int row = 0; row < Table()->rowCount(); ++row) {
      if (Table()->item(row, 0)->text() == key) return row;
    }
    return -1;
  }

  /// Edits a cell as a user does: a double click opens the editor (F2 is the about box's
  /// shortcut here), the text replaces the old, Return.
  void EditCell(int row, int column, const QString& text) {
    const QPoint cell = Table()->visualItemRect(Table()->item(row, column)).center();
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(Table()->viewport(), Qt::LeftButton, {}, cell);
    QLineEdit* editor = nullptr;
    for (QLineEdit* candidate : Table()->viewport()->findChildren<QLineEdit*>()) {
      if (candidate->isVisible()) editor = candidate;
    }
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
  }
};

TEST_F(ManifestPageTest, ShowsTheOpenedManifestAndSavesTheEditedTable) {
  Window();
  OpenGame("race");
  ShowPage(Page::kManifest);
  EXPECT_EQ(Table()->horizontalHeaderItem(0)->text(), "Attribute");
  EXPECT_EQ(Table()->horizontalHeaderItem(1)->text(), "Value");
  EXPECT_EQ(Save()->text(), "Save");
  EXPECT_THAT(Shown(), ElementsAreArray(Model().manifestTable));
  const int version = RowOf("MIDlet-Version");
  const int vendor = RowOf("MIDlet-Vendor");
  ASSERT_GE(version, 0);
  ASSERT_GE(vendor, 0);
  EXPECT_EQ(Table()->item(version, 1)->text(), "1.0.2");
  EXPECT_TRUE(Save()->isEnabled());

  EditCell(version, 1, "2.0");
  EditCell(vendor, 0, "MIDlet-Maker");
  EXPECT_EQ(Model().manifestTable[static_cast<std::size_t>(version)], "MIDlet-Version=2.0");
  EXPECT_EQ(Model().manifestTable[static_cast<std::size_t>(vendor)],
            "MIDlet-Maker=KOV PV fixtures");
  EXPECT_THAT(Shown(), ElementsAreArray(Model().manifestTable));

  QTest::mouseClick(Save(), Qt::LeftButton);
  Settle();
  const std::string saved = ReadFileBytes(ManifestPath(context_));
  EXPECT_THAT(saved, HasSubstr("MIDlet-Version: 2.0\r\n"));
  EXPECT_THAT(saved, HasSubstr("MIDlet-Maker: KOV PV fixtures\r\n"));
  EXPECT_THAT(saved, Not(HasSubstr("MIDlet-Vendor")));

  // Closing empties the table.
  auto* general = static_cast<GeneralPage*>(Window().PageWidget(Page::kGeneral));
  ShowPage(Page::kGeneral);
  QTest::mouseClick(general->CloseButton(), Qt::LeftButton);
  Settle();
  EXPECT_EQ(Table()->rowCount(), 0);
  EXPECT_FALSE(View()->isEnabled());
}

TEST_F(ManifestPageTest, PopUpMenuAddsAndDeletesKeysAndEachShowingDecidesOnSave) {
  Window();
  OpenGame("race");
  ShowPage(Page::kManifest);
  EXPECT_EQ(View()->AddKeyAction()->text(), "Добавить ключ");
  EXPECT_EQ(View()->DeleteKeyAction()->text(), "Удалить ключ");
  EXPECT_TRUE(Table()->actions().contains(View()->AddKeyAction()));
  EXPECT_TRUE(Table()->actions().contains(View()->DeleteKeyAction()));
  const std::vector<std::string> opened = Model().manifestTable;

  notifier_.replies = {"X-Added", ""};
  View()->AddKeyAction()->trigger();
  View()->AddKeyAction()->trigger();  // cancelled: nothing added
  Settle();
  ASSERT_EQ(Model().manifestTable.size(), opened.size() + 1);
  EXPECT_EQ(Model().manifestTable.back(), "X-Added=");
  const int added = Table()->rowCount() - 1;
  EXPECT_EQ(Table()->item(added, 0)->text(), "X-Added");
  EXPECT_EQ(Table()->item(added, 1)->text(), "");

  Table()->setCurrentCell(0, 1);
  View()->DeleteKeyAction()->trigger();
  Settle();
  std::vector<std::string> expected(opened.begin() + 1, opened.end());
  expected.push_back("X-Added=");
  EXPECT_EQ(Model().manifestTable, expected);
  EXPECT_THAT(Shown(), ElementsAreArray(expected));

  // Down to one row "Сохранить" stays as it was until the page is shown again.
  while (Model().manifestTable.size() > 1) {
    Table()->setCurrentCell(0, 0);
    View()->DeleteKeyAction()->trigger();
    Settle();
  }
  EXPECT_EQ(Table()->rowCount(), 1);
  EXPECT_TRUE(Save()->isEnabled());
  ShowPage(Page::kOptions);
  ShowPage(Page::kManifest);
  EXPECT_FALSE(Save()->isEnabled());

  notifier_.replies = {"X-Second"};
  View()->AddKeyAction()->trigger();
  Settle();
  EXPECT_FALSE(Save()->isEnabled());
  ShowPage(Page::kOptions);
  ShowPage(Page::kManifest);
  EXPECT_TRUE(Save()->isEnabled());
}

}  // namespace
}  // namespace kov::test

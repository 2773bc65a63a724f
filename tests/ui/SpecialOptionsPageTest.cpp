#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>

#include "MainWindowFixture.h"

namespace kov::test {
namespace {

using ::testing::ElementsAre;

class SpecialOptionsPageTest : public MainWindowFixture {
 protected:
  QWidget* PageShown() {
    ShowPage(Page::kSpecialOptions);
    return Window().PageWidget(Page::kSpecialOptions);
  }

  template <typename T>
  T* Find(const char* name) {
    T* widget = Window().PageWidget(Page::kSpecialOptions)->findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  /// Replaces a cell's text as a user does: a double click (F2 is the about box's shortcut
  /// here), the new text, Return.
  void EditCell(QTableWidget* table, int row, int column, const QString& text) {
    const QPoint cell = table->visualItemRect(table->item(row, column)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell);
    QLineEdit* editor = nullptr;
    for (QLineEdit* candidate : table->viewport()->findChildren<QLineEdit*>()) {
      if (candidate->isVisible()) editor = candidate;
    }
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    Settle();
  }
};

TEST_F(SpecialOptionsPageTest, KeepsItsOwnTextsWhateverTheLanguage) {
  QWidget* page = PageShown();
  EXPECT_EQ(Window().Tabs()->tabText(Window().Tabs()->indexOf(page)), "СпецОпции");
  EXPECT_EQ(Find<QCheckBox>("AddFile")->text(), "Добавлять в архив файл");
  EXPECT_EQ(Find<QPushButton>("extraAdd")->text(), "Добавить");
  EXPECT_EQ(Find<QTableWidget>("extraLines")->horizontalHeaderItem(0)->text(), "Параметр");
  QStringList titles;
  for (const QGroupBox* group : page->findChildren<QGroupBox*>()) titles << group->title();
  EXPECT_THAT(titles, testing::UnorderedElementsAre("Настройки", "Контексое меню"));
}

TEST_F(SpecialOptionsPageTest, EachBoxEditsItsSettingAndShowsTheModel) {
  PageShown();
  using Field = std::function<bool&(WindowModel&)>;
  const struct {
    const char* name;
    Field field;
  } boxes[] = {
      // First: it is usable only while "MANIFEST.MF" is ticked.
      {"MRepl", [](WindowModel& m) -> bool& { return m.options.ExtOption.MRepl; }},
      {"MANIFEST", [](WindowModel& m) -> bool& { return m.options.ExtOption.MANIFEST; }},
      {"AddFile", [](WindowModel& m) -> bool& { return m.options.ExtOption.AddFile; }},
      {"AddFileOverwrite", [](WindowModel& m) -> bool& { return m.options.AddFileOverwrite; }},
      {"TypeMenu", [](WindowModel& m) -> bool& { return m.typeMenu; }},
  };
  Find<QCheckBox>("MANIFEST")->click();
  Settle();
  for (const auto& c : boxes) {
    auto* box = Find<QCheckBox>(c.name);
    const bool before = c.field(Model());
    EXPECT_EQ(box->isChecked(), before) << c.name;
    box->click();
    EXPECT_EQ(c.field(Model()), !before) << c.name;
    Settle();
    EXPECT_EQ(box->isChecked(), !before) << c.name;

    c.field(Model()) = before;
    Model().Changed(ModelPart::kOptions);
    Settle();
    EXPECT_EQ(box->isChecked(), before) << c.name;
  }
}

TEST_F(SpecialOptionsPageTest, ManifestAndAddFileSwitchTheirControls) {
  PageShown();
  const std::vector<QWidget*> lines = {Find<QTableWidget>("extraLines"),
                                       Find<QPushButton>("extraAdd"),
                                       Find<QPushButton>("extraDelete"), Find<QCheckBox>("MRepl")};
  const std::vector<QWidget*> file = {Find<QLineEdit>("FName"), Find<QPlainTextEdit>("FText")};
  const struct {
    const char* box;
    const std::vector<QWidget*>& controls;
  } cases[] = {{"MANIFEST", lines}, {"AddFile", file}};
  for (const auto& c : cases) {
    auto* box = Find<QCheckBox>(c.box);
    ASSERT_FALSE(box->isChecked()) << c.box;
    for (QWidget* control : c.controls) {
      EXPECT_FALSE(control->isEnabled()) << c.box << " " << S(control->objectName());
    }
    box->click();
    Settle();
    for (QWidget* control : c.controls) {
      EXPECT_TRUE(control->isEnabled()) << c.box << " " << S(control->objectName());
    }
    box->click();
    Settle();
    for (QWidget* control : c.controls) {
      EXPECT_FALSE(control->isEnabled()) << c.box << " " << S(control->objectName());
    }
  }
  EXPECT_TRUE(Find<QCheckBox>("AddFileOverwrite")->isEnabled());
}

TEST_F(SpecialOptionsPageTest, ExtraLinesAreAddedEditedAndDeleted) {
  PageShown();
  Find<QCheckBox>("MANIFEST")->click();
  Settle();
  auto* table = Find<QTableWidget>("extraLines");
  ASSERT_EQ(table->rowCount(), 1);
  EXPECT_EQ(table->item(0, 0)->text(), "Adapted-By");
  EXPECT_EQ(table->item(0, 1)->text(), "KOV/PV");

  notifier_.replies = {"X-Phone"};
  QTest::mouseClick(Find<QPushButton>("extraAdd"), Qt::LeftButton);
  Settle();
  EXPECT_THAT(Model().options.ExtOption.Param, ElementsAre("Adapted-By=KOV/PV", "X-Phone="));
  ASSERT_EQ(table->rowCount(), 2);
  EXPECT_EQ(table->item(1, 0)->text(), "X-Phone");

  EditCell(table, 1, 1, "Nokia 6600");
  EditCell(table, 0, 0, "Adapted-With");
  EXPECT_THAT(Model().options.ExtOption.Param,
              ElementsAre("Adapted-With=KOV/PV", "X-Phone=Nokia 6600"));

  table->setCurrentCell(0, 0);
  QTest::mouseClick(Find<QPushButton>("extraDelete"), Qt::LeftButton);
  Settle();
  EXPECT_THAT(Model().options.ExtOption.Param, ElementsAre("X-Phone=Nokia 6600"));
  ASSERT_EQ(table->rowCount(), 1);
  EXPECT_EQ(table->item(0, 1)->text(), "Nokia 6600");
}

TEST_F(SpecialOptionsPageTest, TypedTextsGoToTheirSettings) {
  PageShown();
  Find<QCheckBox>("AddFile")->click();
  Settle();
  auto* name = Find<QLineEdit>("FName");
  auto* text = Find<QPlainTextEdit>("FText");
  auto* prefix = Find<QLineEdit>("Pref");
  EXPECT_EQ(name->text(), Q(Model().options.ExtOption.FName));
  EXPECT_EQ(prefix->text(), Q(Model().pref));

  name->selectAll();
  QTest::keyClicks(name, "Readme.txt");
  prefix->selectAll();
  QTest::keyClicks(prefix, "[Mine]");
  text->selectAll();
  QTest::keyClick(text, Qt::Key_Delete);
  QTest::keyClicks(text, "one");
  QTest::keyClick(text, Qt::Key_Return);
  QTest::keyClicks(text, "two");
  Settle();
  EXPECT_EQ(Model().options.ExtOption.FName, "Readme.txt");
  EXPECT_EQ(Model().pref, "[Mine]");
  EXPECT_THAT(Model().options.ExtOption.FText, ElementsAre("one", "two"));

  // A line break typed at the end stays in the memo while the model follows it.
  QTest::keyClick(text, Qt::Key_Return);
  Settle();
  EXPECT_THAT(Model().options.ExtOption.FText, ElementsAre("one", "two", ""));
  EXPECT_EQ(text->toPlainText(), "one\ntwo\n");
  QTest::keyClicks(text, "three");
  Settle();
  EXPECT_THAT(Model().options.ExtOption.FText, ElementsAre("one", "two", "three"));

  Model().options.ExtOption.FText = {"from", "the model"};
  Model().options.ExtOption.FName = "Other.txt";
  Model().pref = "[P]";
  Model().Changed(ModelPart::kOptions);
  Settle();
  EXPECT_EQ(text->toPlainText(), "from\nthe model");
  EXPECT_EQ(name->text(), "Other.txt");
  EXPECT_EQ(prefix->text(), "[P]");
}

}  // namespace
}  // namespace kov::test

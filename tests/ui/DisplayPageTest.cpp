// The page "Дисплей" as a user meets it: the enable rules through clicks, the option boxes,
// the size lists and the deviation field.

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <string_view>

#include "MainWindowFixture.h"
#include "ui/GeneralPage.h"

namespace kov::test {
namespace {

// The screen controls whose enabled state the rules set, in the order of State().
constexpr const char* kScreenControls[] = {
    "FromSize", "SetFull", "ReSizeScreen", "ToSize",  "dWid",       "Wid",
    "AsmMasks", "Asm",     "FullAsm",      "ReplAll", "caseGroup",  "Asing",
    "Return",   "Param",   "if",           "Kord",    "NoAdaptDisp"};

class DisplayPageTest : public MainWindowFixture {
 protected:
  QWidget* Shown() { return Window().PageWidget(Page::kDisplay); }

  QWidget* Find(const char* name) {
    auto* widget = Shown()->findChild<QWidget*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  /// Clicks a box or button on its mark, at the left: a box is wider than its caption.
  void Click(const char* name) {
    QWidget* widget = Find(name);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
    Settle();
  }

  void CloseGame() {
    auto* general = static_cast<GeneralPage*>(Window().PageWidget(Page::kGeneral));
    QTest::mouseClick(general->CloseButton(), Qt::LeftButton);
    Settle();
    ASSERT_FALSE(Model().open);
  }

  /// Whether each of kScreenControls can be used, as "1" and "0", in groups of 8, 2, 1, 5
  /// and 1 for reading.
  std::string State() {
    std::string state;
    int index = 0;
    for (const char* name : kScreenControls) {
      if (index == 8 || index == 10 || index == 11 || index == 16) state += ' ';
      state += Find(name)->isEnabled() ? '1' : '0';
      ++index;
    }
    return state;
  }
};

struct RuleCase {
  const char* name;
  std::vector<const char*> clicks;
  // "FromSize SetFull ReSizeScreen ToSize dWid Wid AsmMasks Asm, FullAsm ReplAll, caseGroup,
  // Asing Return Param if Kord, NoAdaptDisp"
  const char* state;
};

class DisplayRulesTest : public DisplayPageTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(DisplayRulesTest, ClicksSwitchTheScreenControls) {
  OpenGame();
  ShowPage(Page::kDisplay);
  for (const char* name : GetParam().clicks) Click(name);
  EXPECT_EQ(State(), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(
    Display, DisplayRulesTest,
    ::testing::Values(
        RuleCase{"Opened", {}, "11111111 01 1 11111 1"},
        RuleCase{"ReplAllOn", {"ReplAll"}, "11111111 01 0 00000 1"},
        RuleCase{"ReplAllOff", {"ReplAll", "ReplAll"}, "11111111 01 1 11111 1"},
        // FullAsm starts on.
        RuleCase{"Disassembling", {"Asm"}, "11111111 10 1 00000 1"},
        RuleCase{"DisassemblingFullAsmOff", {"Asm", "FullAsm"}, "11111111 10 1 11111 1"},
        RuleCase{"BackToMasks", {"Asm", "FullAsm", "AsmMasks"}, "11111111 01 1 11111 1"},
        // The context method reads no masks and has no FullAsm.
        RuleCase{"Context", {"Context"}, "11111111 00 0 00000 1"},
        RuleCase{"ContextThenMasks", {"Context", "AsmMasks"}, "11111111 01 1 11111 1"},
        RuleCase{"ContextThenAsm", {"Context", "Asm"}, "11111111 10 1 00000 1"},
        RuleCase{"ReSizeScreenOff", {"ReSizeScreen"}, "11100000 00 0 00000 1"},
        RuleCase{"ReSizeScreenOn", {"ReSizeScreen", "ReSizeScreen"}, "11111111 01 1 11111 1"},
        RuleCase{"ReSizeScreenOnKeepsReplAll",
                 {"ReplAll", "ReSizeScreen", "ReSizeScreen"},
                 "11111111 01 0 00000 1"},
        RuleCase{"NoAdaptDispOn", {"NoAdaptDisp"}, "00000000 00 0 00000 1"},
        // Turned off, it enables the size controls and applies the ReSizeScreen rule, the
        // group "В случаях:" with its boxes.
        RuleCase{"NoAdaptDispOff", {"NoAdaptDisp", "NoAdaptDisp"}, "11111111 01 1 11111 1"},
        RuleCase{"NoAdaptDispOffThenReplAll",
                 {"NoAdaptDisp", "NoAdaptDisp", "ReplAll", "ReplAll"},
                 "11111111 01 1 11111 1"},
        RuleCase{"NoAdaptDispOffKeepsReSizeScreenOff",
                 {"ReSizeScreen", "NoAdaptDisp", "NoAdaptDisp"},
                 "11100000 00 0 00000 1"}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST_F(DisplayPageTest, ClosedPageIsDisabledAndNoAdaptDispOutlivesAReopen) {
  EXPECT_FALSE(Shown()->isEnabled());
  OpenGame();
  ShowPage(Page::kDisplay);
  EXPECT_TRUE(Shown()->isEnabled());
  Click("NoAdaptDisp");
  EXPECT_TRUE(Model().options.NoAdaptDisp);
  CloseGame();
  EXPECT_FALSE(Shown()->isEnabled());
  OpenGame();
  EXPECT_TRUE(Shown()->isEnabled());
  EXPECT_EQ(State(), "00000000 00 0 00000 1");
  EXPECT_TRUE(static_cast<QCheckBox*>(Find("NoAdaptDisp"))->isChecked());
}

// Each box and button writes its option; the model's state shows on the widgets.
TEST_F(DisplayPageTest, BoxesWriteTheirOptionsAndShowTheModel) {
  OpenGame();
  ShowPage(Page::kDisplay);
  const AdaptOptions& o = Model().options;
  const struct {
    const char* name;
    const bool* option;
  } boxes[] = {{"SetFull", &o.SetFull},
               {"dWid", &o.dWid},
               {"ReplAll", &o.ReplAll},
               {"Asing", &o.Asing},
               {"Return", &o.Return},
               {"Param", &o.Param},
               {"if", &o.If},
               {"Kord", &o.Kord},
               {"ReSizeScreen", &o.ReSizeScreen},
               {"NoAdaptDisp", &o.NoAdaptDisp},
               {"FullAsm", &o.FullAsm}};  // last: usable with the disassembling method only
  for (const auto& box : boxes) {
    if (std::string_view(box.name) == "FullAsm") {
      Click("Asm");
      EXPECT_TRUE(o.Asm);
      EXPECT_FALSE(static_cast<QRadioButton*>(Find("AsmMasks"))->isChecked());
    }
    auto* check = static_cast<QCheckBox*>(Find(box.name));
    const bool before = *box.option;
    ASSERT_TRUE(check->isEnabled()) << box.name;
    Click(box.name);
    EXPECT_EQ(*box.option, !before) << box.name;
    EXPECT_EQ(check->isChecked(), !before) << box.name;
    Click(box.name);
    EXPECT_EQ(*box.option, before) << box.name;
  }
  Click("AsmMasks");
  EXPECT_FALSE(o.Asm);
  Click("Context");
  EXPECT_TRUE(o.Context);
  EXPECT_TRUE(static_cast<QRadioButton*>(Find("Context"))->isChecked());
  EXPECT_FALSE(static_cast<QRadioButton*>(Find("AsmMasks"))->isChecked());
  Click("AsmMasks");
  EXPECT_FALSE(o.Context);

  // A change that does not come from a click, as a profile's: the widgets follow.
  Model().options.Kord = false;
  Model().options.Asm = true;
  Model().options.Wid = "25";
  Model().Changed(ModelPart::kOptions);
  Settle();
  EXPECT_FALSE(static_cast<QCheckBox*>(Find("Kord"))->isChecked());
  EXPECT_TRUE(static_cast<QRadioButton*>(Find("Asm"))->isChecked());
  EXPECT_EQ(Find("Wid")->findChild<QLineEdit*>()->text(), "25");
}

TEST_F(DisplayPageTest, SizeListsSelectInTheModel) {
  OpenGame();
  ShowPage(Page::kDisplay);
  WindowModel& model = Model();
  const struct {
    const char* name;
    ListControl* list;
  } lists[] = {{"FromSize", &model.targetSizes}, {"ToSize", &model.sourceSizes}};
  for (const auto& entry : lists) {
    auto* box = static_cast<QComboBox*>(Find(entry.name));
    ASSERT_EQ(box->count(), static_cast<int>(entry.list->entries.size())) << entry.name;
    ASSERT_GE(box->count(), 3);
    ASSERT_FALSE(Window().Services().sizeIcon.isNull());
    EXPECT_EQ(box->itemIcon(0).cacheKey(), Window().Services().sizeIcon.cacheKey());
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Down);
    Settle();
    EXPECT_EQ(entry.list->selected, 1) << entry.name;
    EXPECT_EQ(box->currentText().toStdString(), entry.list->entries[1]);

    entry.list->SelectIndex(2);
    model.Changed(ModelPart::kLists);
    Settle();
    EXPECT_EQ(box->currentIndex(), 2) << entry.name;
  }
}

// The deviation field takes digits and Backspace only; its arrows step the number.
TEST_F(DisplayPageTest, DeviationFieldTakesDigitsOnly) {
  OpenGame();
  ShowPage(Page::kDisplay);
  auto* field = static_cast<QAbstractSpinBox*>(Find("Wid"));
  auto* edit = field->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  Click("dWid");
  ASSERT_TRUE(field->isEnabled());
  field->setFocus();
  edit->selectAll();
  QTest::keyClicks(field, "-1a2b-x3");
  EXPECT_EQ(edit->text(), "123");
  EXPECT_EQ(Model().options.Wid, "123");
  QTest::keyClick(field, Qt::Key_Backspace);
  EXPECT_EQ(Model().options.Wid, "12");
  QTest::keyClick(field, Qt::Key_Up);
  EXPECT_EQ(Model().options.Wid, "13");
  EXPECT_EQ(edit->text(), "13");
  field->stepDown();
  field->stepDown();
  EXPECT_EQ(Model().options.Wid, "11");
  edit->selectAll();
  QTest::keyClick(field, Qt::Key_Minus);
  EXPECT_EQ(Model().options.Wid, "11");
}

TEST_F(DisplayPageTest, ShowsTheLanguageCaptions) {
  ShowPage(Page::kDisplay);
  EXPECT_EQ(static_cast<QGroupBox*>(Find("caseGroup"))->title(), "In these cases:");
  EXPECT_EQ(static_cast<QGroupBox*>(Find("algorithmGroup"))->title(), "Replacement method");
  EXPECT_EQ(static_cast<QCheckBox*>(Find("Kord"))->text(), "Coordinates");
  EXPECT_EQ(static_cast<QRadioButton*>(Find("Asm"))->text(), "By disassembling class files");
  EXPECT_EQ(static_cast<QCheckBox*>(Find("NoAdaptDisp"))->text(), "Do not adapt the screen");
}

}  // namespace
}  // namespace kov::test

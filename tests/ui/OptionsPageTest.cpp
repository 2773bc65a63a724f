#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>

#include "MainWindowFixture.h"

namespace kov::test {
namespace {

using OptionsPageTest = MainWindowFixture;

TEST_F(OptionsPageTest, EachAutomationBoxEditsItsOptionUnderItsCaption) {
  Window();
  ShowPage(Page::kOptions);
  QWidget* page = Window().PageWidget(Page::kOptions);
  EXPECT_EQ(Window().Tabs()->tabText(Window().Tabs()->indexOf(page)), "Options");
  const QList<QGroupBox*> groups = page->findChildren<QGroupBox*>();
  ASSERT_EQ(groups.size(), 1);
  EXPECT_EQ(groups.front()->title(), "Automation");

  const struct {
    const char* name;
    bool AdaptOptions::*field;
    const char* caption;
  } boxes[] = {
      {"AutoKey", &AdaptOptions::AutoKey, "Try to detect the key layout automatically"},
      {"AutoAPI", &AdaptOptions::AutoAPI, "Add the needed APIs automatically"},
      {"AutoNokiaFIX", &AdaptOptions::AutoNokiaFIX, "Apply the Nokia Canvas FIX automatically"},
  };
  for (const auto& c : boxes) {
    auto* box = page->findChild<QCheckBox*>(c.name);
    ASSERT_NE(box, nullptr) << c.name;
    EXPECT_EQ(box->text(), c.caption);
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

}  // namespace
}  // namespace kov::test

#include "model/Controls.h"

#include <gtest/gtest.h>

#include "model/WindowModel.h"
#include "platform/Notifier.h"

namespace kov {
namespace {

TEST(ControlsTest, SelectionByTextIsExactAndKeepsTheOldOneWhenNothingMatches) {
  ListControl sizes;
  sizes.entries = {"176x220 ", "132x176", "240x320 "};
  EXPECT_TRUE(sizes.SelectText("132x176"));
  EXPECT_EQ(sizes.Shown(), "132x176");
  EXPECT_FALSE(sizes.SelectText("176x220"));  // the entry has a trailing blank
  EXPECT_FALSE(sizes.SelectText("132X176"));
  EXPECT_EQ(sizes.selected, 1);
}

TEST(ControlsTest, SelectionByIndexOutsideTheListSelectsNothing) {
  ListControl list;
  list.entries = {"a", "b"};
  for (const int index : {-1, 2, 99}) {
    list.SelectIndex(0);
    list.SelectIndex(index);
    EXPECT_EQ(list.selected, -1) << index;
    EXPECT_EQ(list.Shown(), "");
  }
}

TEST(ControlsTest, GridResizeKeepsCellsThatStay) {
  GridControl grid;
  grid.Resize(4, 3);
  grid.Cell(1, 2) = "-7 [x]";
  grid.Cell(3, 0) = "last";
  grid.Resize(5, 3);
  EXPECT_EQ(grid.Cell(1, 2), "-7 [x]");
  EXPECT_EQ(grid.Cell(3, 0), "last");
  EXPECT_EQ(grid.Cell(4, 2), "");
  grid.Resize(2, 3);
  EXPECT_THROW(grid.Cell(3, 0), std::out_of_range);
}

TEST(ControlsTest, ModelProgressIsObservedAndReleasedWithTheModel) {
  NullProgress initial;
  SilentNotifier notifier;
  Context context("/nowhere/", initial, notifier);
  int progressEvents = 0;
  {
    WindowModel model(context);
    model.Subscribe([&](ModelPart part) { progressEvents += part == ModelPart::kProgress; });
    context.GetProgress().SetOverall(42);
    EXPECT_EQ(model.progress.overall, 42);
  }
  context.GetProgress().SetOverall(7);  // the model is gone: nothing may point at it
  EXPECT_EQ(progressEvents, 1);
}

}  // namespace
}  // namespace kov

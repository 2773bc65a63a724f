#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/ConsoleNotifier.h"

namespace kov {
namespace {

TEST(ConsoleNotifierTest, MessagesGoToTheErrorStreamOneLineEach) {
  std::ostringstream out;
  std::istringstream in;
  ConsoleNotifier notifier(out, in, false);
  notifier.MessageBox("Bad class file a.class");
  notifier.ShowMes("Profile not found!");
  EXPECT_EQ(out.str(), "Bad class file a.class\nProfile not found!\n");
}

TEST(ConsoleNotifierTest, WithoutTerminalQuestionsAnswerTheInitialTextAndReadNothing) {
  std::ostringstream out;
  std::istringstream in("typed\n");
  ConsoleNotifier notifier(out, in, false);
  EXPECT_EQ(notifier.ShowWriteMes("Name:", "Touch1"), "Touch1");
  EXPECT_EQ(notifier.InputBox("Manifest", "Line:", "Key: value"), "Key: value");
  EXPECT_EQ(out.str(), "");
  std::string left;
  std::getline(in, left);
  EXPECT_EQ(left, "typed");
}

TEST(ConsoleNotifierTest, OnATerminalQuestionsReadOneLineEach) {
  std::ostringstream out;
  std::istringstream in("first\r\n\nsecond\n");
  ConsoleNotifier notifier(out, in, true);
  EXPECT_EQ(notifier.ShowWriteMes("Name", "Touch1"), "first");
  EXPECT_EQ(notifier.ShowWriteMes("Name", "Touch1"), "Touch1");  // empty line keeps it
  EXPECT_EQ(notifier.InputBox("Manifest", "Line", "a"), "second");
  EXPECT_EQ(notifier.ShowWriteMes("Name", "Touch1"), "Touch1");  // input ended
  EXPECT_EQ(notifier.InputBox("Manifest", "Line", "a"), "");     // input ended: cancel
  EXPECT_NE(out.str().find("Name [Touch1]: "), std::string::npos);
  EXPECT_NE(out.str().find("Manifest: Line [a]: "), std::string::npos);
}

}  // namespace
}  // namespace kov

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/Batch.h"
#include "app/ConsoleProgress.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

namespace kov {
namespace {

TEST(ProgressBarTest, FillsItsShareOfTheCells) {
  struct Row {
    std::int64_t position;
    std::int64_t maximum;
    const char* bar;
  };
  const Row rows[] = {
      {0, 100, "----------"},   {35, 100, "###-------"}, {100, 100, "##########"},
      {250, 100, "##########"}, {-3, 100, "----------"}, {5, 0, "----------"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ProgressBar(row.position, row.maximum, 10), row.bar)
        << row.position << "/" << row.maximum;
  }
}

// Off a terminal: the operation, then a line at its first percent, at every new ten and
// at 100, so a log of the run stays short.
TEST(TextConsoleTest, PlainLinesForOperationsAndEveryTenPercent) {
  std::ostringstream out;
  TextConsole console(out, false);
  console.SetOperation("Open app...");
  for (const int percent : {5, 7, 13, 20, 20, 100}) console.ShowProgress(percent, 0, 100);
  console.SetOperation("Adapt app...");
  for (const int percent : {35, 50, 80, 81, 95, 98, 100}) console.ShowProgress(percent, 3, 9);
  console.Interrupt();
  console.Close(false);
  EXPECT_EQ(out.str(),
            "Open app...\nOpen app... 5%\nOpen app... 13%\nOpen app... 20%\nOpen app... 100%\n"
            "Adapt app...\nAdapt app... 35%\nAdapt app... 50%\nAdapt app... 80%\n"
            "Adapt app... 95%\nAdapt app... 100%\n");
}

// On a terminal: one line redrawn in place; a message first clears it, and the end leaves
// the last state on a line of its own.
TEST(TextConsoleTest, TerminalLineIsRedrawnClearedForMessagesAndEnded) {
  std::ostringstream out;
  TextConsole console(out, true);
  console.Interrupt();  // nothing drawn yet: nothing to clear
  EXPECT_EQ(out.str(), "");
  console.SetOperation("Open app...");
  console.ShowProgress(50, 1, 4);
  const std::string drawn = out.str();
  EXPECT_EQ(drawn.substr(drawn.rfind('\r')),
            "\r\x1b[K[###############---------------]  50% [###---------] Open app...");
  console.Interrupt();
  EXPECT_TRUE(out.str().ends_with("\r\x1b[K"));
  out.str("");
  console.Close(false);  // the line was cleared: no empty line is left behind
  EXPECT_EQ(out.str(), "");
  console.ShowProgress(100, 4, 4);
  console.Close(false);
  EXPECT_TRUE(out.str().ends_with("] Open app...\n"));
}

TEST(AppendTextFileTest, CreatesThenAppendsEachTextWithALineEnd) {
  test::TempDir folder;
  const std::string path = folder.Path() + "log.txt";
  EXPECT_TRUE(AppendTextFile(path, "one\r\n"));
  EXPECT_TRUE(AppendTextFile(path, "two\r\n"));
  EXPECT_EQ(ReadFileBytes(path), "one\r\n\r\ntwo\r\n\r\n");
  EXPECT_FALSE(AppendTextFile(folder.Path() + "missing/log.txt", "x"));
}

}  // namespace
}  // namespace kov

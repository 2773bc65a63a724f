#include <gtest/gtest.h>

#include <string>

#include "app/CommandLine.h"
#include "support/TestSupport.h"

namespace kov {
namespace {

// Runs the program folder's kov with no display; keeps one of its two output streams.
std::string RunKov(const std::string& arguments, bool keepStdout, int* status) {
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY '" + test::ProgramDir() + "kov' " +
                              arguments + (keepStdout ? " 2>/dev/null" : " 2>&1 >/dev/null") +
                              " </dev/null";
  return test::RunCommand(command, status);
}

TEST(StartUpTest, UsageIsPrintedWithoutDisplayAndTheWindowedStartFails) {
  int status = 0;
  EXPECT_EQ(RunKov("'/?'", true, &status), std::string(kUsageText) + "\n");
  EXPECT_EQ(status, 2);
#if KOV_WITH_GUI
  EXPECT_EQ(RunKov("'/?'", false, &status),
            "kov: the main window needs a display (DISPLAY or WAYLAND_DISPLAY); /NoMainForm runs "
            "the console batch\n");
#else
  EXPECT_EQ(RunKov("'/?'", false, &status),
            "kov: the main window is not available in this build yet\n");
#endif
  EXPECT_EQ(status, 2);
}

// The batch starts without a display; with no profile it ends before touching anything.
TEST(StartUpTest, ConsoleModeRunsTheBatchWithoutDisplay) {
  int status = 0;
  EXPECT_EQ(RunKov("/NoMainForm", true, &status), "");
  EXPECT_EQ(status, 3);
  EXPECT_EQ(RunKov("/NoMainForm /NoProgress '/?'", false, &status), "Profile not found!\n");
  EXPECT_EQ(status, 3);
}

}  // namespace
}  // namespace kov

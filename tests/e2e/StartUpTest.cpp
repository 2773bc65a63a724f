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

// The window face is a module loaded only to show a window: the program links no Qt
// library, and a console run maps none.
TEST(StartUpTest, AConsoleRunMapsNoWindowLibrary) {
  int status = 0;
  const std::string linked = test::RunCommand("ldd '" + test::ProgramDir() + "kov'", &status);
  ASSERT_EQ(status, 0) << linked;
  EXPECT_EQ(linked.find("libQt"), std::string::npos) << linked;
  const std::string loaded = test::RunCommand(
      "LD_DEBUG=libs '" + test::ProgramDir() + "kov' /NoMainForm /NoProgress /NoMessage 2>&1",
      &status);
  EXPECT_EQ(status, 3);  // no profile: the batch ends at once
  EXPECT_NE(loaded.find("libzip"), std::string::npos) << loaded;  // the loader was heard
  EXPECT_EQ(loaded.find("libQt"), std::string::npos);
  EXPECT_EQ(loaded.find("kov-window"), std::string::npos);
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

#include <gtest/gtest.h>

#include <string>

#include "app/CommandLine.h"
#include "app/Help.h"
#include "platform/Files.h"
#include "platform/Text.h"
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

// The Linux way of asking: the help and the version on standard output, at once, whatever
// else the line holds, with a display or without, and no window library loaded.
TEST(StartUpTest, HelpAndVersionArePrintedAndNothingElseHappens) {
  for (const char* arguments : {"--help", "-h", "/NoMainForm --help", "'/?' -h"}) {
    SCOPED_TRACE(arguments);
    int status = -1;
    EXPECT_EQ(RunKov(arguments, true, &status), std::string(kHelpText));
    EXPECT_EQ(status, 0);
    const std::string loaded = test::RunCommand("DISPLAY=:99 LD_DEBUG=libs '" +
                                                test::ProgramDir() + "kov' " + arguments + " 2>&1");
    EXPECT_EQ(loaded.find("kov-window"), std::string::npos);
  }
  int status = -1;
  EXPECT_EQ(RunKov("--version", true, &status), std::string(kVersionText));
  EXPECT_EQ(status, 0);
}

// The man page is made from the help: each option the help lists is a tagged paragraph
// of the page, and each switch the help names is one the command line acts on.
TEST(StartUpTest, TheManPageAndTheCommandLineAgreeWithTheHelp) {
  const std::string page = ReadFileBytes(test::BuildPath("man/kov.1"));
  std::size_t options = 0;
  for (const std::string& line : SplitLines(std::string(kHelpText))) {
    if (line.size() < 26 || !line.starts_with("  ") || line[2] == ' ' || line[24] != ' ' ||
        line[25] == ' ' || line.substr(2, 22).find("  ") == std::string::npos) {
      continue;
    }
    std::string tag = line.substr(2, 22);
    tag.erase(tag.find_last_not_of(' ') + 1);
    if (tag.front() != '/' && tag.front() != '-') continue;
    ++options;
    std::string escaped;
    for (char c : tag) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(page.find(".TP\n.B " + escaped + "\n"), std::string::npos) << tag;
  }
  EXPECT_GE(options, 12u);
  // The switches the program reads, each with a value to show it is taken.
  const CommandLine line = ParseCommandLine(std::vector<std::string>{
      "kov", "/NoMainForm", "/NoProgress", "/NoMessage", "/LogNoReWrite", "/profile", "/p.jap",
      "/SaveTo", "/out/", "/SaveLog", "/log.txt", "/Jobs", "3", "/g/a.jar", "/ToName", "b.jar"});
  EXPECT_EQ(line.mode, RunMode::kConsole);
  EXPECT_TRUE(line.noProgress && line.batch.noMessage && line.batch.logAppend);
  EXPECT_EQ(line.batch.profilePath, "/p.jap");
  EXPECT_EQ(line.batch.saveTo, "/out/");
  EXPECT_EQ(line.batch.saveLogs, std::vector<std::string>{"/log.txt"});
  EXPECT_EQ(line.batch.jobs, 3);
  EXPECT_EQ(line.batch.toName, "b.jar");
  for (const char* sw : {"/NoMainForm", "/profile", "/SaveTo", "/ToName", "/SaveLog",
                         "/LogNoReWrite", "/NoProgress", "/NoMessage", "/Jobs", "/CreateProfile",
                         "/?", "--help", "--version"}) {
    EXPECT_NE(kHelpText.find(sw), std::string_view::npos) << sw;
  }
}

}  // namespace
}  // namespace kov

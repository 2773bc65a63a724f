#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Files.h"
#include "platform/Process.h"
#include "support/TestSupport.h"

namespace kov {
namespace {

using test::ScopedVariable;
using test::TempDir;

/// The processes other than this one whose environment holds KOV_TEST_RUN=token: a program
/// started while the variable was set, and everything it started. A process that has ended
/// but is not yet reaped shows no environment, so it counts as gone.
std::vector<pid_t> ProcessesOfRun(const std::string& token) {
  const std::string wanted = "KOV_TEST_RUN=" + token;
  std::vector<pid_t> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(name));
    if (pid == ::getpid()) continue;
    std::ifstream file(entry.path() / "environ", std::ios::binary);
    const std::string environment((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
    for (std::size_t start = 0; start < environment.size();) {
      const std::size_t end = std::min(environment.find('\0', start), environment.size());
      if (environment.compare(start, end - start, wanted) == 0) {
        found.push_back(pid);
        break;
      }
      start = end + 1;
    }
  }
  return found;
}

std::string MakeScript(const TempDir& dir, const std::string& name, mode_t mode) {
  const std::string path = dir.Write(name, "#!/bin/sh\nexit 0\n");
  ::chmod(path.c_str(), mode);
  return path;
}

TEST(ProcessTest, ReportsTheExitCode) {
  for (const int code : {0, 3, 255}) {
    const ExternalResult result =
        RunExternal("/bin/sh", {"-c", "exit " + std::to_string(code)}, "", 10000);
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, code);
  }
}

TEST(ProcessTest, RunsInTheWorkingFolderWithArgumentsPassedVerbatim) {
  TempDir dir;
  // The arguments reach the program unchanged: no shell of ours splits or expands them.
  const ExternalResult result = RunExternal(
      "sh", {"-c", "printf '%s|' \"$@\" > out", "sh", "a b", "*", "$HOME"}, dir.Path(), 10000);
  ASSERT_TRUE(result.started);
  EXPECT_TRUE(result.finished);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir.Path() + "out"), "a b|*|$HOME|");
}

TEST(ProcessTest, StandardInputIsEmpty) {
  TempDir dir;
  const ExternalResult result = RunExternal("/bin/sh", {"-c", "cat > in"}, dir.Path(), 10000);
  EXPECT_TRUE(result.finished);
  EXPECT_EQ(ReadFileBytes(dir.Path() + "in"), "");
}

TEST(ProcessTest, ARelativeProgramPathIsTakenFromTheCurrentFolder) {
  TempDir dir;
  TempDir work;
  dir.Write("tool.sh", "#!/bin/sh\necho ran > ran\n");
  ::chmod((dir.Path() + "tool.sh").c_str(), 0755);
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  const ExternalResult result = RunExternal("./tool.sh", {}, work.Path(), 10000);
  std::filesystem::current_path(old);
  EXPECT_TRUE(result.finished);
  EXPECT_TRUE(std::filesystem::exists(work.Path() + "ran"));
}

TEST(ProcessTest, DoesNotStartWhatCannotRun) {
  TempDir dir;
  const std::string notExecutable = MakeScript(dir, "plain.sh", 0644);
  const struct {
    std::string program, folder;
  } cases[] = {
      {dir.Path() + "missing", ""},
      {"kov-no-such-program-anywhere", ""},
      {notExecutable, ""},
      {dir.Path(), ""},                            // a folder
      {"/bin/sh", dir.Path() + "no-such-folder"},  // missing working folder
  };
  for (const auto& c : cases) {
    const ExternalResult result = RunExternal(c.program, {"-c", "exit 0"}, c.folder, 10000);
    EXPECT_FALSE(result.started) << c.program << " in " << c.folder;
    EXPECT_FALSE(result.finished) << c.program;
    EXPECT_EQ(result.exitCode, 0) << c.program;
  }
}

TEST(ProcessTest, AProgramEndingWithinItsTimeOutFinishes) {
  const ExternalResult result = RunExternal("/bin/sh", {"-c", "sleep 0.3; exit 7"}, "", 60000);
  EXPECT_TRUE(result.finished);
  EXPECT_EQ(result.exitCode, 7);
}

// At the time-out the program is killed with all it started, and reaped, so nothing of it
// writes into the work folder later. Each program would run for two minutes: one that is
// not killed outlives the wait below, and "late" shows one that was killed too late.
TEST(ProcessTest, TimeOutKillsTheProgramAndAllItStarted) {
  const struct {
    const char* name;
    const char* script;
  } cases[] = {
      {"the program's own command", "echo started > started; sleep 120; echo late > late"},
      {"a job of the program", "echo started > started; (sleep 120; echo late > late) & wait"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const ScopedVariable run("KOV_TEST_RUN", dir.Path());
    const ExternalResult result = RunExternal("/bin/sh", {"-c", c.script}, dir.Path(), 2000);
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.finished);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.Path() + "started")) << "the program never ran";
    // The program itself is reaped: this process has no child left, running or ended.
    const pid_t left = ::waitpid(-1, nullptr, WNOHANG);
    const int why = errno;
    EXPECT_EQ(left, -1);
    EXPECT_EQ(why, ECHILD);
    // What it started was killed with it; the kernel ends it a moment later.
    EXPECT_TRUE(test::WaitFor([&] { return ProcessesOfRun(dir.Path()).empty(); }))
        << "still running: " << ::testing::PrintToString(ProcessesOfRun(dir.Path()));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "late"));
  }
}

TEST(ProcessTest, FindProgramSearchesPathForBareNames) {
  TempDir dir;
  const std::string tool = MakeScript(dir, "kovtool", 0755);
  MakeScript(dir, "kovplain", 0644);
  std::filesystem::create_directory(dir.Path() + "kovfolder");
  {
    const ScopedVariable path("PATH", "/nonexistent:" + dir.Path());
    EXPECT_EQ(FindProgram("kovtool"), dir.Path() + "kovtool");
    EXPECT_EQ(FindProgram("kovplain"), "");
    EXPECT_EQ(FindProgram("kovfolder"), "");
    EXPECT_EQ(FindProgram("sh"), "");  // not on this PATH
  }
  EXPECT_NE(FindProgram("sh"), "");
  EXPECT_EQ(FindProgram(tool), tool);  // a path is taken as it is
  EXPECT_EQ(FindProgram(dir.Path() + "kovplain"), "");
  EXPECT_EQ(FindProgram(dir.Path() + "missing"), "");
  EXPECT_EQ(FindProgram(""), "");
}

// A copy of this process says its result down the pipe and ends with its status; one
// ended by a signal is told apart.
TEST(ProcessTest, AChildSaysWhatItHasToSayAndEndsWithItsStatus) {
  const std::optional<ChildProcess> talker =
      StartChild([](const std::function<void(std::string_view)>& say) {
        say("written to ");
        say("out/Game.jar");
        return 5;
      });
  ASSERT_TRUE(talker.has_value());
  const std::optional<ChildProcess> killed =
      StartChild([](const std::function<void(std::string_view)>&) {
        raise(SIGKILL);
        return 0;
      });
  ASSERT_TRUE(killed.has_value());
  std::map<long, ChildEnd> ends;
  for (int i = 0; i < 2; ++i) {
    const std::optional<ChildEnd> end = WaitForAnyChild();
    ASSERT_TRUE(end.has_value());
    ends[end->pid] = *end;
  }
  EXPECT_FALSE(ends[talker->pid].signaled);
  EXPECT_EQ(ends[talker->pid].code, 5);
  EXPECT_EQ(ReadPipeToEnd(talker->pipe), "written to out/Game.jar");
  EXPECT_TRUE(ends[killed->pid].signaled);
  EXPECT_EQ(ends[killed->pid].code, SIGKILL);
  EXPECT_EQ(ReadPipeToEnd(killed->pipe), "");
}

}  // namespace
}  // namespace kov

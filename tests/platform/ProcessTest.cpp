#include "platform/Process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/Files.h"
#include "support/TestSupport.h"

namespace kov {
namespace {

using namespace std::chrono_literals;
using test::TempDir;

/// Sets PATH for one test and puts the old value back.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& value) {
    const char* old = std::getenv("PATH");
    if (old != nullptr) old_ = old;
    had_ = old != nullptr;
    ::setenv("PATH", value.c_str(), 1);
  }
  ~ScopedPath() {
    if (had_) {
      ::setenv("PATH", old_.c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }
  ScopedPath(const ScopedPath&) = delete;
  ScopedPath& operator=(const ScopedPath&) = delete;

 private:
  std::string old_;
  bool had_ = false;
};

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

TEST(ProcessTest, TimeOutKillsTheProgramAndReturnsPromptly) {
  const auto start = std::chrono::steady_clock::now();
  const ExternalResult result = RunExternal("sleep", {"5"}, "", 200);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(result.started);
  EXPECT_FALSE(result.finished);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_GE(elapsed, 200ms);
  EXPECT_LT(elapsed, 2s);
}

TEST(ProcessTest, TimeOutAlsoStopsWhatTheProgramStarted) {
  TempDir dir;
  // A subshell of the program writes late into the work folder.
  const ExternalResult result =
      RunExternal("/bin/sh", {"-c", "(sleep 0.6; echo late > late) & wait"}, dir.Path(), 100);
  EXPECT_FALSE(result.finished);
  std::this_thread::sleep_for(1200ms);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "late"));
}

TEST(ProcessTest, FindProgramSearchesPathForBareNames) {
  TempDir dir;
  const std::string tool = MakeScript(dir, "kovtool", 0755);
  MakeScript(dir, "kovplain", 0644);
  std::filesystem::create_directory(dir.Path() + "kovfolder");
  {
    const ScopedPath path("/nonexistent:" + dir.Path());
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

}  // namespace
}  // namespace kov

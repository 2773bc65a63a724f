// A run killed at any moment while it adapts a JAR in place leaves the old JAR or the whole
// new one, never a part of one, and the next run succeeds and clears what the killed one
// left behind.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>
#include <thread>

#include "ProgramCopy.h"
#include "platform/Files.h"
#include "platform/Text.h"

extern char** environ;

namespace kov::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 30;

/// The entries of a JAR as "size crc name" lines: what it holds, not when it was written.
std::string Contents(const std::string& jar) {
  int status = -1;
  std::string listing;
  for (const std::string& line : SplitLines(RunCommand("unzip -v " + Quoted(jar), &status))) {
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string word; words >> word;) fields.push_back(word);
    // Length Method Size Cmpr Date Time CRC-32 Name
    if (fields.size() == 8 && fields[0] != "Length" && fields[0] != "--------") {
      listing += fields[0] + " " + fields[6] + " " + fields[7] + "\n";
    }
  }
  return status == 0 ? listing : std::string();
}

class CrashSafetyTest : public ProgramCopyTest {
 protected:
  /// Starts the batch on the JAR without waiting; answers its process id.
  pid_t Start(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {prog_ + "kov", "/NoMainForm", "/NoProgress"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      if (std::strncmp(*variable, "DISPLAY=", 8) != 0 &&
          std::strncmp(*variable, "WAYLAND_DISPLAY=", 16) != 0) {
        env.push_back(*variable);
      }
    }
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(error, 0) << std::strerror(error);
    return pid;
  }

  /// The hidden files a run left beside the JAR.
  std::vector<std::string> HiddenFiles() const {
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(games_)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(".")) found.push_back(name);
    }
    return found;
  }
};

TEST_F(CrashSafetyTest, AKilledRunLeavesTheOldJarOrTheNewOneAndTheNextRunSucceeds) {
  std::string source = BuildPath("fixtures/race.jar");
  if (HaveCorpus() && FileExists(CorpusDir() + "/Assault_S55.jar")) {
    source = CorpusDir() + "/Assault_S55.jar";
  }
  const std::string original = ReadFileBytes(source);
  const std::string profile = prog_ + "profile/Nokia176x220.jap";  // in place, with backup
  const std::string jar = root_.Write("games/game.jar", original);

  // Whole runs first: what the adapted JAR holds, and how long the quickest run takes.
  Clock::duration whole = Clock::duration::max();
  for (int i = 0; i < 3; ++i) {
    root_.Write("games/game.jar", original);
    const Clock::time_point started = Clock::now();
    const pid_t pid = Start({"/profile", profile, jar});
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    whole = std::min(whole, Clock::now() - started);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  const std::string adapted = Contents(jar);
  ASSERT_FALSE(adapted.empty());
  ASSERT_NE(adapted, Contents(source));
  const long long wholeUs = std::chrono::duration_cast<std::chrono::microseconds>(whole).count();

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<long long> moment(0, wholeUs * 6 / 5);
  int killedWhileRunning = 0;
  int killedWhilePacking = 0;
  for (int i = 0; i < kRuns; ++i) {
    // Every third run is killed the moment its new JAR begins to appear beside the old one;
    // the others at a random moment of the whole run.
    const bool whilePacking = i % 3 == 0;
    const long long at = moment(random);
    SCOPED_TRACE("run " + std::to_string(i) + ", killed " +
                 (whilePacking ? "while packing" : "after " + std::to_string(at) + " us"));
    root_.Write("games/game.jar", original);
    fs::remove(jar + ".bak");
    fs::remove(games_ + "game.jad");

    const pid_t pid = Start({"/profile", profile, jar});
    ASSERT_GT(pid, 0);
    int status = 0;
    pid_t ended = 0;
    if (whilePacking) {
      while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && HiddenFiles().empty()) {
      }
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(at));
    }
    if (ended == 0) {
      kill(pid, SIGKILL);
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
    }
    if (WIFSIGNALED(status)) {
      ++killedWhileRunning;
      if (whilePacking) ++killedWhilePacking;
    }

    ASSERT_TRUE(FileExists(jar)) << "the JAR's path is empty";
    const std::string left = ReadFileBytes(jar);
    if (left != original) {
      EXPECT_EQ(Contents(jar), adapted) << "neither the old JAR nor the new";
    }
    if (FileExists(jar + ".bak")) {
      EXPECT_EQ(ReadFileBytes(jar + ".bak"), original);
    }

    const ProgramRun run = Batch({"/profile", profile, jar});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(IsAdaptedJar(jar));
    EXPECT_EQ(ReadFileBytes(jar + ".bak"), original);
    EXPECT_THAT(HiddenFiles(), ::testing::IsEmpty());
    EXPECT_FALSE(fs::exists(prog_ + "temp"));
  }
  // The moments span the run: many kills land while it works, some while it packs.
  EXPECT_GT(killedWhileRunning, kRuns / 3);
  EXPECT_GT(killedWhilePacking, 0);
}

}  // namespace
}  // namespace kov::test

// A run killed at any moment while it adapts a JAR in place leaves the old JAR or the whole
// new one, never a part of one, and the next run succeeds and clears what the killed one
// left behind.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>

#include "ProgramCopy.h"
#include "platform/Files.h"
#include "platform/Text.h"

extern char** environ;

namespace kov::test {
namespace {

namespace fs = std::filesystem;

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

/// One run of the batch, traced and perhaps killed: how it ended, how many system-call
/// stops it made, and whether it was killed.
struct TracedRun {
  int status = 0;
  long stops = 0;
  bool killed = false;
};

class CrashSafetyTest : public ProgramCopyTest {
 protected:
  /// Runs the batch on the JAR under ptrace, stopped at every entry to and exit from a
  /// system call, and kills it at stop `killAt` (1 is the first), or `afterNewJar` stops
  /// after its new JAR has appeared beside the old one (never for -1). The kill moments are
  /// points of the run's own work, not of the clock, so a busy machine moves none of them.
  /// Answers nullopt when this machine does not let a process trace its child.
  std::optional<TracedRun> RunTraced(const std::vector<std::string>& arguments, long killAt,
                                     long afterNewJar) {
    std::vector<std::string> all = {prog_ + "kov", "/NoMainForm", "/NoProgress"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : all) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // LeakSanitizer stops the process's threads with ptrace at exit, which a process that
    // is traced already cannot do: under the sanitizers the leak check is left to the other
    // tests.
    std::string sanitizer = "ASAN_OPTIONS=detect_leaks=0";
    std::vector<char*> env;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      if (std::strncmp(*variable, "ASAN_OPTIONS=", 13) == 0) {
        sanitizer = std::string(*variable) + ":detect_leaks=0";
      } else if (std::strncmp(*variable, "DISPLAY=", 8) != 0 &&
                 std::strncmp(*variable, "WAYLAND_DISPLAY=", 16) != 0) {
        env.push_back(*variable);
      }
    }
    env.push_back(sanitizer.data());
    env.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
      if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(kNoTrace);
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      raise(SIGSTOP);
      execve(argv[0], argv.data(), env.data());
      _exit(127);
    }
    TracedRun run;
    if (pid < 0 || waitpid(pid, &run.status, 0) != pid) return std::nullopt;
    if (WIFEXITED(run.status) && WEXITSTATUS(run.status) == kNoTrace) return std::nullopt;
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int pending = 0;
    long sinceNewJar = -1;
    while (true) {
      ptrace(PTRACE_SYSCALL, pid, nullptr, pending);
      pending = 0;
      if (waitpid(pid, &run.status, 0) != pid) return run;
      if (WIFEXITED(run.status) || WIFSIGNALED(run.status)) return run;
      const int signal = WSTOPSIG(run.status);
      if (signal != (SIGTRAP | 0x80)) {
        pending = signal == SIGTRAP ? 0 : signal;  // the trap after exec is ours
        continue;
      }
      ++run.stops;
      if (afterNewJar >= 0 && sinceNewJar < 0 && !HiddenFiles().empty()) sinceNewJar = 0;
      if (run.stops == killAt || (sinceNewJar >= 0 && sinceNewJar++ == afterNewJar)) {
        kill(pid, SIGKILL);
        waitpid(pid, &run.status, 0);
        run.killed = true;
        return run;
      }
    }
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

  static constexpr int kNoTrace = 121;
};

TEST_F(CrashSafetyTest, AKilledRunLeavesTheOldJarOrTheNewOneAndTheNextRunSucceeds) {
  std::string source = BuildPath("fixtures/race.jar");
  if (HaveCorpus() && FileExists(CorpusDir() + "/Assault_S55.jar")) {
    source = CorpusDir() + "/Assault_S55.jar";
  }
  const std::string original = ReadFileBytes(source);
  const std::string profile = prog_ + "profile/Nokia176x220.jap";  // in place, with backup
  const std::string jar = root_.Write("games/game.jar", original);

  // A whole run first: what the adapted JAR holds, and how many stops the run makes.
  const std::optional<TracedRun> whole = RunTraced({"/profile", profile, jar}, -1, -1);
  if (!whole) GTEST_SKIP() << "this machine does not let a process trace its child (ptrace)";
  ASSERT_TRUE(WIFEXITED(whole->status) && WEXITSTATUS(whole->status) == 0) << whole->status;
  const std::string adapted = Contents(jar);
  ASSERT_FALSE(adapted.empty());
  ASSERT_NE(adapted, Contents(source));

  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<long> moment(1, whole->stops);
  std::uniform_int_distribution<long> packingMoment(0, 5);
  int killed = 0;
  int killedWhilePacking = 0;
  for (int i = 0; i < kRuns; ++i) {
    // Every third run is killed while its new JAR is written beside the old one (from the
    // moment the file is there to just after it is renamed over the old); the others at a
    // random point of the whole run.
    const bool whilePacking = i % 3 == 0;
    const long at = whilePacking ? packingMoment(random) : moment(random);
    SCOPED_TRACE("run " + std::to_string(i) + ", killed at stop " + std::to_string(at) +
                 (whilePacking ? " after the new JAR appeared" : ""));
    root_.Write("games/game.jar", original);
    fs::remove(jar + ".bak");
    fs::remove(games_ + "game.jad");

    const std::optional<TracedRun> run =
        RunTraced({"/profile", profile, jar}, whilePacking ? -1 : at, whilePacking ? at : -1);
    ASSERT_TRUE(run.has_value());
    if (run->killed) {
      ++killed;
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

    const ProgramRun next = Batch({"/profile", profile, jar});
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.err, "");
    EXPECT_TRUE(IsAdaptedJar(jar));
    EXPECT_EQ(ReadFileBytes(jar + ".bak"), original);
    EXPECT_THAT(HiddenFiles(), ::testing::IsEmpty());
    EXPECT_FALSE(fs::exists(prog_ + "temp"));
  }
  // Nearly every run is killed, and those of every third while the new JAR is written.
  EXPECT_GT(killed, kRuns * 3 / 4);
  EXPECT_EQ(killedWhilePacking, kRuns / 3);
}

}  // namespace
}  // namespace kov::test

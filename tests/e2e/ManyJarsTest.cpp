// A batch of many JARs: every JAR named or found below a named folder is adapted as a
// batch of that JAR alone would adapt it, each in its own work folder, with one result
// line per JAR and an exit status that is the worst of them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "ProgramCopy.h"
#include "app/ManyJars.h"
#include "platform/Files.h"
#include "platform/Text.h"

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using ::testing::UnorderedElementsAreArray;

namespace kov::test {
namespace {

namespace fs = std::filesystem;

class ManyJarsTest : public ProgramCopyTest {
 protected:
  /// The class entries of a JAR with their bytes.
  static std::map<std::string, std::string> Classes(const std::string& jar) {
    std::map<std::string, std::string> classes;
    for (const std::string& entry : SplitLines(RunCommand("unzip -Z1 " + Quoted(jar)))) {
      if (entry.ends_with(".class")) {
        classes[entry] = RunCommand("unzip -p " + Quoted(jar) + " " + Quoted(entry));
      }
    }
    return classes;
  }

  /// What the program folder holds of batch work folders and their locks.
  std::vector<std::string> WorkFoldersLeft() const {
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(prog_)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("temp")) left.push_back(name);
    }
    return left;
  }

  /// The result lines of a run, without the summary.
  static std::vector<std::string> ResultLines(const std::string& out) {
    std::vector<std::string> lines = SplitLines(out);
    if (!lines.empty() && lines.back().starts_with("kov: ")) lines.pop_back();
    return lines;
  }
};

TEST_F(ManyJarsTest, AdaptsEveryJarAsItsOwnBatchWouldAndReportsEachOne) {
  const std::vector<std::string> games = {"race", "tank", "steer", "snake"};
  fs::create_directories(games_ + "shelf/deeper");
  for (const std::string& game : games) Game(game, "shelf/" + game + ".jar");
  Game("race", "shelf/deeper/Race2.JAR");
  const std::string broken = root_.Write("games/shelf/deeper/broken.jar", "no archive at all");
  const std::string named = Game("tank", "tank-named.jar");
  const std::string profile = prog_ + "profile/Nokia176x220.jap";
  const auto before = FilesOutside({"prog/", "out/", "logs/", "single/"});

  const ProgramRun run = Batch({"/profile", profile, "/SaveTo", "out/", "/SaveLog", "logs/",
                                "/Jobs", "3", games_ + "shelf/", named,
                                root_.Path() + "nowhere.jar"});
  EXPECT_EQ(run.status, 1) << run.out << run.err;  // the broken JAR is the worst
  const std::string out = root_.Path() + "out/";
  std::vector<std::string> expected;
  for (const std::string& game : games) {
    expected.push_back("0\t" + games_ + "shelf/" + game + ".jar\t" + out + game + ".jar");
  }
  expected.push_back("0\t" + games_ + "shelf/deeper/Race2.JAR\t" + out + "deeper/Race2.JAR");
  expected.push_back("0\t" + named + "\t" + out + "tank-named.jar");
  expected.push_back("1\t" + broken + "\tZip Error: Cannot open \"" + broken +
                     "\": Not a zip archive");
  expected.push_back("4\t" + root_.Path() + "nowhere.jar\tFile not found!");
  EXPECT_THAT(ResultLines(run.out), UnorderedElementsAreArray(expected));
  EXPECT_THAT(SplitLines(run.out).back(), StartsWith("kov: 8 JARs, 6 written, 2 not written, in "));
  EXPECT_THAT(WorkFoldersLeft(), IsEmpty());
  EXPECT_EQ(FilesOutside({"prog/", "out/", "logs/", "single/"}), before);  // inputs untouched
  EXPECT_THAT(ReadFileBytes(root_.Path() + "logs/deeper/broken.log"), HasSubstr("Not a zip"));

  // Each output is what a batch of that JAR alone writes.
  for (const std::string& game : games) {
    SCOPED_TRACE(game);
    const ProgramRun single = Batch({"/profile", profile, "/SaveTo", root_.Path() + "single/",
                                     games_ + "shelf/" + game + ".jar"});
    ASSERT_EQ(single.status, 0) << single.err;
    const auto classes = Classes(out + game + ".jar");
    EXPECT_FALSE(classes.empty());
    EXPECT_EQ(classes, Classes(root_.Path() + "single/" + game + ".jar"));
    EXPECT_TRUE(IsAdaptedJar(out + game + ".jar"));
    // Its own log: the game's name from its manifest.
    const std::string name = static_cast<char>(std::toupper(game[0])) + game.substr(1);
    EXPECT_THAT(ReadFileBytes(root_.Path() + "logs/" + game + ".log"),
                HasSubstr("Name: " + name + "\r\n"));
  }
}

TEST_F(ManyJarsTest, TwoJarsBoundForOneOutputAreNotBothWritten) {
  const std::string first = Game("race", "race.jar");
  fs::create_directories(games_ + "other");
  const std::string second = Game("tank", "other/race.jar");
  const ProgramRun run = Batch({"/profile", prog_ + "profile/Nokia176x220.jap", "/SaveTo",
                                "out/", first, second});
  EXPECT_EQ(run.status, 1);
  const std::string output = root_.Path() + "out/race.jar";
  EXPECT_THAT(ResultLines(run.out),
              UnorderedElementsAreArray(
                  {"0\t" + first + "\t" + output,
                   "1\t" + second + "\tNot adapted: " + first + " of this batch is written to " +
                       output}));
  EXPECT_EQ(Classes(output).count("race/RaceMIDlet.class"), 1u);
}

TEST_F(ManyJarsTest, WhatABatchOfManyCannotDoIsRefusedBeforeAnyRun) {
  const std::string a = Game("race");
  const std::string b = Game("tank");
  const std::string profile = prog_ + "profile/Nokia176x220.jap";
  const auto before = FilesOutside({"prog/"});
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    int status;
    const char* err;
  } cases[] = {
      {"one output name", {"/profile", profile, a, b, "/ToName", "x.jar"}, 1, "/ToName"},
      {"one log file", {"/profile", profile, "/SaveLog", root_.Path() + "log.txt", a, b}, 1,
       "names a folder"},
      {"no profile", {"/profile", root_.Path() + "none.jap", a, b}, 3, "Profile not found!"},
      {"no JAR in the folder", {"/profile", profile, root_.Path() + "prog/lng"}, 4,
       "File not found!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramRun run = Batch(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_THAT(run.err, HasSubstr(c.err));
    EXPECT_EQ(FilesOutside({"prog/"}), before);
  }
}

TEST(WorstStatusTest, NotWrittenOutranksNotFoundOutranksALogNotWritten) {
  EXPECT_EQ(WorstStatus({}), 0);
  EXPECT_EQ(WorstStatus({0, 0}), 0);
  EXPECT_EQ(WorstStatus({0, 5, 0}), 5);
  EXPECT_EQ(WorstStatus({5, 4, 0}), 4);
  EXPECT_EQ(WorstStatus({4, 1, 5}), 1);
}

}  // namespace
}  // namespace kov::test

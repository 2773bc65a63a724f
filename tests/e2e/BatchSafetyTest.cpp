// The console batch never loses the user's JAR and its exit status never lies: a JAR that
// does not extract whole is not adapted, a written JAR is a success whatever the JAD did,
// paths in the work folder are refused, and a kept backup is reported as kept.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "ProgramCopy.h"
#include "platform/Files.h"
#include "workspace/ZipForgery.h"

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace kov::test {
namespace {

namespace fs = std::filesystem;

class BatchSafetyTest : public ProgramCopyTest {};

// A JAR whose main class fails its check is not adapted without it: in place and with no
// backup asked for, the input must stay exactly as it was.
TEST_F(BatchSafetyTest, AJarThatDoesNotExtractWholeIsLeftAsItWas) {
  const std::string entry = "race/RaceMIDlet.class";
  for (const char* bak : {"CreateBAK=0", "CreateBAK=1"}) {
    SCOPED_TRACE(bak);
    std::string bytes = ReadFileBytes(Game("race"));
    bytes[EntryDataAt(bytes, entry) + 20] ^= 0x55;
    const std::string jar = root_.Write("games/race.jar", bytes);
    const std::string profile =
        root_.Write("p.jap", Profile("Nokia176x220.jap", {{"CreateBAK=1", bak}}));
    const ProgramRun run = Batch({"/profile", profile, jar});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, StartsWith("Zip Error: Entry \"" + entry + "\" not extracted: "));
    EXPECT_EQ(ReadFileBytes(jar), bytes);
    EXPECT_FALSE(fs::exists(jar + ".bak"));
    EXPECT_FALSE(fs::exists(games_ + "race.jad"));
    EXPECT_FALSE(fs::exists(prog_ + "temp"));
  }
}

// The JAR is replaced before the JAD is made: a JAD that cannot be made is a warning, and
// the status says the JAR was written.
TEST_F(BatchSafetyTest, AJadThatCannotBeMadeIsAWarningOfAWrittenJar) {
  const std::string stage = root_.Path() + "stage/";
  fs::create_directories(stage);
  int status = -1;
  RunCommand("cd " + Quoted(stage) + " && unzip -q " + Quoted(BuildPath("fixtures/race.jar")) +
                 " && rm -r META-INF",
             &status);
  ASSERT_EQ(status, 0);
  const std::string profile =
      root_.Write("p.jap", Profile("Nokia176x220.jap", {{"CreateBAK=1", "CreateBAK=0"}}));
  for (const bool noMessage : {false, true}) {
    SCOPED_TRACE(noMessage ? "/NoMessage" : "messages");
    const std::string jar = games_ + "bare.jar";
    fs::create_directories(games_);
    fs::remove(jar);
    RunCommand("cd " + Quoted(stage) + " && zip -q -r " + Quoted(jar) + " .", &status);
    ASSERT_EQ(status, 0);
    std::vector<std::string> arguments = {"/profile", profile, jar};
    if (noMessage) arguments.push_back("/NoMessage");
    const ProgramRun run = Batch(arguments);
    EXPECT_EQ(run.status, 0);
    if (noMessage) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_THAT(run.err, AllOf(StartsWith("Warning: "), HasSubstr("MANIFEST.MF")));
    }
    EXPECT_TRUE(IsAdaptedJar(jar));
    EXPECT_FALSE(fs::exists(games_ + "bare.jad"));
  }
}

// Every run empties the work folder: a JAR there would be deleted by the open, an output
// there by the clean-up. Both are refused before anything is touched.
TEST_F(BatchSafetyTest, PathsInsideTheWorkFolderAreRefused) {
  struct Case {
    const char* what;
    std::string jar;  ///< below the test folder
    std::vector<std::string> switches;
    const char* message;
  };
  const std::string root = root_.Path();
  fs::create_symlink(prog_ + "temp", root + "shortcut");
  const std::vector<Case> cases = {
      {"the JAR in the work folder", "prog/temp/race.jar", {}, "The JAR "},
      {"the JAR reached through a link", "shortcut/race.jar", {}, "The JAR "},
      {"the output folder in it",
       "games/race.jar",
       {"/SaveTo", prog_ + "temp/out"},
       "The adapted JAR "},
      {"the output name leading into it",
       "games/race.jar",
       {"/ToName", "../prog/temp/new.jar"},
       "The adapted JAR "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string jar = root + c.jar;
    fs::create_directories(fs::path(jar).parent_path());
    fs::copy_file(BuildPath("fixtures/race.jar"), jar, fs::copy_options::overwrite_existing);
    const std::string original = ReadFileBytes(jar);
    const std::string other = root_.Write("prog/temp/other.txt", "another run's file");
    std::vector<std::string> arguments = {"/profile", prog_ + "profile/Nokia176x220.jap", jar};
    arguments.insert(arguments.end(), c.switches.begin(), c.switches.end());

    const ProgramRun run = Batch(arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, AllOf(StartsWith(std::string("App Error: ") + c.message),
                               HasSubstr("inside the work folder")));
    EXPECT_EQ(ReadFileBytes(jar), original);
    EXPECT_EQ(ReadFileBytes(other), "another run's file");
    EXPECT_FALSE(fs::exists(jar + ".bak"));
    EXPECT_FALSE(fs::exists(prog_ + "temp/out"));
    EXPECT_FALSE(fs::exists(prog_ + "temp/new.jar"));
    fs::remove(jar);
  }
}

// A work folder that is a link is removed as a link: what it points to stays.
TEST_F(BatchSafetyTest, AWorkFolderThatIsALinkIsRemovedAsALink) {
  const std::string precious = root_.Write("documents/letter.txt", "the user's letter");
  fs::create_symlink(root_.Path() + "documents", prog_ + "temp");
  const std::string jar = Game("race");
  const ProgramRun run = Batch({"/profile", prog_ + "profile/Nokia176x220.jap", jar});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFileBytes(precious), "the user's letter");
  EXPECT_FALSE(fs::exists(fs::symlink_status(prog_ + "temp")));
  EXPECT_TRUE(IsAdaptedJar(jar));
}

// The first backup holds the true original and stays; the log says it was kept and the JAR
// replaced.
TEST_F(BatchSafetyTest, AnExistingBackupIsKeptAndTheLogSaysSo) {
  const std::string jar = Game("race");
  const std::string backup = root_.Write("games/race.jar.bak", "the true original");
  const std::string log = root_.Path() + "log.txt";
  const ProgramRun run =
      Batch({"/profile", prog_ + "profile/Nokia176x220.jap", "/SaveLog", log, jar});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFileBytes(backup), "the true original");
  EXPECT_TRUE(IsAdaptedJar(jar));
  EXPECT_THAT(ReadFileBytes(log),
              AllOf(HasSubstr("\r\nThe backup race.jar.bak was there already and has been kept; "
                              "the JAR has been replaced.\r\n"),
                    Not(HasSubstr("kept as"))));
}

}  // namespace
}  // namespace kov::test

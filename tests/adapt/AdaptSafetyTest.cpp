// The adaptation run never loses the user's files and never reports what it did not do:
// the output's place, the backup, the JAD, broken API packages, damaged mask counts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "AdaptFixture.h"
#include "AdaptRunSupport.h"
#include "adapt/AdaptJar.h"
#include "adapt/Packages.h"
#include "adapt/ScreenSize.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "workspace/Backup.h"

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace kov::test {
namespace {

class AdaptSafetyTest : public AdaptRunFixture {
 protected:
  void SetUp() override {
    AdaptRunFixture::SetUp();
    UseJar(BuildPath("fixtures/race.jar"), "Nokia Series 40/60", "Siemens x65/x75", "176x208",
           "132x176");
    original_ = ReadFileBytes(jar_);
  }

  std::vector<std::string> Lines(int number) const {
    std::vector<std::string> found;
    const std::string prefix = std::to_string(number) + " ";
    for (const std::string& line : ctx_.GetLog().Lines()) {
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
  }

  std::string original_;
};

// The clean-up deletes the work folder: an output there would be reported written and then
// lost. It is refused before any file of the JAR is touched.
TEST_F(AdaptSafetyTest, AnOutputInsideTheWorkFolderIsRefusedBeforeAnythingIsTouched) {
  Open();
  const std::string work = ctx_.WorkDir();
  const std::string classFile = work + "race/RaceBoard.class";
  const std::string classBytes = ReadFileBytes(classFile);
  model_.saveTo = work + "out";
  try {
    AdaptJar(model_);
    ADD_FAILURE() << "the run went on";
  } catch (const KovError& error) {
    EXPECT_THAT(error.what(), AllOf(HasSubstr(work + "out/race.jar"), HasSubstr("work folder")));
  }
  EXPECT_FALSE(Logged(23));
  EXPECT_EQ(ReadFileBytes(classFile), classBytes);
  EXPECT_FALSE(fs::exists(work + "out"));
  EXPECT_EQ(ReadFileBytes(jar_), original_);
  EXPECT_TRUE(model_.open);
  ReleaseWorkDir(model_);
}

// The first backup holds the true original and stays; the log says that it was kept and the
// JAR replaced, not that the JAR just replaced went to it.
TEST_F(AdaptSafetyTest, AnExistingBackupIsKeptAndTheLogSaysSo) {
  const std::string older = "an older backup";
  root_.Write("games/race.jar.bak", older);
  model_.options.BAK = true;
  Open();
  ASSERT_TRUE(AdaptJar(model_));
  EXPECT_EQ(ReadFileBytes(jar_ + ".bak"), older);
  EXPECT_NE(ReadFileBytes(jar_), original_);
  EXPECT_THAT(Lines(68), IsEmpty());
  EXPECT_THAT(Lines(80), ElementsAre(StartsWith("80 race.jar.bak")));

  // Without a backup the JAR goes to one, and the log says that.
  fs::remove(jar_ + ".bak");
  UseJar(BuildPath("fixtures/race.jar"), "Nokia Series 40/60", "Siemens x65/x75", "176x208",
         "132x176");
  Open();
  ASSERT_TRUE(AdaptJar(model_));
  EXPECT_EQ(ReadFileBytes(jar_ + ".bak"), original_);
  EXPECT_THAT(Lines(68), ElementsAre(StartsWith("68 race.jar.bak")));
  EXPECT_THAT(Lines(80), IsEmpty());
}

// A JAD that cannot be made (no manifest to copy, a folder where it must go) does not undo
// the JAR written before it: the run answers written, with the cause as a warning.
TEST_F(AdaptSafetyTest, AJadThatCannotBeMadeIsAWarningOfAWrittenJar) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* cause;
  };
  const std::vector<Case> cases = {
      {"no manifest", [&] { fs::remove(ctx_.WorkDir() + "META-INF/MANIFEST.MF"); }, "MANIFEST.MF"},
      {"a folder in the JAD's place",
       [&] { fs::create_directories(root_.Path() + "games/race.jad"); }, "race.jad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseJar(BuildPath("fixtures/race.jar"), "Nokia Series 40/60", "Siemens x65/x75", "176x208",
           "132x176");
    model_.options.JAD = true;
    model_.options.BAK = false;
    Open();
    c.arrange();
    AdaptOutcome outcome;
    EXPECT_TRUE(AdaptJar(model_, &outcome));
    EXPECT_TRUE(outcome.written);
    EXPECT_THAT(outcome.warnings, ElementsAre(HasSubstr(c.cause)));
    EXPECT_THAT(Lines(81), ElementsAre(HasSubstr(c.cause)));
    EXPECT_FALSE(Logged(25));
    EXPECT_TRUE(Logged(23));
    EXPECT_NE(ReadFileBytes(jar_), original_);
    EXPECT_FALSE(model_.open);
    EXPECT_FALSE(fs::exists(ctx_.WorkDir()));
  }
}

class AdaptDataSafetyTest : public AdaptTest {};

// An API package that is there but cannot be extracted whole stops the run: a JAR packed
// then would hold part of the package.
TEST_F(AdaptDataSafetyTest, ABrokenApiPackageStopsTheRun) {
  test::TempDir stage;
  stage.Write("com/api/One.class", "one");
  stage.Write("com/api/Two.class", std::string(200, 't'));
  int status = -1;
  const std::string sound = root_.Path() + "sound.zip";
  RunCommand("cd " + Quoted(stage.Path()) + " && zip -q -0 -X -r " + Quoted(sound) + " .", &status);
  ASSERT_EQ(status, 0);
  std::string damaged = ReadFileBytes(sound);
  damaged[damaged.find(std::string(200, 't')) + 10] = 'X';
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"an entry fails its CRC", damaged},
      {"no ZIP archive", "PK\x03\x04 but nothing more"},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    ctx_.GetLog().Clear();
    root_.Write("prog/API/broken.zip", bytes);
    CheckListControl packages;
    packages.Add("Broken API");
    packages.checked.back() = true;
    const std::vector<std::string> paths = {
        root_.Write("prog/API/broken.inf", "[Main]\r\nFile=broken.zip\r\n")};
    EXPECT_THROW(AddApiPackages(ctx_, true, packages, paths), KovError);
    EXPECT_EQ(LinesOf(16), std::vector<std::string>{"16 Broken API"});
  }
}

// A damaged count in IntMasks.ini cannot make a table of millions of default masks: a
// section yields at most what its keys (or 20) can name.
TEST_F(AdaptDataSafetyTest, AMaskCountBeyondWhatTheFileHoldsIsBounded) {
  struct Case {
    const char* count;
    std::size_t masks;
  };
  const std::vector<Case> cases = {{"100000", 20}, {"2000000000", 20}, {"-7", 0}, {"3", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    root_.Write("prog/IntMasks.ini", "[IF]\nN=" + std::string(c.count) +
                                         "\nMask1=??11????A2\nName1=one\nMask2=??11????A3\n");
    AdaptOptions options;
    options.If = true;
    ASSERT_EQ(LoadMasks(ctx_, options).masks.size(), c.masks);
  }
}

}  // namespace
}  // namespace kov::test

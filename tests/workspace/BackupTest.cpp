#include "workspace/Backup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "WorkspaceFixture.h"
#include "platform/Files.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;

namespace kov {
namespace {

class BackupTest : public test::WorkspaceTest {
 protected:
  std::string ReadJarEntry(const std::string& jar, const std::string& name) {
    for (const test::ZipEntry& entry : test::ReadZip(jar)) {
      if (entry.name == name) return entry.data;
    }
    return "<missing>";
  }
};

TEST(BackupNameTest, AppendsBak) { EXPECT_EQ(BackupName("/g/snake.jar"), "/g/snake.jar.bak"); }

// Closing twice with BAK on keeps the first backup; with BAK off there is none.
TEST_F(BackupTest, CloseKeepsTheOldestBackupOrNoneWithoutBak) {
  for (const bool bak : {true, false}) {
    test::TempDir out;
    const std::string jar = out.Write("game.jar", "original");
    for (const std::string version : {"first", "second"}) {
      WriteWork("a.class", version);
      ctx_.GetLog().Clear();
      progress_.overall.clear();
      EXPECT_TRUE(CloseJarFiles(ctx_, jar, bak, false));
      EXPECT_EQ(ReadJarEntry(jar, "a.class"), version);
      EXPECT_THAT(ctx_.GetLog().Lines(), ElementsAre("23", "27", "28"));
      EXPECT_THAT(progress_.overall, ElementsAre(80, 98));
      EXPECT_FALSE(fs::exists(ctx_.WorkDir()));
    }
    if (bak) {
      EXPECT_EQ(ReadFileBytes(BackupName(jar)), "original");
    } else {
      EXPECT_FALSE(fs::exists(BackupName(jar)));
    }
  }
}

TEST_F(BackupTest, FailedPackOnCloseLeavesJarWithoutBackup) {
  test::TempDir out;
  const std::string jar = out.Write("game.jar", "original");
  EXPECT_FALSE(CloseJarFiles(ctx_, jar, true, false));
  EXPECT_EQ(ReadFileBytes(jar), "original");
  EXPECT_FALSE(fs::exists(BackupName(jar)));
  EXPECT_THAT(ctx_.GetLog().Lines(), ElementsAre("24", "27", "28"));
}

TEST_F(BackupTest, CloseWritesTheJadOfThePackedJar) {
  WriteWork("META-INF/MANIFEST.MF", "MIDlet-Name: Snake\r\n");
  test::TempDir out;
  const std::string jar = out.Write("game.jar", "original");
  EXPECT_TRUE(CloseJarFiles(ctx_, jar, true, true));
  EXPECT_EQ(ReadFileBytes(out.Path() + "game.jad"),
            "MIDlet-Name: Snake\r\nMIDlet-Jar-Size: " + std::to_string(FileSizeOf(jar)) +
                "\r\nMIDlet-Jar-URL: game.jar\r\n");
  EXPECT_THAT(ctx_.GetLog().Lines(), ElementsAre("23", "25", "27", "28"));
}

TEST_F(BackupTest, RestoreJarCases) {
  // 69 carries the file name, so it needs a language text with a placeholder.
  root_.Write("prog/lng/Test.lng", "[Strings]\r\n69=Restored %s\r\n");
  ctx_.SetLanguageFile("/lng/Test.lng");
  struct Case {
    const char* what;
    bool jar;
    bool backup;
    std::vector<std::string> log;
    std::vector<int> overall;
    const char* jarAfter;  ///< nullptr: no file
  };
  const std::vector<Case> cases = {
      {"jar and backup", true, true, {"Restored game.jar", "28"}, {0, 100}, "old"},
      {"jar alone", true, false, {"70"}, {0, 100}, "new"},
      {"no jar", false, true, {"38"}, {0}, nullptr},
  };
  for (const Case& c : cases) {
    test::TempDir out;
    const std::string jar = out.Path() + "game.jar";
    if (c.jar) out.Write("game.jar", "new");
    if (c.backup) out.Write("game.jar.bak", "old");
    ctx_.GetLog().Append("a line from before");
    progress_.overall.clear();

    RestoreJar(ctx_, jar);
    std::vector<std::string> log = {"$KOV 1.0.0.3", " "};
    log.insert(log.end(), c.log.begin(), c.log.end());
    EXPECT_EQ(ctx_.GetLog().Lines(), log) << c.what;
    EXPECT_EQ(progress_.overall, c.overall) << c.what;
    if (c.jarAfter != nullptr) {
      EXPECT_EQ(ReadFileBytes(jar), c.jarAfter) << c.what;
    } else {
      EXPECT_FALSE(fs::exists(jar)) << c.what;
    }
    // The backup is consumed by a restore and untouched otherwise.
    EXPECT_EQ(fs::exists(BackupName(jar)), c.backup && !c.jar) << c.what;
  }
}

}  // namespace
}  // namespace kov

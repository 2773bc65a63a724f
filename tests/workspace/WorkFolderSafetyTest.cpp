// The work folder's bounds: what is deleted with it, which paths count as inside it, and
// the backup that never leaves the JAR's path empty.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "WorkspaceFixture.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "workspace/Backup.h"
#include "workspace/WorkDirLock.h"

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;

namespace kov {
namespace {

class WorkFolderSafetyTest : public test::WorkspaceTest {};

// The work folder, or anything in it, may be a symbolic link: the deletion removes the link
// and leaves what it points to, however the folder's path is written.
TEST_F(WorkFolderSafetyTest, DeletingTheWorkFolderNeverFollowsALink) {
  struct Case {
    const char* what;
    std::string linkAt;  ///< below the program folder
    bool toFolder;
    std::string deleted;  ///< the path given to DeleteTree
  };
  const std::string work = ctx_.WorkDir();
  const std::vector<Case> cases = {
      {"work folder a link, named with its slash", "temp", true, work},
      {"work folder a link, named without it", "temp", true, work.substr(0, work.size() - 1)},
      {"a link to a folder inside", "temp/img/outside", true, work},
      {"a link to a file inside", "temp/outside.png", false, work},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_.Path() + "prog");
    const std::string precious = root_.Write("precious/game.jar", "the user's game");
    WriteWork("img/logo.png", "logo");
    const std::string link = root_.Path() + "prog/" + c.linkAt;
    if (c.linkAt == "temp") fs::remove_all(link);
    fs::create_directories(fs::path(link).parent_path());
    fs::create_symlink(c.toFolder ? root_.Path() + "precious" : precious, link);

    EXPECT_TRUE(DeleteTree(c.deleted));
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(ctx_.WorkDir())));
    EXPECT_EQ(ReadFileBytes(precious), "the user's game");
  }
}

TEST_F(WorkFolderSafetyTest, PathsInsideTheWorkFolderAreFoundHoweverWritten) {
  const std::string prog = root_.Path() + "prog/";
  const std::string elsewhere = root_.Path() + "games/";
  fs::create_directories(elsewhere);
  fs::create_directories(prog + "temp/sub");
  fs::create_symlink(prog + "temp", root_.Path() + "to-temp");
  fs::create_symlink(prog, root_.Path() + "to-prog");
  const std::vector<std::pair<std::string, bool>> cases = {
      {prog + "temp/game.jar", true},
      {prog + "temp", true},
      {prog + "temp/", true},
      {prog + "temp/sub/deeper/none.jar", true},
      {prog + "temp//sub/../game.jar", true},
      {prog + "other/../temp/game.jar", true},
      {root_.Path() + "to-temp/game.jar", true},
      {root_.Path() + "to-prog/temp/x/game.jar", true},
      {prog + "temp2/game.jar", false},
      {prog + "tem", false},
      {prog + "game.jar", false},
      {prog + "temp/../game.jar", false},
      {elsewhere + "game.jar", false},
  };
  for (const auto& [path, inside] : cases) {
    EXPECT_EQ(IsInsideFolder(path, ctx_.WorkDir()), inside) << path;
  }
  // The work folder itself a link: what lies where it leads is inside it too.
  fs::remove_all(prog + "temp");
  fs::create_symlink(elsewhere, prog + "temp");
  EXPECT_TRUE(IsInsideFolder(elsewhere + "game.jar", ctx_.WorkDir()));
  EXPECT_TRUE(IsInsideFolder(prog + "temp/game.jar", ctx_.WorkDir()));
  EXPECT_FALSE(IsInsideFolder(root_.Path() + "game.jar", ctx_.WorkDir()));
}

TEST_F(WorkFolderSafetyTest, APathInsideTheWorkFolderIsRefusedByName) {
  const std::string jar = ctx_.WorkDir() + "game.jar";
  try {
    RequireOutsideWorkDir(ctx_, jar, "The JAR");
    ADD_FAILURE() << "not refused";
  } catch (const KovError& error) {
    EXPECT_THAT(error.what(), AllOf(HasSubstr("The JAR " + jar), HasSubstr(ctx_.WorkDir())));
  }
  EXPECT_NO_THROW(RequireOutsideWorkDir(ctx_, root_.Path() + "game.jar", "The JAR"));
}

// The backup is made beside the JAR without taking the JAR away: a run killed between the
// backup and the replacement leaves the old JAR in place. The first backup stays.
TEST_F(WorkFolderSafetyTest, TheBackupNeverLeavesTheJarPathEmpty) {
  const std::string jar = root_.Write("games/game.jar", "the original");
  ApplyBackupRule(jar, true);
  EXPECT_EQ(ReadFileBytes(jar), "the original");
  EXPECT_EQ(ReadFileBytes(BackupName(jar)), "the original");

  WriteFileAtomic(jar, "adapted once");
  EXPECT_EQ(ApplyBackupRule(jar, true), BackupOutcome::kKept);
  EXPECT_EQ(ReadFileBytes(jar), "adapted once");
  EXPECT_EQ(ReadFileBytes(BackupName(jar)), "the original");

  fs::remove(BackupName(jar));
  EXPECT_EQ(ApplyBackupRule(jar, false), BackupOutcome::kNone);
  EXPECT_FALSE(fs::exists(BackupName(jar)));
}

}  // namespace
}  // namespace kov

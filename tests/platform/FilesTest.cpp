#include "platform/Files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Error.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using ::testing::UnorderedElementsAre;

namespace kov {
namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("META-INF/MANIFEST.MF", "Manifest-Version: 1.0\n");
    dir_.Write("a.class", "A");
    dir_.Write("img/logo.png", "PNG");
    dir_.Write("img/deep/Title.PNG", "PNG");
    dir_.Write("Nokia.jap", "");
  }
  test::TempDir dir_;
};

TEST_F(FilesTest, ListFilesForms) {
  std::vector<std::string> relative;
  ListFiles(dir_.Path(), "*.png", relative, true, true, 1);
  EXPECT_THAT(relative, UnorderedElementsAre("/img/logo.png", "/img/deep/Title.PNG"));

  std::vector<std::string> full;
  ListFiles(dir_.Path(), "*.png", full, true, false, 1);
  EXPECT_THAT(full, UnorderedElementsAre(dir_.Path() + "img/logo.png",
                                         dir_.Path() + "img/deep/Title.PNG"));

  std::vector<std::string> bare;
  ListFiles(dir_.Path(), "*.jap", bare, true, false, 2);
  EXPECT_THAT(bare, UnorderedElementsAre("Nokia"));

  std::vector<std::string> flat;
  ListFiles(dir_.Path(), "*.png", flat, false, true, 1);
  EXPECT_TRUE(flat.empty());

  std::vector<std::string> missing{"kept"};
  ListFiles(dir_.Path() + "nothing", "*", missing, true, false, 1);
  EXPECT_THAT(missing, UnorderedElementsAre("kept"));  // appends, never clears
}

TEST_F(FilesTest, ListFilesGoesInNameOrderWithSubfoldersWhereTheyAreMet) {
  std::vector<std::string> all;
  ListFiles(dir_.Path(), "*", all, true, true, 1);
  // Case does not count for the order; a subfolder's files come where the folder is met.
  EXPECT_EQ(all, (std::vector<std::string>{"/a.class", "/img/deep/Title.PNG", "/img/logo.png",
                                           "/META-INF/MANIFEST.MF", "/Nokia.jap"}));
}

TEST_F(FilesTest, DeleteTreeRemovesReadOnlyContent) {
  const std::string locked = dir_.Path() + "img/deep";
  fs::permissions(locked + "/Title.PNG", fs::perms::owner_read, fs::perm_options::replace);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec,
                  fs::perm_options::replace);
  EXPECT_TRUE(DeleteTree(dir_.Path() + "img"));
  EXPECT_FALSE(fs::exists(dir_.Path() + "img"));
  EXPECT_TRUE(DeleteTree(dir_.Path() + "never-there"));
}

TEST_F(FilesTest, FileContainsSeesBytesPastZeros) {
  const std::string path = dir_.Write("bin.class", std::string("\xCA\xFE\0\0abc\0def", 11));
  EXPECT_TRUE(FileContains(path, "def"));
  EXPECT_TRUE(FileContains(path, std::string("c\0d", 3)));
  EXPECT_FALSE(FileContains(path, "DEF"));  // exact bytes, case counts
  EXPECT_THROW(FileContains(dir_.Path() + "none", "x"), KovError);
}

TEST_F(FilesTest, ContainsEachAnswersPerPattern) {
  EXPECT_EQ(ContainsEach("com/nokia/mid/ui/FullCanvas", {"com/siemens", "com/nokia", "Full"}),
            (std::vector<bool>{false, true, true}));
}

TEST_F(FilesTest, SizesAndNames) {
  EXPECT_EQ(FileSizeOf(dir_.Path() + "a.class"), 1);
  EXPECT_EQ(FileSizeOf(dir_.Path() + "none"), -1);
  EXPECT_EQ(FileSizeOf(dir_.Path() + "img"), -1);
  EXPECT_EQ(FileNameOf("/a/b/game.jar"), "game.jar");
  EXPECT_EQ(FolderOf("/a/b/game.jar"), "/a/b/");
  EXPECT_EQ(FolderOf("game.jar"), "");
}

TEST_F(FilesTest, RenameFailsWhenTargetExistsCopyReplaces) {
  const std::string jar = dir_.Write("g.jar", "new");
  const std::string bak = dir_.Write("g.jar.bak", "old");
  EXPECT_FALSE(RenameNoReplace(jar, bak));
  EXPECT_EQ(ReadFileBytes(bak), "old");
  EXPECT_TRUE(RenameNoReplace(jar, dir_.Path() + "moved.jar"));
  EXPECT_FALSE(FileExists(jar));

  EXPECT_TRUE(CopyReplace(dir_.Path() + "moved.jar", bak));
  EXPECT_EQ(ReadFileBytes(bak), "new");
  EXPECT_FALSE(CopyReplace(dir_.Path() + "none", bak));
}

TEST_F(FilesTest, AtomicWriteLeavesNoTemporaryFile) {
  const std::string path = dir_.Path() + "Options.ini";
  WriteFileAtomic(path, "[General]\r\n");
  WriteFileAtomic(path, "[General]\r\nSave=1\r\n");
  EXPECT_EQ(ReadFileBytes(path), "[General]\r\nSave=1\r\n");
  std::vector<std::string> left;
  ListFiles(dir_.Path(), "Options.ini*", left, false, false, 1);
  EXPECT_EQ(left.size(), 1u);
  EXPECT_THROW(WriteFileAtomic(dir_.Path() + "no/such/folder/x", "x"), KovError);
}

TEST_F(FilesTest, OverwriteKeepsTheFileAndNothingOfALongerOldContent) {
  const std::string path = dir_.Path() + "a.class";
  EXPECT_EQ(OverwriteFile(path, "CAFEBABE"), "");
  EXPECT_EQ(OverwriteFile(path, "CAFE"), "");
  EXPECT_EQ(ReadFileBytes(path), "CAFE");
  // It writes over a file that is there; it never makes one.
  EXPECT_NE(OverwriteFile(dir_.Path() + "b.class", "x"), "");
  EXPECT_FALSE(FileExists(dir_.Path() + "b.class"));
}

}  // namespace
}  // namespace kov

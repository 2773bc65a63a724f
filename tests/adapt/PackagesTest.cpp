#include <gtest/gtest.h>

#include "AdaptFixture.h"
#include "adapt/Packages.h"
#include "platform/Files.h"

namespace kov::test {
namespace {

class PackagesTest : public AdaptTest {
 protected:
  /// Packs the files (path, content) into ProgramDir/API/<name> with the system zip tool.
  void MakeApiArchive(const std::string& name,
                      const std::vector<std::pair<std::string, std::string>>& files) {
    const std::string source = root_.Path() + "src-" + name + "/";
    for (const auto& [path, content] : files) root_.Write("src-" + name + "/" + path, content);
    CreateFolders(ProgramPath() + "API");
    int status = -1;
    RunCommand("cd '" + source + "' && zip -q -r '" + ProgramPath() + "API/" + name + "' .",
               &status);
    ASSERT_EQ(status, 0) << name;
  }

  /// Adds a package entry whose package file names the archive (no File key when empty).
  void AddPackage(const std::string& caption, const std::string& archive, bool checked) {
    const std::string text = archive.empty() ? "[Main]\r\nName=" + caption + "\r\n"
                                             : "[Main]\r\nFile=" + archive + "\r\n";
    paths_.push_back(root_.Write("prog/API/" + caption + ".inf", text));
    packages_.Add(caption);
    packages_.checked.back() = checked;
  }

  CheckListControl packages_;
  std::vector<std::string> paths_;
};

TEST_F(PackagesTest, RemovesMelodiesOfEveryMaskInMaskOrder) {
  WriteWork("a.WAV", "w");
  WriteWork("snd/deep/b.mid", "m");
  WriteWork("c.Mp3", "3");
  WriteWork("img/d.png", "p");
  WriteWork("e.midi", "not a melody");
  std::vector<std::string> melodies = {"stale"};

  RemoveMelodies(ctx_, true, melodies);

  EXPECT_EQ(melodies, (std::vector<std::string>{WorkPath() + "snd/deep/b.mid", WorkPath() + "c.Mp3",
                                                WorkPath() + "a.WAV"}));
  for (const std::string& path : melodies) EXPECT_FALSE(FileExists(path)) << path;
  EXPECT_TRUE(FileExists(WorkPath() + "img/d.png"));
  EXPECT_TRUE(FileExists(WorkPath() + "e.midi"));
  EXPECT_EQ(LinesOf(14), std::vector<std::string>{"14 3"});
  EXPECT_TRUE(LinesOf(13).empty());
}

TEST_F(PackagesTest, MelodySwitchOffOnlyEmptiesTheList) {
  WriteWork("a.mid", "m");
  std::vector<std::string> melodies = {"stale"};
  RemoveMelodies(ctx_, false, melodies);
  EXPECT_TRUE(melodies.empty());
  EXPECT_TRUE(FileExists(WorkPath() + "a.mid"));
  EXPECT_TRUE(ctx_.GetLog().Lines().empty());
}

TEST_F(PackagesTest, NoMelodiesLogs13) {
  WriteWork("a.png", "p");
  std::vector<std::string> melodies;
  RemoveMelodies(ctx_, true, melodies);
  EXPECT_TRUE(melodies.empty());
  EXPECT_EQ(LinesOf(13), std::vector<std::string>{"13"});
  EXPECT_TRUE(LinesOf(14).empty());
}

TEST_F(PackagesTest, ExtractsCheckedPackagesInListOrder) {
  MakeApiArchive("first.zip", {{"com/api/Shared.class", "first"}, {"com/api/One.class", "1"}});
  MakeApiArchive("second.zip", {{"com/api/Shared.class", "second"}});
  MakeApiArchive("unused.zip", {{"com/api/Unused.class", "u"}});
  WriteWork("com/api/Shared.class", "from the jar");
  AddPackage("First API", "first.zip", true);
  AddPackage("Unused API", "unused.zip", false);
  AddPackage("Second API", "second.zip", true);
  AddPackage("No File", "", true);
  AddPackage("Missing Archive", "missing.zip", true);

  AddApiPackages(ctx_, true, packages_, paths_);

  EXPECT_EQ(ReadFileBytes(WorkPath() + "com/api/Shared.class"), "second");
  EXPECT_EQ(ReadFileBytes(WorkPath() + "com/api/One.class"), "1");
  EXPECT_FALSE(FileExists(WorkPath() + "com/api/Unused.class"));
  EXPECT_EQ(LinesOf(15), (std::vector<std::string>{"15 First API", "15 Second API"}));
  EXPECT_EQ(LinesOf(16), (std::vector<std::string>{"16 No File", "16 Missing Archive"}));
}

TEST_F(PackagesTest, NothingHappensWithoutTheSwitchOrAChecked) {
  MakeApiArchive("first.zip", {{"com/api/One.class", "1"}});
  AddPackage("First API", "first.zip", true);
  AddApiPackages(ctx_, false, packages_, paths_);
  packages_.checked.assign(1, false);
  AddApiPackages(ctx_, true, packages_, paths_);
  EXPECT_FALSE(FileExists(WorkPath() + "com/api/One.class"));
  EXPECT_TRUE(ctx_.GetLog().Lines().empty());
}

}  // namespace
}  // namespace kov::test

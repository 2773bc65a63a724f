// The class files of an adaptation held in memory: read once, written once, and never
// stale when something else writes the same file meanwhile.

#include <gtest/gtest.h>

#include <filesystem>

#include "WorkspaceFixture.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/HeldFiles.h"
#include "workspace/Archive.h"

namespace fs = std::filesystem;

namespace kov {
namespace {

using HeldFilesTest = test::WorkspaceTest;

TEST_F(HeldFilesTest, StepsShareTheHeldBytesAndTheDiskGetsEachChangeOnceAtTheFlush) {
  const std::string a = WriteWork("a.class", "A0");
  const std::string b = WriteWork("b.class", "B0");
  HoldWorkFiles held(ctx_);
  EXPECT_EQ(ReadWorkFile(ctx_, a), "A0");
  ReadWorkFile(ctx_, b);
  // Held from the first read on: what the disk holds later is not read again.
  WriteFileAtomic(b, "B-disk");
  EXPECT_EQ(ReadWorkFile(ctx_, b), "B0");

  WriteWorkFile(ctx_, a, "A1");
  WriteWorkFile(ctx_, a, "A2");
  WriteWorkFile(ctx_, b, "B0");  // the bytes as read: no change to write
  EXPECT_EQ(ReadWorkFile(ctx_, a), "A2");
  EXPECT_EQ(ReadFileBytes(a), "A0");

  held.Flush();
  EXPECT_EQ(ReadFileBytes(a), "A2");
  EXPECT_EQ(ReadFileBytes(b), "B-disk");
  EXPECT_EQ(held.Files().FlushedCount(), 1U);
  // The flush ends the holding: the steps see the disk again.
  EXPECT_EQ(ReadWorkFile(ctx_, b), "B-disk");
}

TEST_F(HeldFilesTest, WithoutHoldingEveryWriteReachesTheDiskAtOnce) {
  const std::string a = WriteWork("a.class", "A0");
  WriteWorkFile(ctx_, a, "A1");
  EXPECT_EQ(ReadFileBytes(a), "A1");
  ForgetWorkFile(ctx_, a);  // nothing held: no effect
  EXPECT_EQ(ReadWorkFile(ctx_, a), "A1");
  EXPECT_THROW(ReadWorkFile(ctx_, ctx_.WorkDir() + "missing.class"), KovError);
}

TEST_F(HeldFilesTest, AFileWrittenByOtherMeansWinsOverTheHeldChange) {
  const std::string game = WriteWork("com/nokia/mid/ui/FullCanvas.class", "game's own");
  const std::string package = root_.Path() + "package.zip";
  test::WriteZip(package, {{"com/nokia/mid/ui/FullCanvas.class", "the package's"}});
  HoldWorkFiles held(ctx_);
  WriteWorkFile(ctx_, game, "game's own, renamed");
  // An API package extracted over the class, as the run adds it after the class steps.
  ASSERT_TRUE(UnZip(ctx_, package));
  EXPECT_EQ(ReadWorkFile(ctx_, game), "the package's");
  held.Flush();
  EXPECT_EQ(ReadFileBytes(game), "the package's");
}

TEST_F(HeldFilesTest, AFileRemovedAfterItsChangeStaysRemovedAndOneAStepMadeIsMade) {
  const std::string a = WriteWork("vendor/a.class", "A0");
  const std::string made = ctx_.WorkDir() + "made.class";
  HoldWorkFiles held(ctx_);
  EXPECT_EQ(ReadWorkFile(ctx_, a), "A0");  // held from the disk
  WriteWorkFile(ctx_, a, "A1");
  WriteWorkFile(ctx_, made, "M");
  DeleteTree(ctx_.WorkDir() + "vendor/");
  held.Flush();
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(ReadFileBytes(made), "M");
}

TEST_F(HeldFilesTest, ARunThatFailsBeforeTheFlushLeavesTheDiskAsItWas) {
  const std::string a = WriteWork("a.class", "A0");
  {
    HoldWorkFiles held(ctx_);
    WriteWorkFile(ctx_, a, "A1");
  }
  EXPECT_EQ(ReadFileBytes(a), "A0");
  EXPECT_EQ(ctx_.GetHeldFiles(), nullptr);
}

TEST_F(HeldFilesTest, AChangeThatCannotBeWrittenFailsTheFlushNamingTheFile) {
  const std::string a = WriteWork("a.class", "A0");
  HoldWorkFiles held(ctx_);
  WriteWorkFile(ctx_, a, "A1");
  // A folder where the file was: it exists, but no file can be written there.
  fs::remove(a);
  fs::create_directory(a);
  try {
    held.Flush();
    FAIL() << "the flush reported no failure";
  } catch (const KovError& error) {
    EXPECT_NE(std::string(error.what()).find("a.class"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace kov

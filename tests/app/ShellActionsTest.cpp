#include <gtest/gtest.h>

#include <filesystem>

#include "app/CommandLine.h"
#include "app/ShellActions.h"
#include "platform/Files.h"
#include "platform/Progress.h"
#include "support/TestSupport.h"

namespace kov {
namespace {

using test::ScopedVariable;
using test::TempDir;

// The file manager passes the chosen files, relative to its folder (Nautilus) or not: the
// batch gets absolute paths and a folder named after the profile beside the first game.
TEST(ShellActionsTest, AnActionsCommandLineIsTheBatchIntoAFolderBesideTheGames) {
  const TempDir dir;
  const std::string here = std::filesystem::current_path().string() + "/";
  const std::vector<std::string> arguments{"kov",          "/ShellExt", "adapt",
                                           "/p/Nokia.jap", "a b.jar",   dir.Path() + "c.jar"};
  const CommandLine line = ParseCommandLine(arguments);
  EXPECT_EQ(line.mode, RunMode::kConsole);
  EXPECT_EQ(line.batch.profilePath, "/p/Nokia.jap");
  EXPECT_EQ(line.batch.saveTo, here + "Nokia/");
  EXPECT_EQ(line.batch.inputs, (std::vector<std::string>{here + "a b.jar", dir.Path() + "c.jar"}));
  EXPECT_TRUE(IsBatchOfMany(line.batch));

  const CommandLine one = ParseCommandLine(
      std::vector<std::string>{"kov", "/ShellExt", "adapt", "/p/N.jap", "/g/x.jar"});
  EXPECT_EQ(one.batch.inputs, std::vector<std::string>{"/g/x.jar"});
  EXPECT_EQ(one.batch.saveTo, "/g/N/");
  // One game too gets its result line.
  EXPECT_TRUE(IsBatchOfMany(one.batch));
  EXPECT_TRUE(one.shellAction);

  const CommandLine install =
      ParseCommandLine(std::vector<std::string>{"kov", "/ShellExt", "install"});
  EXPECT_TRUE(install.shellExt);
  EXPECT_EQ(install.shellExtCommand, "install");
}

// Saving the settings (or a profile) rewrites the actions only where they are installed.
TEST(ShellActionsTest, RefreshRewritesInstalledActionsOnly) {
  const TempDir dir;
  const std::string program = dir.Path() + "prog/";
  dir.Write("prog/profile/Phone.jap", "[General]\n");
  dir.Write("prog/KOV.ini", "[ShellExt]\nTypeMenu=0\nPref=Old\n");
  const ScopedVariable data("XDG_DATA_HOME", dir.Path() + "data");
  const ScopedVariable config("XDG_CONFIG_HOME", dir.Path() + "config");
  NullProgress progress;
  test::RecordingNotifier notifier;
  Context context(program, progress, notifier);
  const std::string script = dir.Path() + "data/nautilus/scripts/";

  EXPECT_EQ(RefreshShellActions(context), "");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "data"));

  InstallShellActions(context, UserShellFolders());
  EXPECT_TRUE(FileExists(script + "Old Phone"));
  dir.Write("prog/KOV.ini", "[ShellExt]\nTypeMenu=1\nPref=New\n");
  dir.Write("prog/profile/Other.jap", "[General]\n");
  EXPECT_EQ(RefreshShellActions(context), "");
  EXPECT_FALSE(FileExists(script + "Old Phone"));
  EXPECT_TRUE(FileExists(script + "KOV PV/New Phone"));
  EXPECT_TRUE(FileExists(script + "KOV PV/New Other"));
}

}  // namespace
}  // namespace kov

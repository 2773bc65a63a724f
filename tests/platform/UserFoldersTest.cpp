#include <gtest/gtest.h>

#include <string>

#include "platform/Context.h"
#include "platform/Files.h"
#include "platform/Progress.h"
#include "platform/UserFolders.h"
#include "support/TestSupport.h"

namespace kov {
namespace {

using test::ScopedVariable;
using test::TempDir;

TEST(UserFoldersTest, APortableProgramFolderKeepsItsSettingsAndWork) {
  const TempDir root;
  // A folder named like an installed one but without the launcher beside it is portable.
  const std::string program = root.Path() + "lib/kov-pv/";
  root.Write("lib/kov-pv/KOV.ini", "[Limits]\n");
  EXPECT_FALSE(IsInstalledProgramFolder(program));

  NullProgress progress;
  test::RecordingNotifier notifier;
  Context context(program, progress, notifier);
  const ScopedVariable cache("XDG_CACHE_HOME", root.Path() + "cache");
  EXPECT_FALSE(UseUserFolders(context));
  EXPECT_EQ(context.WorkDir(), program + "temp/");
  EXPECT_EQ(context.SettingsDir(), program);
  EXPECT_FALSE(FileExists(root.Path() + "cache/kov-pv/temp/"));
}

TEST(UserFoldersTest, AnInstalledProgramWorksInTheUsersFoldersAndCopiesTheSettingsOnce) {
  const TempDir root;
  const std::string program = root.Path() + "usr/lib/kov-pv/";
  const std::string shipped = root.Write("usr/lib/kov-pv/KOV.ini", "[Limits]\nMaxEntries=9\n");
  root.Write("usr/bin/kov", "");
  ASSERT_TRUE(IsInstalledProgramFolder(program));

  struct Case {
    const char* name;
    std::string cacheVariable, configVariable;  // values of the XDG variables
    std::string cache, config;                  // the folders expected
  };
  const std::string home = root.Path() + "home";
  const Case cases[] = {
      {"XDG variables", root.Path() + "xc", root.Path() + "xg/", root.Path() + "xc/kov-pv/",
       root.Path() + "xg/kov-pv/"},
      // The base directory rules ignore relative values: the home folder's defaults apply.
      {"relative variables", "relative", "", home + "/.cache/kov-pv/", home + "/.config/kov-pv/"},
  };
  const ScopedVariable homeVariable("HOME", home);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScopedVariable cache("XDG_CACHE_HOME", c.cacheVariable);
    const ScopedVariable config("XDG_CONFIG_HOME", c.configVariable);
    NullProgress progress;
    test::RecordingNotifier notifier;
    Context context(program, progress, notifier);
    ASSERT_TRUE(UseUserFolders(context));
    EXPECT_EQ(context.WorkDir(), c.cache + "temp/");
    EXPECT_EQ(context.SettingsDir(), c.config);
    EXPECT_EQ(ReadFileBytes(c.config + "KOV.ini"), ReadFileBytes(shipped));

    // What the user changed survives the next start.
    WriteFileAtomic(c.config + "KOV.ini", "[Limits]\nMaxEntries=5\n");
    Context again(program, progress, notifier);
    ASSERT_TRUE(UseUserFolders(again));
    EXPECT_EQ(ReadFileBytes(c.config + "KOV.ini"), "[Limits]\nMaxEntries=5\n");
    EXPECT_EQ(ReadFileBytes(shipped), "[Limits]\nMaxEntries=9\n");
  }
}

}  // namespace
}  // namespace kov

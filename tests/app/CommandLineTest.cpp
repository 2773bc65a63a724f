#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "support/TestSupport.h"

namespace kov {
namespace {

struct CommandLineCase {
  const char* name;
  std::vector<std::string> arguments;
  CommandLine expected;
};

// Argument 0 is the program path in every row.
const CommandLineCase kCases[] = {
    {"no arguments start windowed", {"/opt/kov/kov"}, {}},
    {"/? first shows the usage and starts windowed", {"kov", "/?"}, {.showUsage = true}},
    {"/? not first is not recognised", {"kov", "/NoMainForm", "/?"}, {.mode = RunMode::kConsole}},
    {"/? first then the other switches choose the mode",
     {"kov", "/?", "/NoMainForm"},
     {.mode = RunMode::kConsole, .showUsage = true}},
    {"/NoMainForm counts in argument 0", {"/NoMainForm"}, {.mode = RunMode::kConsole}},
    {"switches in another case are not recognised",
     {"kov", "/nomainform", "/NOPROGRESS", "/createprofile", "/Profile", "/p/a.jap", "/nomessage"},
     {}},
    {"/NoProgress without /NoMainForm changes nothing", {"kov", "/NoProgress"}, {}},
    {"/NoProgress with /NoMainForm, in any order",
     {"kov", "/NoProgress", "/NoMainForm"},
     {.mode = RunMode::kConsole, .noProgress = true}},
    {"/CreateProfile selects profile editing",
     {"kov", "/CreateProfile"},
     {.mode = RunMode::kProfileEditing}},
    {"/CreateProfile with /NoMainForm gives console mode",
     {"kov", "/CreateProfile", "/NoMainForm"},
     {.mode = RunMode::kConsole}},
    {"a full console line keeps every value as typed",
     {"kov", "/NoMainForm", "/NoProgress", "/profile", "/home/u/Prof.JAP", "/LogNoReWrite",
      "/NoMessage", "/SaveTo", "/out/Adapted/", "/SaveLog", "/logs/Run.TXT", "/Games/Jimm.jar",
      "/ToName", "Jimm_Adapted.JAR"},
     {.mode = RunMode::kConsole,
      .noProgress = true,
      .batch = {.profilePath = "/home/u/Prof.JAP",
                .logAppend = true,
                .noMessage = true,
                .jarPath = "/Games/Jimm.jar",
                .toName = "Jimm_Adapted.JAR",
                .saveTo = "/out/Adapted/",
                .saveLogs = {"/logs/Run.TXT"}},
      .window = {.jarPath = "/Games/Jimm.jar", .toName = "Jimm_Adapted.JAR"}}},
    {"a relative JAR path is never the JAR",
     {"kov", "/NoMainForm", "games/jimm.jar", "jimm.jar"},
     {.mode = RunMode::kConsole}},
    {"a JAR path in capitals is accepted as typed",
     {"kov", "/GAMES/JIMM.JAR"},
     {.batch = {.jarPath = "/GAMES/JIMM.JAR"}, .window = {.jarPath = "/GAMES/JIMM.JAR"}}},
    {"the last JAR argument wins",
     {"kov", "/g/a.jar", "/g/b.jar"},
     {.batch = {.jarPath = "/g/b.jar"}, .window = {.jarPath = "/g/b.jar"}}},
    {"/ToName before the JAR is cleared by it",
     {"kov", "/ToName", "out.jar", "/g/a.jar"},
     {.batch = {.jarPath = "/g/a.jar"}, .window = {.jarPath = "/g/a.jar"}}},
    {"/ToName between two JARs is cleared by the second",
     {"kov", "/g/a.jar", "/ToName", "out.jar", "/g/b.jar"},
     {.batch = {.jarPath = "/g/b.jar"}, .window = {.jarPath = "/g/b.jar"}}},
    {"an absolute .jar /ToName value becomes the JAR",
     {"kov", "/g/a.jar", "/ToName", "/g/out.jar"},
     {.batch = {.jarPath = "/g/out.jar"}, .window = {.jarPath = "/g/out.jar"}}},
    {"a /ToName value that is no .jar is ignored",
     {"kov", "/g/a.jar", "/ToName", "out.zip"},
     {.batch = {.jarPath = "/g/a.jar"}, .window = {.jarPath = "/g/a.jar"}}},
    {"a /profile value without a dot is ignored",
     {"kov", "/NoMainForm", "/profile", "/home/u/prof"},
     {.mode = RunMode::kConsole}},
    {"a relative /profile value is ignored",
     {"kov", "/NoMainForm", "/profile", "prof.jap"},
     {.mode = RunMode::kConsole}},
    {"a /profile value ending in .jar is the profile and the JAR",
     {"kov", "/profile", "/p/x.jar"},
     {.batch = {.profilePath = "/p/x.jar", .jarPath = "/p/x.jar"},
      .window = {.jarPath = "/p/x.jar"}}},
    {"the last valid value of a repeated switch wins",
     {"kov", "/SaveTo", "/a", "/SaveTo", "rel", "/profile", "/p/1.jap", "/profile", "/p/2.ini",
      "/profile", "/p/none"},
     {.batch = {.profilePath = "/p/2.ini", .saveTo = "/a"}}},
    {"every valid /SaveLog writes one more file",
     {"kov", "/SaveLog", "/a/1.txt", "/SaveLog", "rel.txt", "/SaveLog", "/b/2.log", "/SaveLog",
      "/a/1.txt"},
     {.batch = {.saveLogs = {"/a/1.txt", "/b/2.log", "/a/1.txt"}}}},
    {"a switch whose value is missing at the end is ignored",
     {"kov", "/g/a.jar", "/profile", "/p/a.jap", "/SaveTo", "/o", "/SaveLog", "/l.txt", "/ToName"},
     {.batch = {.profilePath = "/p/a.jap",
                .jarPath = "/g/a.jar",
                .saveTo = "/o",
                .saveLogs = {"/l.txt"}},
      .window = {.jarPath = "/g/a.jar"}}},
    {"missing /profile value at the end", {"kov", "/profile"}, {}},
    {"missing /SaveTo and /SaveLog values at the end", {"kov", "/SaveLog", "/SaveTo"}, {}},
    {"a switch as the value of another is still acted on",
     {"kov", "/profile", "/NoMessage", "/SaveLog", "/LogNoReWrite"},
     {.batch = {.logAppend = true, .noMessage = true}}},
};

TEST(CommandLineTest, ReadsEveryCommandLineOfTheTable) {
  for (const CommandLineCase& row : kCases) {
    SCOPED_TRACE(row.name);
    const CommandLine actual = ParseCommandLine(row.arguments);
    const CommandLine& expected = row.expected;
    EXPECT_EQ(actual.mode, expected.mode);
    EXPECT_EQ(actual.noProgress, expected.noProgress);
    EXPECT_EQ(actual.showUsage, expected.showUsage);
    EXPECT_EQ(actual.batch.profilePath, expected.batch.profilePath);
    EXPECT_EQ(actual.batch.logAppend, expected.batch.logAppend);
    EXPECT_EQ(actual.batch.noMessage, expected.batch.noMessage);
    EXPECT_EQ(actual.batch.jarPath, expected.batch.jarPath);
    EXPECT_EQ(actual.batch.toName, expected.batch.toName);
    EXPECT_EQ(actual.batch.saveTo, expected.batch.saveTo);
    EXPECT_EQ(actual.batch.saveLogs, expected.batch.saveLogs);
    EXPECT_EQ(actual.window.jarPath, expected.window.jarPath);
    EXPECT_EQ(actual.window.toName, expected.window.toName);
  }
}

// The inputs of a batch of many: JARs, relative or not, and existing folders, never a
// switch's value; a batch is one of many with "/Jobs", two inputs or a folder.
TEST(CommandLineTest, ReadsTheInputsOfABatchOfMany) {
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::string> inputs;
    int jobs;
    bool many;
  } cases[] = {
      {"one JAR is today's batch", {"kov", "/NoMainForm", "/g/a.jar"}, {"/g/a.jar"}, 0, false},
      {"two JARs, one relative", {"kov", "/g/a.jar", "b.JAR"}, {"/g/a.jar", "b.JAR"}, 0, true},
      {"a folder", {"kov", "/tmp/", "/SaveTo", "/"}, {"/tmp/"}, 0, true},
      {"switch values are no inputs",
       {"kov", "/SaveTo", "/tmp", "/SaveLog", "/tmp", "/ToName", "x.jar", "/profile", "/p.jar"},
       {},
       0,
       false},
      {"/Jobs with a number", {"kov", "/Jobs", "3", "/g/a.jar"}, {"/g/a.jar"}, 3, true},
      {"/Jobs without one", {"kov", "/g/a.jar", "/Jobs", "x"}, {"/g/a.jar"}, 0, true},
      {"a file that is no JAR", {"kov", "/g/a.zip", "/nonexistent/"}, {}, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const BatchArguments batch = ParseCommandLine(c.arguments).batch;
    EXPECT_EQ(batch.inputs, c.inputs);
    EXPECT_EQ(batch.jobs, c.jobs);
    EXPECT_EQ(IsBatchOfMany(batch), c.many);
  }
}

// "Open with" hands the window a descriptor: it opens the game the descriptor names.
TEST(CommandLineTest, ADescriptorOpensTheJarItNames) {
  const test::TempDir dir;
  const std::string named = dir.Write("games/Race_176.jar", "PK");
  const struct {
    const char* name;
    std::string url;  // the descriptor's MIDlet-Jar-URL line, or none
    std::string jar;
  } cases[] = {
      {"a relative name", "MIDlet-Jar-URL: games/Race_176.jar", named},
      {"an absolute path", "MIDlet-Jar-URL:" + named, named},
      {"a web address", "MIDlet-Jar-URL: http://example.com/Race.jar", dir.Path() + "Race.jar"},
      {"a file that is not there", "MIDlet-Jar-URL: games/x.jar", dir.Path() + "Race.jar"},
      {"no URL", "", dir.Path() + "Race.jar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string jad =
        dir.Write("Race.jad", "MIDlet-Name: Race\r\n" + c.url + "\r\nMIDlet-Jar-Size: 2\r\n");
    const CommandLine line = ParseCommandLine(std::vector<std::string>{"kov", jad});
    EXPECT_EQ(line.window.jarPath, c.jar);
    EXPECT_EQ(line.batch.jarPath, "");
  }
  // A descriptor that cannot be read still names the JAR beside it.
  EXPECT_EQ(ParseCommandLine(std::vector<std::string>{"kov", dir.Path() + "none/Game.jad"})
                .window.jarPath,
            dir.Path() + "none/Game.jar");
}

TEST(CommandLineTest, UsageTextIsTheNineLinesOfTheSwitches) {
  const char* const expected =
      R"(/NoMainForm
  /profile "C:\prof.ini"
  /SaveLog "C:\log.txt"
  /LogNoReWrite
  /NoProgress
  /NoMessage
  /SaveTo "C:\Adapted\"
/ToName "jimm_adapted.jar"
/CreateProfile)";
  EXPECT_EQ(kUsageText, expected);
}

}  // namespace
}  // namespace kov

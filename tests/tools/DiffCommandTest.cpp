// kov-tool diff: what differs between two JARs, shown on a source build and a studio's port
// of a small game (tests/tools/java) and on real studio ports from the corpus.

#include <gtest/gtest.h>

#include <regex>

#include "ToolTestSupport.h"

namespace kov {
namespace {

using test::FixtureJar;
using test::HasLine;
using test::RunTool;

TEST(DiffCommandTest, EqualJarsGiveNoLineAndStatusZero) {
  std::vector<std::string> jars = {FixtureJar("source")};
  if (test::UseCorpus()) {
    for (const char* jar : {"Assault_S55.jar", "AirBoil_c65.jar", "FPlay.jar"}) {
      jars.push_back(test::Quoted(test::CorpusDir() + "/" + jar));
    }
  }
  for (const std::string& jar : jars) {
    const auto run = RunTool("diff " + jar + " " + jar);
    EXPECT_EQ(run.status, 0) << jar;
    EXPECT_TRUE(run.lines.empty()) << jar << ": " << run.lines.front();
  }
}

TEST(DiffCommandTest, ShowsEachDifferenceOfAPortOnceInEntryOrder) {
  const auto run = RunTool("diff " + FixtureJar("source") + " " + FixtureJar("studio"));
  EXPECT_EQ(run.status, 1);
  // The whole output, in order: entries by name, then each changed class's facts. step's
  // branch spans the push that grew from bipush to sipush: its target is the same
  // instruction, so it is no difference. The iconst_5 that became bipush 7 and the ldc after
  // it (now one byte further) still align.
  const std::vector<std::string> expected = {
      R"(removed Base\.class)",
      R"(changed Game\.class size \d+ -> \d+ crc [0-9A-F]{8} -> [0-9A-F]{8})",
      R"(super Game Base -> Stage)",
      R"(rename Game Base -> Stage)",
      R"(rename Game Screen -> Panel)",
      R"(method-removed Game cheat\(\)V)",
      R"(method-added Game pause\(\)V)",
      R"(operand Game <init>\(\)V 1 invokespecial Base\.<init>:\(\)V -> Stage\.<init>:\(\)V)",
      R"(operand Game <init>\(\)V 5 iconst_5/bipush 5 -> 7)",
      R"(operand Game <init>\(\)V 10/11 ldc 70000 -> 100000)",
      R"(operand Game paint\(LScreen;\)V \d+ sipush 128 -> 176)",
      R"(operand Game paint\(LScreen;\)V \d+ sipush 128 -> 208)",
      R"(operand Game paint\(LScreen;\)V \d+ invokevirtual Screen\.clip:\(IIII\)V -> Panel\.clip:\(IIII\)V)",
      R"(operand Game paint\(LScreen;\)V \d+ bipush 64 -> 104)",
      R"(operand Game paint\(LScreen;\)V \d+ invokevirtual Screen\.fill:\(IIII\)V -> Panel\.fill:\(IIII\)V)",
      R"(operand Game paint\(LScreen;\)V \d+ ldc "Score" -> "Points")",
      R"(operand Game paint\(LScreen;\)V \d+ invokevirtual Screen\.text:\(Ljava/lang/String;II\)V -> Panel\.text:\(Ljava/lang/String;II\)V)",
      R"(operand Game step\(I\)I \d+ bipush/sipush 100 -> 200)",
      R"(operand Game key\(I\)I 1 tableswitch default:@28 -7:@26 -6:@24 -> default:@28 -22:@26 -21:@24)",
      R"(shape Game score\(I\)I 4 -> 6 instructions, first at 3)",
      R"(shape Game layout\(LScreen;\)V 7 -> 9 instructions, first at 1)",
      R"(added Panel\.class)",
      R"(removed Screen\.class)",
      R"(added Stage\.class)",
      R"(changed data\.txt size 8 -> 8 crc [0-9A-F]{8} -> [0-9A-F]{8})",
      R"(removed only-source\.txt)",
      R"(added only-studio\.txt)",
  };
  ASSERT_EQ(run.lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(std::regex_match(run.lines[i], std::regex(expected[i])))
        << "line " << i << ": " << run.lines[i] << "\nexpected: " << expected[i];
  }
}

TEST(DiffCommandTest, FailsWithStatusTwoOnWhatItCannotRead) {
  test::TempDir dir;
  const std::string source = std::string(KOV_TOOLS_FIXTURES) + "source.jar";
  // A Game.class cut short: it differs from the source's, so it must be read, and cannot.
  const std::string game = test::ReadWhole(std::string(KOV_TOOLS_FIXTURES) + "source/Game.class");
  dir.Write("cut/Game.class", game.substr(0, game.size() / 2));
  int status = -1;
  test::RunCommand(std::string(KOV_JAR_TOOL) + " cf " + test::Quoted(dir.Path() + "cut.jar") +
                       " -C " + test::Quoted(dir.Path() + "cut") + " Game.class",
                   &status);
  ASSERT_EQ(status, 0);
  const std::string notZip = dir.Write("not.jar", "not a zip archive");
  const struct {
    std::string arguments;
    std::string message;  // what the error line must name
  } cases[] = {
      {test::Quoted(source) + " " + test::Quoted(dir.Path() + "cut.jar"), "Game.class"},
      {test::Quoted(source) + " " + test::Quoted(notZip), "not.jar"},
      {test::Quoted(dir.Path() + "missing.jar") + " " + test::Quoted(source), "missing.jar"},
      {test::Quoted(source), "usage"},
  };
  for (const auto& c : cases) {
    const auto run = RunTool("diff " + c.arguments, true);
    EXPECT_EQ(run.status, 2) << c.arguments;
    EXPECT_TRUE(HasLine(run.lines, "kov-tool diff: .*" + c.message + ".*")) << c.arguments;
  }
}

TEST(DiffCommandTest, StudioPortsOfOneGameShowTheirConstantsAndApis) {
  KOV_NEED_CORPUS();
  const auto jar = [](const char* name) { return test::Quoted(test::CorpusDir() + "/" + name); };
  // Each line checked against javap -c of both builds.
  const struct {
    const char* a;
    const char* b;
    std::vector<std::string> lines;
  } cases[] = {
      {"Assault_S55.jar",
       "Assault_T720.jar",
       {R"(operand a keyPressed\(I\)V 53 bipush -12 -> -20)",
        R"(operand a keyPressed\(I\)V 124 lookupswitch default:@173 -12:@162 -4:@152 -> default:@173 -21:@152 -20:@162)",
        R"(reference-removed a com/siemens/mp/game/Light)",
        R"(changed res/images\.bin size 8137 -> 15928 crc 3CA3A4C0 -> 4F3DAF36)"}},
      {"AirBoil_c65.jar",
       "AirBoil_e398.jar",
       {R"(operand c a\(I\)I 346 bipush/sipush -117 -> -160)",
        R"(operand c a\(I\)I 353/354 sipush 217 -> 320)",
        R"(rename h com/siemens/mp/media/Player -> javax/microedition/media/Player)",
        R"(method-removed k a\(\)V)", R"(added copters\.mcf)"}},
  };
  for (const auto& c : cases) {
    const auto run = RunTool("diff " + jar(c.a) + " " + jar(c.b));
    EXPECT_EQ(run.status, 1) << c.a;
    for (const std::string& line : c.lines) EXPECT_TRUE(HasLine(run.lines, line)) << line;
  }
}

}  // namespace
}  // namespace kov

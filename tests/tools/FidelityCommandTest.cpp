// kov-tool fidelity: an adaptation measured against a studio's port of the same source, on
// the small game of tests/tools/java and on the corpus's studio ports.

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <utility>

#include "ToolTestSupport.h"

namespace kov {
namespace {

using test::FixtureJar;
using test::RunTool;

TEST(FidelityCommandTest, SortsEveryConstantTheStudioOrTheAdaptationChanged) {
  const auto run = RunTool("fidelity " + FixtureJar("source") + " " + FixtureJar("studio") + " " +
                           FixtureJar("ours"));
  EXPECT_EQ(run.status, 0);
  // ours (tests/tools/java/ours) changes paint's sizes to 176x176 and one fill value, widens
  // step's push as the studio does and leaves the rest, the key codes of key's switch too. layout
  // differs in shape from the studio's (a call inserted first): its pushes count in part only;
  // score's and cheat's do not count at all.
  const std::vector<std::string> expected = {
      R"(missing Base\.class studio)",
      R"(missed other Game <init>\(\)V 1 invokespecial Base\.<init>:\(\)V -> Stage\.<init>:\(\)V ours Base\.<init>:\(\)V)",
      R"(missed screen Game <init>\(\)V 5 iconst_5 5 -> 7 ours 5)",
      R"(missed screen Game <init>\(\)V 10 ldc 70000 -> 100000 ours 70000)",
      R"(same screen Game paint\(LScreen;\)V \d+ sipush 128 -> 176 ours 176)",
      R"(different screen Game paint\(LScreen;\)V \d+ sipush 128 -> 208 ours 176)",
      R"(missed other Game paint\(LScreen;\)V \d+ invokevirtual Screen\.clip:\(IIII\)V -> Panel\.clip:\(IIII\)V ours Screen\.clip:\(IIII\)V)",
      R"(missed screen Game paint\(LScreen;\)V \d+ bipush 64 -> 104 ours 64)",
      R"(added screen Game paint\(LScreen;\)V \d+ bipush 20 -> 20 ours 28)",
      R"(missed other Game paint\(LScreen;\)V \d+ invokevirtual Screen\.fill:\(IIII\)V -> Panel\.fill:\(IIII\)V ours Screen\.fill:\(IIII\)V)",
      R"(missed other Game paint\(LScreen;\)V \d+ ldc "Score" -> "Points" ours "Score")",
      R"(missed other Game paint\(LScreen;\)V \d+ invokevirtual Screen\.text:\(Ljava/lang/String;II\)V -> Panel\.text:\(Ljava/lang/String;II\)V ours Screen\.text:\(Ljava/lang/String;II\)V)",
      R"(same screen Game step\(I\)I \d+ bipush 100 -> 200 ours 200)",
      R"(missed other Game key\(I\)I 1 tableswitch default:@28 -7:@26 -6:@24 -> default:@28 -22:@26 -21:@24 ours default:@28 -7:@26 -6:@24)",
      R"(unaligned studio Game score\(I\)I 4 -> 6 instructions)",
      R"(unaligned studio Game layout\(LScreen;\)V 7 -> 9 instructions)",
      R"(same screen-partial Game layout\(LScreen;\)V 3 sipush 128 -> 176 ours 176)",
      R"(different screen-partial Game layout\(LScreen;\)V 6 sipush 128 -> 208 ours 176)",
      R"(missing Screen\.class studio)",
      R"(methods 6 in all three, 4 aligned)",
      R"(screen studio 6 same 2 different 1 missed 3 added 1)",
      R"(other studio 6 same 0 different 0 missed 6 added 0)",
      R"(screen-partial studio 2 same 1 different 1 missed 0 added 0)",
      // The slots of the aligned methods: paint's and step's pushes as above, <init>'s two
      // left; key's switch keys are key codes, no slots.
      R"(slots 17 same 2 other 1 left 3 spurious 1 key-codes 2 score 0\.29 spurious 5\.9%)",
      R"(images 0 in all three, studio resized 0, ours the studio's size 0 \(of the resized 0\))",
  };
  ASSERT_EQ(run.lines.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(std::regex_match(run.lines[i], std::regex(expected[i])))
        << "line " << i << ": " << run.lines[i] << "\nexpected: " << expected[i];
  }
}

/// A picture as far as the comparison reads it: the PNG signature and an IHDR chunk.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (const std::uint32_t value : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift);
  }
  return bytes + std::string("\x08\x06\0\0\0", 5);
}

TEST(FidelityCommandTest, ComparesThePictureSizesOfTheThreeBuilds) {
  test::TempDir dir;
  struct Build {
    const char* name;
    std::pair<std::uint32_t, std::uint32_t> title, logo;
  };
  const Build builds[] = {{"source", {128, 128}, {40, 20}},
                          {"studio", {176, 176}, {40, 20}},
                          {"ours", {176, 176}, {55, 28}}};
  for (const Build& b : builds) {
    dir.Write(std::string(b.name) + "/title.png", PngHeader(b.title.first, b.title.second));
    dir.Write(std::string(b.name) + "/logo.png", PngHeader(b.logo.first, b.logo.second));
    dir.Write(std::string(b.name) + "/icon.png", PngHeader(16, 16));
    int status = -1;
    test::RunCommand("cd " + test::Quoted(dir.Path() + b.name) + " && zip -q -X ../" + b.name +
                         ".jar title.png logo.png icon.png",
                     &status);
    ASSERT_EQ(status, 0);
  }
  const auto run = RunTool("fidelity " + test::Quoted(dir.Path() + "source.jar") + " " +
                           test::Quoted(dir.Path() + "studio.jar") + " " +
                           test::Quoted(dir.Path() + "ours.jar"));
  ASSERT_EQ(run.status, 0);
  ASSERT_GE(run.lines.size(), 3U);
  const std::vector<std::string> images(run.lines.end() - 3, run.lines.end());
  EXPECT_EQ(images, (std::vector<std::string>{
                        "image title.png 128x128 -> 176x176 ours 176x176",
                        "image logo.png 40x20 -> 40x20 ours 55x28",
                        "images 3 in all three, studio resized 1, ours the studio's size 2 "
                        "(of the resized 1)"}));
}

/// The counts of a summary line ("screen studio 6 same 2 ..."): studio, same, different,
/// missed, added.
std::vector<long> Counts(const std::vector<std::string>& lines, const std::string& category) {
  const std::regex re(category +
                      R"( studio (\d+) same (\d+) different (\d+) missed (\d+) added (\d+))");
  for (const std::string& line : lines) {
    std::smatch m;
    if (std::regex_match(line, m, re)) {
      return {std::stol(m[1]), std::stol(m[2]), std::stol(m[3]), std::stol(m[4]), std::stol(m[5])};
    }
  }
  ADD_FAILURE() << "no summary line for " << category;
  return {0, 0, 0, 0, 0};
}

TEST(FidelityCommandTest, LeavingTheSourceMissesAllAndCopyingTheStudioMatchesAll) {
  KOV_NEED_CORPUS();
  const auto jar = [](const char* name) { return test::Quoted(test::CorpusDir() + "/" + name); };
  const std::pair<const char*, const char*> ports[] = {{"Assault_S55.jar", "Assault_T720.jar"},
                                                       {"AirBoil_c65.jar", "AirBoil_e398.jar"},
                                                       {"AirBoil_c65.jar", "AirBoil_m55.jar"}};
  for (const auto& [source, studio] : ports) {
    const auto unchanged =
        RunTool("fidelity " + jar(source) + " " + jar(studio) + " " + jar(source));
    const auto copied = RunTool("fidelity " + jar(source) + " " + jar(studio) + " " + jar(studio));
    ASSERT_EQ(unchanged.status, 0) << source;
    ASSERT_EQ(copied.status, 0) << source;
    for (const char* category : {"screen", "other", "screen-partial"}) {
      const auto left = Counts(unchanged.lines, category);
      const auto same = Counts(copied.lines, category);
      EXPECT_GT(left[0], 0) << source << " " << category;
      EXPECT_EQ(left, (std::vector<long>{left[0], 0, 0, left[0], 0})) << source << " " << category;
      EXPECT_EQ(same, (std::vector<long>{left[0], left[0], 0, 0, 0})) << source << " " << category;
    }
  }
}

}  // namespace
}  // namespace kov

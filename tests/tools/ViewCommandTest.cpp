// kov-tool dump and disasm over many inputs: a header line per class, one class file as
// it always was, a broken class reported without stopping the others.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ToolTestSupport.h"

namespace kov::test {
namespace {

namespace fs = std::filesystem;

/// The lines from the header of `name` up to the next header.
std::vector<std::string> Section(const std::vector<std::string>& lines, const std::string& name) {
  const auto start = std::find(lines.begin(), lines.end(), "### " + name);
  if (start == lines.end()) return {};
  const auto end = std::find_if(start + 1, lines.end(),
                                [](const std::string& line) { return line.starts_with("### "); });
  return {start + 1, end};
}

TEST(ViewCommandTest, ManyInputsGiveAHeaderPerClassAndOneClassKeepsItsOutput) {
  TempDir folder;
  const std::string jar = folder.Write("game.jar", ReadWhole(std::string(KOV_TOOLS_FIXTURES) + "source.jar"));
  int status = -1;
  RunCommand("cd " + Quoted(folder.Path()) + " && unzip -qo game.jar -d classes", &status);
  ASSERT_EQ(status, 0);
  const std::string game = folder.Path() + "classes/Game.class";
  folder.Write("classes/Broken.class", "\xCA\xFE\xBA\xBE truncated");

  for (const char* command : {"disasm", "dump"}) {
    SCOPED_TRACE(command);
    const ToolRun one = RunTool(std::string(command) + " " + Quoted(game));
    EXPECT_EQ(one.status, 0);
    ASSERT_FALSE(one.lines.empty());
    EXPECT_FALSE(HasLine(one.lines, "### .*"));

    // A JAR, a folder and a class file in one run: each class under its own header, the
    // same text as alone; the broken class is reported and the run says so.
    const ToolRun many = RunTool(std::string(command) + " " + Quoted(jar) + " " +
                                 Quoted(folder.Path() + "classes") + " " + Quoted(game));
    EXPECT_EQ(many.status, 1);
    EXPECT_EQ(Section(many.lines, jar + "!Game.class"), one.lines);
    EXPECT_EQ(Section(many.lines, game), one.lines);
    EXPECT_TRUE(HasLine(many.lines, "### .*/classes/Broken\\.class"));
    EXPECT_TRUE(HasLine(many.lines, "### .*/classes/Screen\\.class"));
  }
  // A second argument that names nothing on disk is a method of the one class.
  const ToolRun method = RunTool("disasm " + Quoted(game) + " paint");
  EXPECT_EQ(method.status, 0);
  ASSERT_FALSE(method.lines.empty());
  EXPECT_TRUE(method.lines.front().starts_with("== paint "));
}

}  // namespace
}  // namespace kov::test

#include "workspace/Jad.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "WorkspaceFixture.h"
#include "platform/Error.h"
#include "platform/Files.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace kov {
namespace {

class JadTest : public test::WorkspaceTest {};

TEST(JadPathOfTest, ReplacesTheLastThreeCharacters) {
  EXPECT_EQ(JadPathOf("/g/snake.jar"), "/g/snake.jad");
  EXPECT_EQ(JadPathOf("  /g/Snake.JAR \t"), "/g/Snake.jad");
  EXPECT_EQ(JadPathOf("/g/snake"), "/g/snjad");
  EXPECT_EQ(JadPathOf("ab"), "jad");
}

TEST_F(JadTest, CopiesTheManifestAndAddsSizeAndUrl) {
  // Mixed line ends and a final empty line: every line is copied, each ended by CR LF.
  WriteWork("META-INF/MANIFEST.MF",
            "MIDlet-Name: Snake\r\nMIDlet-Version: 1.0\nMIDlet-1: Snake, /i.png, Snake\r\n\r\n");
  const std::string jar = root_.Write("games/game.jar", std::string(12345, 'j'));
  root_.Write("games/game.jad", "a stale JAD");

  EXPECT_TRUE(CreateJAD(ctx_, " " + jar + " "));
  EXPECT_EQ(ReadFileBytes(root_.Path() + "games/game.jad"),
            "MIDlet-Name: Snake\r\nMIDlet-Version: 1.0\r\nMIDlet-1: Snake, /i.png, Snake\r\n"
            "\r\nMIDlet-Jar-Size: 12345\r\nMIDlet-Jar-URL: game.jar\r\n");
}

TEST_F(JadTest, MissingJarGivesSizeMinusOne) {
  WriteWork("META-INF/MANIFEST.MF", "A: b");
  EXPECT_TRUE(CreateJAD(ctx_, root_.Path() + "gone.jar"));
  EXPECT_EQ(ReadFileBytes(root_.Path() + "gone.jad"),
            "A: b\r\nMIDlet-Jar-Size: -1\r\nMIDlet-Jar-URL: gone.jar\r\n");
}

TEST_F(JadTest, MissingManifestIsAnErrorNamingItAndWritesNothing) {
  WriteWork("a.class", "A");
  const std::string jar = root_.Write("game.jar", "J");
  try {
    CreateJAD(ctx_, jar);
    FAIL() << "no error for a missing manifest";
  } catch (const KovError& error) {
    EXPECT_THAT(error.what(), HasSubstr(ctx_.WorkDir() + "META-INF/MANIFEST.MF"));
  }
  EXPECT_FALSE(fs::exists(root_.Path() + "game.jad"));
}

}  // namespace
}  // namespace kov

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Context.h"
#include "platform/Progress.h"
#include "support/TestSupport.h"

namespace kov {
namespace {

constexpr const char* kLanguageFile = "/lng/English.lng";

class LogMessageTest : public ::testing::Test {
 protected:
  LogMessageTest() : context_(folder_.Path(), progress_, notifier_) {}

  void WriteLanguageFile(const std::string& text) {
    folder_.Write("lng/English.lng", text);
    context_.SetLanguageFile(kLanguageFile);
  }

  /// The log's last line; an empty log fails the test and gives "".
  std::string LastLine() const {
    const std::vector<std::string>& lines = context_.GetLog().Lines();
    if (lines.empty()) {
      ADD_FAILURE() << "the log is empty";
      return {};
    }
    return lines.back();
  }

  test::TempDir folder_;
  NullProgress progress_;
  test::RecordingNotifier notifier_;
  Context context_;
};

TEST_F(LogMessageTest, WithoutLanguageFileTheNumberStandsInForTheText) {
  context_.LogMessage(62, "5");
  EXPECT_EQ(LastLine(), "62");

  // A language file set but missing on disk gives the number too.
  context_.SetLanguageFile(kLanguageFile);
  context_.LogMessage(62, "5");
  EXPECT_EQ(LastLine(), "62");
  EXPECT_EQ(context_.GetLog().Selected(), 1);
}

TEST_F(LogMessageTest, FillsPlaceholdersInOrderEachOnce) {
  WriteLanguageFile(
      "[Strings]\r\n"
      "0=%s\r\n"
      "1=%s first, %s2 later\r\n"
      "2=Before %s2 then %s\r\n"
      "3=!Changed %s to %s2 in %s3 at %s4:%s5\r\n"
      "4=Empty <%s> and <%s2>\r\n"
      "5=No placeholder\r\n"
      "6=Twice %s and %s\r\n");
  struct Row {
    int number;
    std::vector<std::string> arguments;  // s1 to s5, missing ones empty
    std::string line;
  };
  const Row rows[] = {
      {0, {"---------------------"}, "---------------------"},
      {1, {"A", "B"}, "A first, B later"},
      // "%s" is found first inside "%s2": s1 takes its first two characters, the digit
      // stays, the later "%s" is kept and s2 has nowhere to go.
      {2, {"A", "B"}, "Before A2 then %s"},
      {3,
       {"176", "220", "a.class", "paint", "001F"},
       "!Changed 176 to 220 in a.class at paint:001F"},
      {4, {"", ""}, "Empty <> and <>"},
      {5, {"ignored"}, "No placeholder"},
      {6, {"X"}, "Twice X and %s"},
      {7, {"x"}, "7"},
      // A value that holds a placeholder reaches the log as it is.
      {0, {"game%s2.jar", "X"}, "game%s2.jar"},
      {1, {"%s2", "B"}, "%s2 first, B later"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.number);
    std::vector<std::string> s = row.arguments;
    s.resize(5);
    context_.LogMessage(row.number, s[0], s[1], s[2], s[3], s[4]);
    EXPECT_EQ(LastLine(), row.line);
  }
}

TEST_F(LogMessageTest, TextLookupReplacesOnlyTheFirstPlaceholder) {
  WriteLanguageFile(
      "[Strings]\r\n80=wrong section\r\n"
      "[Interfeas]\r\n80=Profile %s saved (%s, %s2)\r\n86=Touch map name:\r\n");
  EXPECT_EQ(context_.Text(80, "Interfeas", "game.jap"), "Profile game.jap saved (%s, %s2)");
  EXPECT_EQ(context_.Text(86, "Interfeas", "unused"), "Touch map name:");
  EXPECT_EQ(context_.Text(99, "Interfeas", "x"), "99");
  EXPECT_TRUE(context_.GetLog().Lines().empty());
}

TEST_F(LogMessageTest, ReadsWindows1251LanguageFileAsUtf8) {
  // "Привет %s" and the section "Interfeas" text "Язык" in Windows-1251.
  WriteLanguageFile(
      "[Strings]\r\n1=\xCF\xF0\xE8\xE2\xE5\xF2 %s\r\n"
      "[Interfeas]\r\n2=\xDF\xE7\xFB\xEA\r\n");
  context_.LogMessage(1, "мир");
  EXPECT_EQ(LastLine(), "Привет мир");
  EXPECT_EQ(context_.Text(2, "Interfeas"), "Язык");
}

TEST_F(LogMessageTest, SeesAChangedLanguageFile) {
  WriteLanguageFile("[Strings]\r\n1=old\r\n");
  context_.LogMessage(1);
  folder_.Write("lng/Russian.lng", "[Strings]\r\n1=new\r\n");
  context_.SetLanguageFile("/lng/Russian.lng");
  context_.LogMessage(1);
  EXPECT_EQ(context_.GetLog().Lines(), (std::vector<std::string>{"old", "new"}));
}

TEST(TerminalLineTest, MarksBecomeColoursAndAreDropped) {
  const std::pair<const char*, const char*> cases[] = {
      {"!App Error: ", "\x1b[31mApp Error: \x1b[0m"},
      {"$KOV", "\x1b[34mKOV\x1b[0m"},
      {"*lime", "\x1b[92mlime\x1b[0m"},
      {"^done", "\x1b[32mdone\x1b[0m"},
      {"!", "\x1b[31m\x1b[0m"},
      {"plain ! line", "plain ! line"},
      {"", ""},
  };
  for (const auto& [line, shown] : cases) EXPECT_EQ(TerminalLine(line), shown) << line;
}

}  // namespace
}  // namespace kov

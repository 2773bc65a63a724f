#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Entry.h"
#include "platform/Progress.h"
#include "support/TestSupport.h"

namespace kov {
namespace {

TEST(HasDisplayTest, NeedsADisplayAndNoOffscreenPlatform) {
  struct Row {
    const char* display;
    const char* wayland;
    const char* platform;
    bool expected;
  };
  const Row rows[] = {
      {nullptr, nullptr, nullptr, false}, {"", "", nullptr, false},
      {":0", nullptr, nullptr, true},     {nullptr, "wayland-0", nullptr, true},
      {":0", nullptr, "xcb", true},       {":0", "wayland-0", "offscreen", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << (row.display ? row.display : "-") << " " << (row.wayland ? row.wayland : "-")
                 << " " << (row.platform ? row.platform : "-"));
    EXPECT_EQ(HasDisplay(row.display, row.wayland, row.platform), row.expected);
  }
}

class EntryTest : public ::testing::Test {
 protected:
  EntryTest() : context_(folder_.Path(), progress_, notifier_) {}

  int Run(std::vector<std::string> arguments, bool hasDisplay) {
    return RunEntry(context_, ParseCommandLine(arguments), hasDisplay, {out_, err_});
  }

  test::TempDir folder_;
  NullProgress progress_;
  test::RecordingNotifier notifier_;
  Context context_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(EntryTest, UsageGoesToStandardOutputWithoutDisplayThenTheModeStarts) {
  EXPECT_EQ(Run({"kov", "/?"}, false), kModeNotBuiltStatus);
  EXPECT_EQ(out_.str(), std::string(kUsageText) + "\n");
  EXPECT_EQ(err_.str(), "kov: the main window is not available in this build yet\n");
  EXPECT_TRUE(notifier_.boxes.empty());
}

TEST_F(EntryTest, UsageGoesToAMessageBoxWithDisplayThenTheBatchRuns) {
  EXPECT_EQ(Run({"kov", "/?", "/NoMainForm"}, true), 3);
  EXPECT_EQ(notifier_.boxes, std::vector<std::string>{std::string(kUsageText)});
  EXPECT_EQ(notifier_.results, std::vector<std::string>{"Profile not found!"});
  EXPECT_EQ(out_.str(), "");
}

// The console window shows the batch only where it can be seen and is wanted; otherwise
// the batch runs here (and, with no profile, ends before touching anything).
TEST_F(EntryTest, ConsoleWindowRunsTheBatchWithADisplayUnlessNoProgress) {
  struct Row {
    bool hasDisplay;
    bool noProgress;
    bool window;
  };
  for (const Row row : {Row{true, false, true}, Row{true, true, false}, Row{false, false, false}}) {
    SCOPED_TRACE(testing::Message() << row.hasDisplay << row.noProgress);
    std::vector<std::string> arguments = {"kov", "/NoMainForm", "/NoMessage", "/x/g.jar"};
    if (row.noProgress) arguments.push_back("/NoProgress");
    std::string windowJar;
    EntryStreams streams{out_, err_};
    streams.consoleWindow = [&](const BatchArguments& batch) {
      windowJar = batch.jarPath;
      return 42;
    };
    const int status = RunEntry(context_, ParseCommandLine(arguments), row.hasDisplay, streams);
    EXPECT_EQ(status, row.window ? 42 : 3);
    EXPECT_EQ(windowJar, row.window ? "/x/g.jar" : "");
  }
}

TEST_F(EntryTest, EachModeNotYetBuiltSaysSoWithoutUsage) {
  EXPECT_EQ(Run({"kov", "/CreateProfile", "/?"}, false), kModeNotBuiltStatus);
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(err_.str(),
            "kov: profile-editing mode (/CreateProfile) is not available in this build yet\n");
}

// With the window face built: the two window modes run it where a display exists, and say
// why they cannot start where none does; "/?" goes to the face's own message box.
TEST_F(EntryTest, WindowModesNeedADisplay) {
  struct Row {
    std::vector<std::string> arguments;
    bool hasDisplay;
    int status;
    RunMode ran;  ///< kConsole: the window did not run
    std::string err;
  };
  const std::vector<Row> rows = {
      {{"kov"}, true, 7, RunMode::kWindowed, ""},
      {{"kov", "/CreateProfile"}, true, 7, RunMode::kProfileEditing, ""},
      {{"kov"},
       false,
       kModeNotBuiltStatus,
       RunMode::kConsole,
       "kov: the main window needs a display (DISPLAY or WAYLAND_DISPLAY); /NoMainForm runs the "
       "console batch\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.arguments.size());
    std::ostringstream err;
    RunMode ran = RunMode::kConsole;
    std::string box;
    EntryStreams streams{out_, err};
    streams.mainWindow = [&](const CommandLine& line) {
      ran = line.mode;
      return 7;
    };
    streams.usageBox = [&](std::string_view usage) { box = usage; };
    EXPECT_EQ(RunEntry(context_, ParseCommandLine(row.arguments), row.hasDisplay, streams),
              row.status);
    EXPECT_EQ(ran, row.ran);
    EXPECT_EQ(err.str(), row.err);
  }
  // A build with windows whose window face was not loaded, there being no display.
  {
    std::ostringstream err;
    EntryStreams bare{out_, err};
    bare.windowsBuilt = true;
    EXPECT_EQ(RunEntry(context_, ParseCommandLine(std::vector<std::string>{"kov"}), false, bare),
              kModeNotBuiltStatus);
    EXPECT_EQ(err.str(), rows.back().err);
  }
  EntryStreams streams{out_, err_};
  std::string box;
  streams.usageBox = [&](std::string_view usage) { box = usage; };
  streams.mainWindow = [](const CommandLine&) { return 0; };
  const std::vector<std::string> usage = {"kov", "/?"};
  EXPECT_EQ(RunEntry(context_, ParseCommandLine(usage), true, streams), 0);
  EXPECT_EQ(box, kUsageText);
  EXPECT_TRUE(notifier_.boxes.empty());
}

// A file manager's action shows its results in a box that waits, with a display: the result
// lines, or what stopped the batch before any game; they go to standard output as well.
TEST_F(EntryTest, AFileManagersActionKeepsItsResultsOnScreen) {
  const std::string game = folder_.Path() + "games/Race.jar";
  const std::string profile = folder_.Write("Phone.jap", "[General]\n");
  const struct {
    std::string profile;
    int status;
    std::string line;   // on standard output
    std::string shown;  // in the box
  } cases[] = {
      {profile, 4, "4\t" + game + "\tFile not found!\n", "Race.jar not written: File not found!\n"},
      {folder_.Path() + "none.jap", 3, "Profile not found!\n", "Profile not found!\n"},
  };
  for (const auto& c : cases) {
    for (const bool hasDisplay : {true, false}) {
      SCOPED_TRACE(c.shown + (hasDisplay ? " with a display" : ""));
      std::ostringstream out;
      std::ostringstream err;
      EntryStreams streams{out, err};
      std::string box;
      streams.usageBox = [&](std::string_view text) { box = text; };
      const std::vector<std::string> arguments{"kov", "/ShellExt", "adapt", c.profile, game};
      EXPECT_EQ(RunEntry(context_, ParseCommandLine(arguments), hasDisplay, streams), c.status);
      if (hasDisplay) {
        EXPECT_EQ(box.substr(0, c.shown.size()), c.shown);
      } else {
        EXPECT_EQ(box, "");
      }
      if (c.status == 4 || hasDisplay) {
        EXPECT_EQ(out.str().substr(0, c.line.size()), c.line);
      }
    }
  }
}

}  // namespace
}  // namespace kov

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "app/ErrorReport.h"
#include "platform/Error.h"
#include "platform/Progress.h"
#include "support/TestSupport.h"

namespace kov {
namespace {

using Lines = std::vector<std::string>;

class ErrorReportTest : public ::testing::Test {
 protected:
  ErrorReportTest() : context_("/opt/kov/", progress_, notifier_) {}

  const Lines& LogLines() const { return context_.GetLog().Lines(); }

  NullProgress progress_;
  test::RecordingNotifier notifier_;
  Context context_;
};

const Lines kStopLines = {"!----------------Stop---------------",
                          "!App Error: ", "!    File /g/a.jar not found"};
const Lines kZipLines = {"Zip Error: ", "    Bad entry META-INF/x"};

struct FaceCase {
  ReportFace face;
  bool noMessage;
  Lines shown;  // what the result window shows for MyException, then MyExceptionZM
};

TEST_F(ErrorReportTest, HandlersLogTheirLinesAndTheConsoleShowsThemUnlessNoMessage) {
  const FaceCase cases[] = {
      {ReportFace::kMainWindow, false, {}},
      {ReportFace::kMainWindow, true, {}},
      {ReportFace::kConsole,
       false,
       {"App Error: File /g/a.jar not found", "Zip Error: Bad entry META-INF/x"}},
      {ReportFace::kConsole, true, {}},
  };
  for (const FaceCase& row : cases) {
    SCOPED_TRACE(testing::Message() << "console " << (row.face == ReportFace::kConsole)
                                    << " noMessage " << row.noMessage);
    context_.GetLog().Clear();
    notifier_.results.clear();
    ErrorReport report(context_, row.face);
    report.SetNoMessage(row.noMessage);

    report.MyException("File /g/a.jar not found");
    EXPECT_EQ(LogLines(), kStopLines);

    context_.ZipMessage(0, "Nothing wrong");
    EXPECT_EQ(LogLines().size(), kStopLines.size());

    context_.ZipMessage(7, "Bad entry META-INF/x");
    Lines expected = kStopLines;
    expected.insert(expected.end(), kZipLines.begin(), kZipLines.end());
    EXPECT_EQ(LogLines(), expected);
    EXPECT_EQ(notifier_.results, row.shown);
    EXPECT_TRUE(notifier_.boxes.empty());
  }
}

TEST_F(ErrorReportTest, NoMessageSetAfterInstallingStillSilencesTheZipHandler) {
  ErrorReport report(context_, ReportFace::kConsole);
  report.SetNoMessage(true);  // the batch reads "/NoMessage" after installing its handlers
  context_.ZipMessage(3, "Bad entry META-INF/x");
  EXPECT_EQ(LogLines(), kZipLines);
  EXPECT_TRUE(notifier_.results.empty());
}

TEST_F(ErrorReportTest, ZipMessagesAreStillLoggedAfterTheReportIsGone) {
  { ErrorReport report(context_, ReportFace::kConsole); }
  context_.ZipMessage(0, "ignored");
  context_.ZipMessage(3, "Bad entry META-INF/x");
  EXPECT_EQ(LogLines(), kZipLines);
  EXPECT_TRUE(notifier_.results.empty());
}

TEST_F(ErrorReportTest, RunActionReportsEveryErrorThatEscapesAndStopsTheAction) {
  ErrorReport report(context_, ReportFace::kMainWindow);
  struct ActionCase {
    const char* name;
    std::function<void()> throwing;
    std::string messageStart;
  };
  const ActionCase cases[] = {
      {"KovError", [] { throw KovError("File /g/a.jar not found"); }, "File /g/a.jar not found"},
      {"filesystem error",
       [] { (void)std::filesystem::file_size("/nonexistent-kov-folder/a.jar"); },
       "filesystem error"},
      {"out of memory", [] { throw std::bad_alloc(); }, "std::bad_alloc"},
  };
  for (const ActionCase& row : cases) {
    SCOPED_TRACE(row.name);
    context_.GetLog().Clear();
    bool reachedEnd = false;
    const bool completed = report.RunAction([&] {
      context_.GetLog().Append("started");
      row.throwing();
      reachedEnd = true;
    });
    EXPECT_FALSE(completed);
    EXPECT_FALSE(reachedEnd);
    ASSERT_EQ(LogLines().size(), 4U);
    EXPECT_EQ(LogLines()[0], "started");
    EXPECT_EQ(LogLines()[1], kStopLines[0]);
    EXPECT_EQ(LogLines()[2], kStopLines[1]);
    EXPECT_EQ(LogLines()[3].rfind("!    " + row.messageStart, 0), 0U) << LogLines()[3];
  }
}

TEST_F(ErrorReportTest, RunActionAnswersTrueWhenTheActionCompletes) {
  ErrorReport report(context_, ReportFace::kConsole);
  EXPECT_TRUE(report.RunAction([&] { context_.GetLog().Append("done"); }));
  EXPECT_EQ(LogLines(), Lines{"done"});
  EXPECT_TRUE(notifier_.results.empty());
}

}  // namespace
}  // namespace kov

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <string>

#include "app/CommandLine.h"
#include "platform/Progress.h"
#include "MainWindowFixture.h"
#include "support/TestSupport.h"
#include "ui/BatchWindow.h"
#include "ui/ConsoleWindow.h"
#include "ui/ResultWindow.h"

namespace kov {
namespace {

using test::App;

TEST(ConsoleWindowTest, ShowsTheOperationAndBothIndicators) {
  App();
  ConsoleWindow window;
  EXPECT_EQ(window.windowTitle(), "KOV PV Console ");
  EXPECT_EQ(window.size(), QSize(435, 80));
  EXPECT_EQ(window.OverallBar()->width(), 417);
  window.show();
  window.SetRunning(true);
  window.SetOperation("Adapt app...");
  window.ShowProgress(45, 3, 9);
  EXPECT_EQ(window.OperationLabel()->text(), "Adapt app...");
  EXPECT_EQ(window.OverallBar()->value(), 45);
  EXPECT_EQ(window.StepBar()->maximum(), 9);
  EXPECT_EQ(window.StepBar()->value(), 3);
  window.ShowProgress(120, 5'000'000'000, 10'000'000'000);  // past an int: in proportion
  EXPECT_EQ(window.OverallBar()->value(), 100);
  EXPECT_EQ(window.StepBar()->value() * 2, window.StepBar()->maximum());

  EXPECT_FALSE(window.close());  // not while the run goes
  window.Close(true);            // an error ended it: it stays to be read
  EXPECT_TRUE(window.isVisible());
  window.SetRunning(true);
  window.Close(false);
  EXPECT_FALSE(window.isVisible());
}

TEST(ResultWindowTest, ResultFaceShowsTheMessageWithoutWaiting) {
  App();
  ResultWindow window;
  EXPECT_EQ(window.windowTitle(), "KOV PV");
  EXPECT_EQ(window.ResultLabel()->text(), "Результат");
  window.ShowMes("Profile not found!");  // returns at once: nothing is waiting for "ОК"
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.isModal());
  EXPECT_EQ(window.ResultLabel()->text(), "Profile not found!");
  EXPECT_FALSE(window.Field()->isVisibleTo(&window));
  EXPECT_FALSE(window.PromptLabel()->isVisibleTo(&window));
  EXPECT_EQ(window.width(), 279);  // a short message keeps the least width
  EXPECT_EQ(window.height(), 128);
  EXPECT_EQ(window.OkButton()->x(), 279 / 2 - 57);

  const std::string longer(200, 'x');
  window.ShowMes("App Error: " + longer);
  const int labelRight = window.ResultLabel()->x() + window.ResultLabel()->width();
  EXPECT_EQ(window.ResultLabel()->x(), 88);
  EXPECT_EQ(window.width(), labelRight + 20);
  EXPECT_EQ(window.OkButton()->x(), window.width() / 2 - 57);
  window.OkButton()->click();
  EXPECT_FALSE(window.isVisible());
}

TEST(ResultWindowTest, InputFaceAnswersTheFieldWhenClosed) {
  App();
  ResultWindow window;
  QTimer::singleShot(0, &window, [&] {
    EXPECT_TRUE(window.isModal());
    EXPECT_EQ(window.Field()->text(), "StandartEx");
    EXPECT_EQ(window.PromptLabel()->text(), "Name of the touch map:");
    EXPECT_FALSE(window.ResultLabel()->isVisible());
    EXPECT_EQ(window.Field()->width(), window.width() - 88 - 30);
    window.Field()->setText("Arrows");
    window.OkButton()->click();
  });
  EXPECT_EQ(window.ShowWriteMes("Name of the touch map:", "StandartEx"), "Arrows");
}

// Clicks "ОК" of the result window once it shows a message; after five seconds without one
// the test fails and the event loop is ended, so that a fault cannot hang the run.
void DismissResultWhenShown(std::string* message, int triesLeft = 250) {
  QTimer::singleShot(20, [message, triesLeft] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* result = qobject_cast<ResultWindow*>(widget);
      if (result != nullptr && result->isVisible()) {
        *message = result->ResultLabel()->text().toStdString();
        result->OkButton()->click();
        return;
      }
    }
    if (triesLeft == 0) {
      ADD_FAILURE() << "no message was shown";
      QCoreApplication::quit();
      return;
    }
    DismissResultWhenShown(message, triesLeft - 1);
  });
}

// The run ends by itself when no message is shown; with one, once it is dismissed.
TEST(BatchWindowTest, EndsWhenTheConsoleAndTheMessageAreClosed) {
  App();
  test::TempDir folder;
  NullProgress progress;
  test::RecordingNotifier notifier;
  Context context(folder.Path(), progress, notifier);
  int argc = 1;
  char name[] = "kov";
  char* argv[] = {name, nullptr};

  BatchArguments silent;
  silent.noMessage = true;
  EXPECT_EQ(RunBatchWindow(argc, argv, context, silent), 3);

  BatchArguments told;
  told.profilePath = folder.Path() + "missing.jap";
  std::string shown;
  DismissResultWhenShown(&shown);
  EXPECT_EQ(RunBatchWindow(argc, argv, context, told), 3);
  EXPECT_EQ(shown, "Profile not found!");
  EXPECT_TRUE(notifier.results.empty());  // the result window showed it, not the console
  EXPECT_EQ(&context.GetNotifier(), &notifier);
}

}  // namespace
}  // namespace kov

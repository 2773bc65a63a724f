#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/ErrorReport.h"
#include "model/WindowModel.h"
#include "platform/Files.h"
#include "platform/Progress.h"
#include "support/TestSupport.h"
#include "ui/GeneralPage.h"
#include "ui/MainWindow.h"

namespace kov::test {

/// The one application object of the test program (offscreen platform). It is never
/// destroyed: at exit Qt's own statics (the input devices QTest used) are gone before a
/// static application object would be.
inline QApplication& App() {
  static int argc = 1;
  static char name[] = "kov_ui_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

/// Lets queued work (the window's coalesced refresh) run.
inline void Settle() {
  for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
}

/// A main window on a program folder of its own (a copy of the build's, English texts, no
/// Options.ini), shown offscreen and started; the notifier records what would be shown in
/// the result window and answers its questions from a queue, so that no test waits on a
/// modal window.
class MainWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    namespace fs = std::filesystem;
    fs::create_directories(prog_);
    for (const fs::directory_entry& entry : fs::directory_iterator(ProgramDir())) {
      const std::string name = entry.path().filename().string();
      if (name == "temp" || name == "temp.lock" || name == "Options.ini") continue;
      fs::copy(entry.path(), prog_ + name, fs::copy_options::recursive);
    }
  }

  void TearDown() override {
    window_.reset();
    report_.reset();
    model_.reset();
  }

  /// Makes and shows the window (once); `profileMode` starts it as "/CreateProfile" does.
  MainWindow& Window(bool profileMode = false, WindowArguments arguments = {}) {
    if (!window_) {
      model_ = std::make_unique<WindowModel>(context_);
      model_->profileEditMode = profileMode;
      report_ = std::make_unique<ErrorReport>(context_, ReportFace::kMainWindow);
      window_ = std::make_unique<MainWindow>(*model_, *report_, std::move(arguments));
      window_->show();
      Settle();
    }
    return *window_;
  }

  WindowModel& Model() { return *model_; }

  /// Copies a fixture game (build/fixtures/NAME.jar) into the test folder.
  std::string Game(const std::string& game) {
    const std::string path = root_.Path() + "games/" + game + ".jar";
    std::filesystem::create_directories(root_.Path() + "games");
    std::filesystem::copy_file(BuildPath("fixtures/" + game + ".jar"), path,
                               std::filesystem::copy_options::overwrite_existing);
    return path;
  }

  /// Opens a fixture game as the user does: its path typed into the field (unless the field
  /// holds it already), then "Открыть".
  void OpenGame(const std::string& game = "race") {
    auto* general = static_cast<GeneralPage*>(Window().PageWidget(Page::kGeneral));
    const QString path = QString::fromStdString(Game(game));
    if (general->PathField()->text() != path) {
      general->PathField()->clear();
      QTest::keyClicks(general->PathField(), path);
      Settle();  // "Открыть" is enabled by the refresh that follows the path
    }
    QTest::mouseClick(general->OpenButton(), Qt::LeftButton);
    Settle();
    ASSERT_TRUE(Model().open) << Model().context.GetLog().Text();
  }

  /// Selects a page by its tab.
  void ShowPage(Page page) {
    Window().Tabs()->setCurrentWidget(Window().PageWidget(page));
    Settle();
  }

  TempDir root_;
  std::string prog_ = root_.Path() + "prog/";
  NullProgress progress_;
  RecordingNotifier notifier_;
  Context context_{prog_, progress_, notifier_};
  std::unique_ptr<WindowModel> model_;
  std::unique_ptr<ErrorReport> report_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace kov::test

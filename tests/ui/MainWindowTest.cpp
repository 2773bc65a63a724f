// The main window as a user meets it: the start-up, the JAR buttons in each state, the
// language menu and window, drops, the log, the profile-editing mode's settings.

#include <gtest/gtest.h>

#include <QDialog>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "MainWindowFixture.h"
#include "platform/Ini.h"
#include "ui/AboutBox.h"
#include "ui/GeneralPage.h"
#include "ui/LogView.h"

namespace kov::test {
namespace {

class MainWindowTest : public MainWindowFixture {
 protected:
  GeneralPage& General() { return *static_cast<GeneralPage*>(Window().PageWidget(Page::kGeneral)); }

  /// The states of "Открыть" (shown, enabled), "Закрыть" (shown), "Адаптировать JAR" and
  /// "Восстановить" (enabled), and whether the option pages are usable.
  std::string Buttons() {
    Settle();
    GeneralPage& page = General();
    const auto flag = [](bool on) { return on ? '1' : '0'; };
    // A hidden button's enabled state is shown as "-": it cannot be clicked.
    const bool openShown = page.OpenButton()->isVisibleTo(&page);
    return std::string{flag(openShown),
                       openShown ? flag(page.OpenButton()->isEnabled()) : '-',
                       flag(page.CloseButton()->isVisibleTo(&page)),
                       flag(page.AdaptButton()->isEnabled()),
                       flag(page.RestoreButton()->isEnabled()),
                       flag(Window().PageWidget(Page::kDisplay)->isEnabled())};
  }

  /// The language menu's entry with the caption.
  QAction* LanguageEntry(const QString& caption) {
    for (QAction* action : Window().LanguageMenu()->actions()) {
      if (action->text() == caption) return action;
    }
    ADD_FAILURE() << "no language entry " << caption.toStdString();
    return nullptr;
  }
};

// The four buttons and the option pages follow the window's state table.
TEST_F(MainWindowTest, JarButtonsFollowTheStateTable) {
  const std::string jar = Game("race");
  EXPECT_EQ(Buttons(), "100000");  // start-up, path empty
  QTest::keyClicks(General().PathField(), QString::fromStdString(jar));
  EXPECT_EQ(Model().jarPath, jar);
  EXPECT_EQ(Buttons(), "110010");  // closed, path filled
  QTest::mouseClick(General().OpenButton(), Qt::LeftButton);
  EXPECT_TRUE(Model().open);
  EXPECT_EQ(Buttons(), "0-1101");  // open
  QTest::mouseClick(General().CloseButton(), Qt::LeftButton);
  EXPECT_FALSE(Model().open);
  EXPECT_EQ(Buttons(), "110010");  // after the close
  EXPECT_TRUE(FileExists(jar + ".bak"));
}

// Ctrl+A adapts only while "Адаптировать JAR" is enabled; an operation that is running
// takes no second one.
TEST_F(MainWindowTest, AdaptShortcutAndSecondClicksDoNothingOutOfTurn) {
  Window().activateWindow();
  const std::size_t lines = Model().context.GetLog().Lines().size();
  QTest::keyClick(&Window(), Qt::Key_A, Qt::ControlModifier);
  Settle();
  EXPECT_EQ(Model().context.GetLog().Lines().size(), lines);

  int runs = 0;
  EXPECT_TRUE(Window().Services().Long([&] {
    ++runs;
    EXPECT_FALSE(Window().Services().Long([&] { ++runs; }));
  }));
  EXPECT_EQ(runs, 1);
}

TEST_F(MainWindowTest, LanguageMenuSwitchesCaptionsAndRefusesAFileWithoutTheMark) {
  root_.Write("prog/lng/Bad.lng", "[info]\n1=Bad\n2=x\n4=kov/pv\n[Interfeas]\n28=Bad open\n");
  EXPECT_EQ(General().OpenButton()->text(), "Open");
  QAction* russian = LanguageEntry("Русский");
  ASSERT_NE(russian, nullptr);
  russian->trigger();
  EXPECT_EQ(General().OpenButton()->text(), "Открыть");
  EXPECT_EQ(Window().MenuAction(1)->text(), "&Файл");
  EXPECT_TRUE(russian->isChecked());
  EXPECT_FALSE(LanguageEntry("English")->isChecked());
  EXPECT_EQ(IniFile::Load(prog_ + "KOV.ini").ReadString("Options", "LanguageFile", ""),
            "/lng/Russian.lng");

  QAction* bad = LanguageEntry("Bad");
  ASSERT_NE(bad, nullptr);
  bad->trigger();
  EXPECT_EQ(notifier_.boxes,
            std::vector<std::string>{"This lng file don\u2019t compatible with KOV PV!"});
  EXPECT_EQ(General().OpenButton()->text(), "Открыть");
  EXPECT_FALSE(bad->isChecked());
  EXPECT_TRUE(russian->isChecked());
}

// Without a valid language file the start shows the language window; its choice words the
// window and is kept in KOV.ini.
TEST_F(MainWindowTest, LanguageWindowChoosesTheLanguageWhenNoneIsSet) {
  IniFile kov = IniFile::Load(prog_ + "KOV.ini");
  kov.Write("Options", "LanguageFile", "/lng/Gone.lng");
  kov.Save(prog_ + "KOV.ini");
  std::vector<std::string> lines;
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() != "LanguageWindow" || !widget->isVisible()) continue;
      auto* list = widget->findChild<QListWidget*>("languages");
      for (int row = 0; row < list->count(); ++row)
        lines.push_back(list->item(row)->text().toStdString());
      list->setCurrentRow(static_cast<int>(lines.size()) - 1);
      widget->findChild<QPushButton*>("ok")->click();
      return;
    }
    ADD_FAILURE() << "no language window";
  });
  context_.SetLanguageFile("/lng/Gone.lng");
  Window();
  EXPECT_EQ(lines, (std::vector<std::string>{"English    <English texts for KOV PV>",
                                             "Русский    <Русские тексты KOV PV>"}));
  EXPECT_EQ(context_.LanguageFile(), "/lng/Russian.lng");
  EXPECT_EQ(General().OpenButton()->text(), "Открыть");
}

// With no language file at all, the language window's OK closes it and the built-in
// captions stay.
TEST_F(MainWindowTest, WithoutLanguageFilesTheBuiltInCaptionsStay) {
  std::filesystem::remove_all(prog_ + "lng");
  context_.SetLanguageFile("/lng/English.lng");
  int rows = -1;
  QTimer::singleShot(0, [&] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() != "LanguageWindow" || !widget->isVisible()) continue;
      rows = widget->findChild<QListWidget*>("languages")->count();
      widget->findChild<QPushButton*>("ok")->click();
      return;
    }
    ADD_FAILURE() << "no language window";
  });
  Window();
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(General().OpenButton()->text(), "Открыть");
  EXPECT_EQ(Window().MenuAction(1)->text(), "&Файл");
}

// A dropped file fills the path when its name holds ".jar" as written; game.JAR does not.
TEST_F(MainWindowTest, DroppedJarNamesFillThePath) {
  Window();
  for (const auto& [name, taken] :
       {std::pair<std::string, bool>{"/games/game.JAR", false}, {"/games/game.jar", true}}) {
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(QString::fromStdString(name))});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Window(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Window(), &drop);
    Settle();
    EXPECT_EQ(Model().jarPath == name, taken) << name;
    EXPECT_EQ(General().PathField()->text().toStdString() == name, taken) << name;
    delete data;
  }
}

// An error line is drawn red, without its mark.
TEST_F(MainWindowTest, LogLinesAreDrawnInTheirMarksColour) {
  Window();
  Model().context.GetLog().Append("!App Error: ");
  Model().context.GetLog().Append("plain line");
  Settle();
  LogView* log = General().Log();
  const QModelIndex red = log->model()->index(log->model()->rowCount() - 2, 0);
  EXPECT_EQ(red.data().toString(), "App Error: ");
  const QImage image = log->viewport()->grab(log->visualRect(red)).toImage();
  bool sawRed = false;
  for (int y = 0; y < image.height() && !sawRed; ++y) {
    for (int x = 0; x < image.width() && !sawRed; ++x) {
      const QColor colour = image.pixelColor(x, y);
      sawRed = colour.red() > 200 && colour.green() < 80 && colour.blue() < 80;
    }
  }
  EXPECT_TRUE(sawRed);
  EXPECT_EQ(MarkColour("$KOV"), QColor(0, 0, 255));
  EXPECT_EQ(MarkColour("^done"), QColor(0, 128, 0));
  EXPECT_FALSE(MarkColour("plain").isValid());
}

// Editing profiles keeps the windowed options: closing writes DragAdapt alone.
TEST_F(MainWindowTest, ProfileEditingWritesOnlyDragAdapt) {
  MainWindow& window = Window(true);
  EXPECT_FALSE(
      window.Tabs()->isTabVisible(window.Tabs()->indexOf(window.PageWidget(Page::kGeneral))));
  EXPECT_TRUE(
      window.Tabs()->isTabVisible(window.Tabs()->indexOf(window.PageWidget(Page::kProfile))));
  EXPECT_EQ(window.Tabs()->currentWidget(), window.PageWidget(Page::kProfile));
  EXPECT_FALSE(window.MenuAction(6)->isEnabled());
  Model().options.JAD = true;
  window.close();
  const IniFile options = IniFile::Load(prog_ + "Options.ini");
  EXPECT_EQ(options.Sections(), std::vector<std::string>{"General"});
  EXPECT_EQ(options.Keys("General"), std::vector<std::string>{"DragAdapt"});
}

TEST_F(MainWindowTest, AboutBoxIsWordedByTheLanguageFile) {
  Window();
  std::string title;
  std::string description;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    title = box->windowTitle().toStdString();
    description = box->findChild<QLabel*>("text52")->text().toStdString();
    box->findChild<QPushButton*>("ok")->click();
  });
  ShowAboutBox(&Window(), context_);
  EXPECT_EQ(title, "About...");
  EXPECT_EQ(description, "Automatic adapter of Java games.");
}

}  // namespace
}  // namespace kov::test

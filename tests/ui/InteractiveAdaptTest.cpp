// The window adapts as the console batch does: a game opened and adapted through the
// window's controls comes out entry for entry the same as the batch's output for a profile
// holding the same options.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <map>

#include "MainWindowFixture.h"
#include "app/Batch.h"
#include "app/Profiles.h"
#include "platform/Files.h"
#include "ui/GeneralPage.h"

namespace kov::test {
namespace {

namespace fs = std::filesystem;

/// Every file of an archive, by entry name, with its bytes (unpacked by the system's unzip).
std::map<std::string, std::string> Entries(const std::string& jar, const std::string& folder) {
  int status = -1;
  fs::create_directories(folder);
  RunCommand("unzip -qo " + Quoted(jar) + " -d " + Quoted(folder), &status);
  EXPECT_EQ(status, 0) << jar;
  std::map<std::string, std::string> entries;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    entries[fs::relative(entry.path(), folder).string()] = ReadFileBytes(entry.path().string());
  }
  return entries;
}

class InteractiveAdaptTest : public MainWindowFixture {
 protected:
  GeneralPage& General() { return *static_cast<GeneralPage*>(Window().PageWidget(Page::kGeneral)); }

  template <typename T>
  T* Find(const char* name) {
    T* widget = Window().findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }

  /// Clicks a box or button on its mark, at the left, as a user does.
  void Click(const char* name) {
    QWidget* widget = Find<QWidget>(name);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(6, widget->height() / 2));
    Settle();
  }

  /// Chooses a list entry with the keyboard: from the first entry down to the text.
  void Choose(const char* name, const QString& text) {
    auto* box = Find<QComboBox>(name);
    ASSERT_GE(box->findText(text), 0) << name << ": " << text.toStdString();
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    while (box->currentText() != text) QTest::keyClick(box, Qt::Key_Down);
    Settle();
  }

  /// Types a JAR's path into the path field and clicks "Открыть".
  void Open(const std::string& jar) {
    General().PathField()->clear();
    QTest::keyClicks(General().PathField(), QString::fromStdString(jar));
    Settle();
    QTest::mouseClick(General().OpenButton(), Qt::LeftButton);
    Settle();
    ASSERT_TRUE(Model().open) << Model().context.GetLog().Text();
  }

  void Adapt() {
    QTest::mouseClick(General().AdaptButton(), Qt::LeftButton);
    Settle();
    ASSERT_FALSE(Model().open) << Model().context.GetLog().Text();
  }

  /// The console batch on a copy of `source` with a profile, into a folder of its own;
  /// answers the adapted JAR's path.
  std::string Batch(const std::string& source, const std::string& profile, std::string name = {}) {
    if (name.empty()) name = fs::path(source).filename().string();
    const std::string input = root_.Path() + "batch-in/" + name;
    fs::create_directories(root_.Path() + "batch-in");
    fs::copy_file(source, input, fs::copy_options::overwrite_existing);
    BatchArguments arguments;
    arguments.profilePath = root_.Write("batch.jap", profile);
    arguments.jarPath = input;
    arguments.saveTo = root_.Path() + "batch-out/";
    arguments.noMessage = true;
    // The batch runs with a context and model of its own in the same program folder; the
    // window's model must not hold the work folder meanwhile.
    EXPECT_FALSE(Model().open);
    NullProgress progress;
    RecordingNotifier notifier;
    Context context(prog_, progress, notifier);
    context.SetLanguageFile(context_.LanguageFile());
    EXPECT_EQ(RunBatch(context, arguments, nullptr), BatchStatus::kWritten)
        << context.GetLog().Text();
    return arguments.saveTo + name;
  }

  void ExpectSameEntries(const std::string& ours, const std::string& batch) {
    const auto window = Entries(ours, root_.Path() + "x-window/" + fs::path(ours).stem().string());
    const auto console =
        Entries(batch, root_.Path() + "x-batch/" + fs::path(batch).stem().string());
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(window.size(), console.size());
    for (const auto& [name, bytes] : console) {
      const auto found = window.find(name);
      ASSERT_NE(found, window.end()) << name;
      EXPECT_TRUE(found->second == bytes) << name << " differs";
    }
  }
};

// Options changed by clicks on three pages, then "Адаптировать JAR": the JAR (and the JAD)
// equal the batch's for a profile with those options.
TEST_F(InteractiveAdaptTest, OptionsSetOnThePagesAdaptAsTheSameProfile) {
  const std::string jar = Game("race");
  const std::string original = root_.Path() + "race-original.jar";
  fs::copy_file(jar, original);
  Window();
  Open(jar);
  ShowPage(Page::kMainOptions);
  Click("JAD");
  Click("BAK");
  Click("music");
  ShowPage(Page::kKeyboard);
  Choose("FromKey", "Nokia Series 40/60");
  Choose("ToKey", "Siemens x65/x75");
  ShowPage(Page::kDisplay);
  Choose("FromSize", "176x208");
  Choose("ToSize", "132x176");
  Click("dWid");
  Click("Asm");
  Click("FullAsm");
  EXPECT_TRUE(Model().options.JAD && !Model().options.BAK && Model().options.music);
  EXPECT_TRUE(Model().options.Asm && !Model().options.FullAsm && Model().options.dWid);
  Adapt();

  const std::string profile =
      "[General]\nCreateJAD=1\nCreateBAK=0\nNoAddMusic=1\nAddApi=0\nAutoAPI=0\n"
      "CanvasName=Canvas Clasic\n"
      "[Displey]\nSetFullScreen=1\nToSize=132x176\nFromSize=176x208\nImageReSize=0\n"
      "ReSizeScreen=1\nPNGOptimize=0\ndWid=1\nWid=10\nNoAdaptDisp=0\n"
      "[Key]\nNoAdaptKey=0\nFromKey=Nokia Series 40/60\nToKey=Siemens x65/x75\nOnRePres=1\n"
      "OnRelas=1\nAutoKey=0\nTouchMap=0\n"
      "[Mode]\nNokiaCanvFix=1\nFullAsm=0\nAsm=1\n";
  const std::string batch = Batch(original, profile, "race.jar");
  ExpectSameEntries(jar, batch);
  EXPECT_FALSE(FileExists(jar + ".bak"));
  const std::string jad = jar.substr(0, jar.size() - 4) + ".jad";
  EXPECT_EQ(ReadFileBytes(jad), ReadFileBytes(batch.substr(0, batch.size() - 4) + ".jad"));
}

// Every corpus game, its options loaded from a profile through the menu's operation,
// adapts through the window as the batch adapts it with that profile.
TEST_F(InteractiveAdaptTest, CorpusGamesAdaptAsTheBatchWithTheSameProfile) {
  KOV_NEED_CORPUS();
  const std::string profile =
      "[General]\nCreateJAD=0\nCreateBAK=0\nNoAddMusic=0\nAddApi=0\nAutoAPI=0\n"
      "CanvasName=Canvas Clasic\n"
      "[Displey]\nSetFullScreen=1\nToSize=176x220\nFromSize=240x320\nImageReSize=1\n"
      "ReSizeScreen=1\nPNGOptimize=0\ndWid=0\nWid=10\nNoAdaptDisp=0\n"
      "[Key]\nNoAdaptKey=0\nFromKey=Nokia Series 40/60\nToKey=Siemens x65/x75\nOnRePres=1\n"
      "OnRelas=1\nAutoKey=0\nTouchMap=0\n"
      "[Mode]\nNokiaCanvFix=1\nFullAsm=1\nAsm=1\n";
  const std::string menuProfile = root_.Write("menu.jap", profile);
  std::vector<std::string> jars;
  for (const fs::directory_entry& entry : fs::directory_iterator(CorpusDir())) {
    if (entry.path().extension() == ".jar") jars.push_back(entry.path().string());
  }
  std::sort(jars.begin(), jars.end());
  ASSERT_FALSE(jars.empty());
  for (const std::string& source : jars) {
    SCOPED_TRACE(source);
    const std::string jar = root_.Path() + "window/" + fs::path(source).filename().string();
    fs::create_directories(root_.Path() + "window");
    fs::copy_file(source, jar, fs::copy_options::overwrite_existing);
    // A window of its own for each game, as a user starts the program for each.
    window_.reset();
    report_.reset();
    model_.reset();
    Window();
    Open(jar);
    Window().Services().Edit([&] { LoadProfileFromMenu(Model(), menuProfile); });
    Settle();
    // The menu only selects the source layout; choosing it fills the key grid, as the
    // batch's handlers do.
    ShowPage(Page::kKeyboard);
    Choose("ToKey", "Siemens x65/x75");
    // The batch's images are ticked by "Выбрать автоматически"; the user does the same.
    ShowPage(Page::kImages);
    Click("imagesAuto");
    Adapt();
    ExpectSameEntries(jar, Batch(source, profile));
  }
}

}  // namespace
}  // namespace kov::test

#include "catalog/OpenJar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

#include "catalog/CatalogFixture.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "workspace/WorkDirLock.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace kov {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kPng = "\x89PNG\r\n\x1a\n....";
constexpr const char* kMidi = "MThd\0\0\0\x06";

/// Class-file bytes that name the given classes in their constant pool; a zero byte sits
/// before each name, as in real constant pools.
std::string ClassBytes(const std::vector<std::string>& names) {
  std::string bytes("\xCA\xFE\xBA\xBE\0\0\0\x2F", 8);
  for (const std::string& name : names) {
    bytes += std::string(1, '\0') + "\x01" + name;
  }
  return bytes;
}

/// Overall progress positions in the order they were set.
class RecordingProgress : public Progress {
 public:
  void SetOverall(int percent) override {
    overall.push_back(percent);
    if (onOverall) onOverall(percent);
  }
  void SetStepMax(std::int64_t) override {}
  void SetStep(std::int64_t) override {}
  void Pump() override {}

  std::vector<int> overall;
  std::function<void(int)> onOverall;
};

class OpenJarTest : public ::testing::Test {
 protected:
  OpenJarTest() {
    f.context.SetProgress(progress);
    f.Write("lng/Test.lng",
            "[Strings]\r\n0=%s\r\n6=Classes %s\r\n7=API %s\r\n17=API+ %s\r\n35=Name %s\r\n"
            "36=Version %s\r\n37=Vendor %s\r\n40=Images %s\r\n");
    f.context.SetLanguageFile("/lng/Test.lng");
    f.model.apiTable = {{"Nokia UI", "com/nokia/mid/ui/"},
                        {"Siemens", "com/siemens/mp/"},
                        {"Samsung", "com/samsung/util/"},
                        {"Motorola", "com/motorola/"}};
  }

  /// A JAR made with the system's zip tool from the files, in a folder of its own.
  std::string MakeJar(const std::string& name, const Files& files) {
    const std::string stage = "stage-" + name + "/";
    for (const auto& [path, bytes] : files) games.Write(stage + path, bytes);
    const std::string jar = games.Path() + name;
    int status = -1;
    const std::string output = test::RunCommand(
        "cd '" + games.Path() + stage + "' && zip -q -X -r '" + jar + "' . 2>&1", &status);
    EXPECT_EQ(status, 0) << output;
    return jar;
  }

  bool Open(const std::string& jar) {
    ChooseJar(f.model, jar);
    return OpenJar(f.model);
  }

  const std::vector<std::string>& LogLines() const { return f.context.GetLog().Lines(); }

  /// The closed state: nothing offered but opening again, and WorkDir free.
  void ExpectClosed() {
    const WindowModel& m = f.model;
    EXPECT_FALSE(m.open);
    EXPECT_TRUE(m.openShown);
    EXPECT_TRUE(m.Enabled(Control::kOpenButton));
    EXPECT_FALSE(m.Enabled(Control::kAdaptButton));
    EXPECT_TRUE(m.Enabled(Control::kRestoreButton));
    EXPECT_FALSE(m.Enabled(Control::kDisplayPage));
    EXPECT_FALSE(m.Enabled(Control::kManifestPage));
    EXPECT_FALSE(m.Enabled(Control::kNokiaFix));
    EXPECT_FALSE(m.workDirClaim);
    EXPECT_THAT(m.classList, IsEmpty());
    EXPECT_THAT(m.images.entries, IsEmpty());
    EXPECT_NO_THROW(WorkDirLock(f.context, 0));
  }

  test::ModelFixture f;
  test::TempDir games;
  RecordingProgress progress;
};

TEST_F(OpenJarTest, OpenLogsItsStepsAndFillsTheLists) {
  const std::string jar = MakeJar(
      "snake.jar",
      {{"META-INF/MANIFEST.MF",
        "Manifest-Version: 1.0\r\nMIDlet-Name: Snake\r\nMIDlet-Version: 1.0\r\n"
        "MIDlet-Vendor: Acme\r\nMIDlet-1: Snake, /i.png, Main\r\n\r\n"},
       {"Main.class", ClassBytes({"javax/microedition/lcdui/Canvas"})},
       {"game/Light.class", ClassBytes({"com/siemens/mp/game/Light"})},
       {"game/sound/Clip.class", ClassBytes({"com/samsung/util/AudioClip", "com/siemens/mp/x"})},
       {"i.png", kPng},
       {"img/title.PNG", kPng},
       {"img/shot.png", "xPNG"},  // "PNG" among the first four bytes is enough
       {"snd/theme.png", std::string(kMidi, 8)},
       {"img/tiny.png", "PNG"},
       {"readme.txt", "PNG"}});

  EXPECT_TRUE(Open(jar));

  const std::string rule = "---------------------";
  EXPECT_THAT(LogLines(),
              ElementsAre("$KOV Pravel Edition 1.0.0.3", " ", "1", "2", rule, "Name Snake",
                          "Version 1.0", "Vendor Acme", rule, "4", "Classes 3", "49", "API Siemens",
                          "API+ Samsung", "39", "Images 3", "29", "31", "34"));
  // 13 / 3 = 4.33 and 26 / 3 = 8.67 rounded, then 13.
  EXPECT_THAT(progress.overall, ElementsAre(5, 7, 11, 16, 20, 100));

  const WindowModel& m = f.model;
  // Folder by folder, names in order without regard to case, a subfolder where it is met.
  const std::string work = f.context.WorkDir();
  EXPECT_THAT(m.classList, ElementsAre(work + "game/Light.class", work + "game/sound/Clip.class",
                                       work + "Main.class"));
  EXPECT_THAT(m.apiUsage, ElementsAre(false, true, true, false));

  // The MIDI file and the three-byte file are left out; the order stays the listing order.
  EXPECT_THAT(m.images.entries, ElementsAre("/i.png", "/img/shot.png", "/img/title.PNG"));
  EXPECT_THAT(m.images.checked, ElementsAre(false, false, false));

  EXPECT_THAT(m.manifestTable,
              ElementsAre("Manifest-Version=1.0", "MIDlet-Name=Snake", "MIDlet-Version=1.0",
                          "MIDlet-Vendor=Acme", "MIDlet-1=Snake, /i.png, Main"));
  EXPECT_TRUE(m.manifestEditMode);

  EXPECT_TRUE(m.open);
  EXPECT_FALSE(m.openShown);
  EXPECT_TRUE(m.Enabled(Control::kAdaptButton));
  EXPECT_FALSE(m.Enabled(Control::kRestoreButton));
  EXPECT_TRUE(m.Enabled(Control::kDisplayPage));
  EXPECT_TRUE(m.Enabled(Control::kManifestPage));
  EXPECT_FALSE(m.Enabled(Control::kNokiaFix));
  EXPECT_TRUE(m.workDirClaim);

  // Opening again while open keeps the one claim instead of waiting for itself.
  EXPECT_TRUE(OpenJar(f.model));
  EXPECT_THROW(WorkDirLock(f.context, 0), KovError);
}

TEST_F(OpenJarTest, SearchProgressRoundsHalvesToEven) {
  struct Case {
    std::size_t index;
    std::size_t count;
    int progress;
  };
  const Case cases[] = {{0, 1, 20}, {0, 2, 13}, {1, 2, 20}, {0, 4, 10},  {1, 4, 13},   {2, 4, 17},
                        {3, 4, 20}, {0, 26, 7}, {2, 26, 9}, {0, 100, 7}, {99, 100, 20}};
  for (const Case& c : cases) {
    EXPECT_EQ(ApiSearchProgress(c.index, c.count), c.progress) << c.index << "/" << c.count;
  }
}

TEST_F(OpenJarTest, NokiaCanvasEnablesTheFixAndTicksItWhenAsked) {
  struct Case {
    const char* what;
    Files classes;
    bool autoFix;
    bool enabled;
    bool ticked;
  };
  const std::string canvas(kNokiaFullCanvas);
  const Case cases[] = {
      {"found, not ticked",
       {{"a/A.class", ClassBytes({})}, {"B.class", ClassBytes({canvas})}},
       false,
       true,
       false},
      {"found and ticked", {{"B.class", ClassBytes({canvas})}}, true, true, true},
      {"only in the injected canvas",
       {{"com/vuzevuvad/fullscreen/FullCn.class", ClassBytes({canvas})},
        {"B.class", ClassBytes({})}},
       true,
       false,
       false},
      {"absent", {{"B.class", ClassBytes({"com/nokia/mid/ui/DirectUtils"})}}, true, false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.model.options.AutoNokiaFIX = c.autoFix;
    f.model.options.NokiaFix = false;
    EXPECT_TRUE(Open(MakeJar("nokia" + std::to_string(n++) + ".jar", c.classes)));
    EXPECT_EQ(f.model.Enabled(Control::kNokiaFix), c.enabled);
    EXPECT_EQ(f.model.options.NokiaFix, c.ticked);
    // As the close does: the box is disabled until an open finds the canvas again.
    ShowClosedState(f.model);
    ReleaseWorkDir(f.model);
  }
}

TEST_F(OpenJarTest, ClassesOfAnEarlierAdaptationAreNotSearched) {
  const std::string jar =
      MakeJar("adapted.jar",
              {{"com/vuzevuvad/fullscreen/FullCn.class",
                ClassBytes({"com/siemens/mp/game/Light", std::string(kNokiaFullCanvas)})},
               {"com/vuzevuvad/fullscreen/game/GAMECANVAS.class", ClassBytes({"com/motorola/x"})},
               {"Game.class", ClassBytes({"com/samsung/util/AudioClip"})}});
  EXPECT_TRUE(Open(jar));
  EXPECT_EQ(f.model.classList.size(), 3u);
  EXPECT_THAT(f.model.apiUsage, ElementsAre(false, false, true, false));
  EXPECT_FALSE(f.model.Enabled(Control::kNokiaFix));
  EXPECT_THAT(LogLines(), ::testing::Contains("API Samsung"));
  EXPECT_THAT(LogLines(), ::testing::Not(::testing::Contains("22")));
}

TEST_F(OpenJarTest, NoApiAndNoManifestStillOpen) {
  EXPECT_TRUE(Open(MakeJar("plain.jar", {{"A.class", ClassBytes({})}})));
  EXPECT_THAT(LogLines(), ElementsAre("$KOV Pravel Edition 1.0.0.3", " ", "1", "2", "4",
                                      "Classes 1", "49", "22", "39", "Images 0", "29", "30"));
  EXPECT_THAT(f.model.manifestTable, IsEmpty());
  EXPECT_FALSE(f.model.manifestEditMode);
  EXPECT_TRUE(f.model.open);
}

TEST_F(OpenJarTest, AutoSelectRunsAfterTheOpenWhenAsked) {
  f.model.apiPackages.Add("Siemens");
  f.model.apiPackagePaths = {f.Write("API/siemens.inf", "[Main]\r\nName=Siemens\r\n")};
  const std::string jar = MakeJar("s.jar", {{"A.class", ClassBytes({"com/siemens/mp/x"})}});
  EXPECT_TRUE(Open(jar));
  EXPECT_FALSE(f.model.apiPackages.Checked(0));
  f.model.options.AutoAPI = true;
  ReleaseWorkDir(f.model);
  EXPECT_TRUE(OpenJar(f.model));
  EXPECT_TRUE(f.model.apiPackages.Checked(0));
  EXPECT_TRUE(f.model.options.AddApi);
}

TEST_F(OpenJarTest, FailedOpensReturnToTheClosedState) {
  struct Case {
    const char* what;
    std::function<std::string()> jar;
    std::vector<std::string> logTail;
  };
  const Case cases[] = {
      {"no file", [&] { return games.Path() + "missing.jar"; }, {" ", "38"}},
      {"not an archive", [&] { return games.Write("broken.jar", "not a zip at all"); }, {"3"}},
      {"no class file",
       [&] {
         return MakeJar("empty.jar", {{"META-INF/MANIFEST.MF", "A: b\r\n"}, {"i.png", kPng}});
       },
       {"4", "5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.model.options.AutoAPI = true;
    EXPECT_FALSE(Open(c.jar()));
    const std::vector<std::string>& lines = LogLines();
    ASSERT_GE(lines.size(), c.logTail.size());
    EXPECT_EQ(
        std::vector<std::string>(lines.end() - static_cast<long>(c.logTail.size()), lines.end()),
        c.logTail);
    ExpectClosed();
  }
}

TEST_F(OpenJarTest, AnErrorDuringTheOpenEndsItClosedAndIsThrownOn) {
  const std::string jar =
      MakeJar("gone.jar", {{"A.class", ClassBytes({})}, {"B.class", ClassBytes({})}});
  // A class file disappears between the listing and the search.
  progress.onOverall = [&](int percent) {
    if (percent == 7) fs::remove(f.model.classList.front());
  };
  try {
    Open(jar);
    FAIL() << "no error for an unreadable class file";
  } catch (const KovError& error) {
    EXPECT_THAT(error.what(), HasSubstr(".class"));
  }
  ExpectClosed();
}

TEST_F(OpenJarTest, ASecondRunFindsWorkDirTakenAndTouchesNothing) {
  const std::string jar = MakeJar("a.jar", {{"A.class", ClassBytes({})}});
  ChooseJar(f.model, jar);
  const std::string kept = f.Write("temp/kept.class", "of the other run");
  f.context.GetLog().Append("the other run's log");
  WorkDirLock otherRun(f.context, 0);

  try {
    OpenJar(f.model);
    FAIL() << "no error while another run holds WorkDir";
  } catch (const KovError& error) {
    EXPECT_THAT(error.what(), HasSubstr("in use"));
  }
  EXPECT_THAT(LogLines(), ElementsAre("the other run's log"));
  EXPECT_EQ(ReadFileBytes(kept), "of the other run");
  EXPECT_TRUE(f.model.openShown);
  EXPECT_FALSE(f.model.open);
  EXPECT_FALSE(f.model.workDirClaim);
}

TEST_F(OpenJarTest, ChoosingAFileTrimsItAndForgetsTheOutputName) {
  f.model.toName = "out.jar";
  ChooseJar(f.model, "  /games/snake.jar \t");
  EXPECT_EQ(f.model.jarPath, "/games/snake.jar");
  EXPECT_EQ(f.model.toName, "");
  EXPECT_TRUE(f.model.Enabled(Control::kOpenButton));
  EXPECT_TRUE(f.model.Enabled(Control::kRestoreButton));
  ChooseJar(f.model, "   ");
  EXPECT_EQ(f.model.jarPath, "");
  EXPECT_FALSE(f.model.Enabled(Control::kOpenButton));
  EXPECT_FALSE(f.model.Enabled(Control::kRestoreButton));
}

TEST_F(OpenJarTest, CorpusJarsOpen) {
  KOV_NEED_CORPUS();
  for (const char* name : {"FPlay.jar", "miniTruco.jar", "OpenTTY.jar"}) {
    SCOPED_TRACE(name);
    const std::string jar = test::CorpusDir() + "/" + name;
    const std::string listing = test::RunCommand("unzip -Z1 '" + jar + "'");
    std::size_t classes = 0;
    for (const std::string& entry : SplitLines(listing)) classes += entry.ends_with(".class");
    progress.overall.clear();
    EXPECT_TRUE(Open(jar));
    EXPECT_EQ(f.model.classList.size(), classes);
    EXPECT_THAT(LogLines(), ::testing::Contains("Classes " + std::to_string(classes)));
    EXPECT_THAT(LogLines(), ::testing::Contains("34"));  // the manifest was loaded
    EXPECT_FALSE(f.model.manifestTable.empty());
    ASSERT_FALSE(progress.overall.empty());
    EXPECT_EQ(progress.overall.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.overall.begin(), progress.overall.end()));
    ReleaseWorkDir(f.model);
  }
}

}  // namespace
}  // namespace kov

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>

#include "app/JarActions.h"
#include "catalog/CatalogFixture.h"
#include "catalog/OpenJar.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "workspace/Backup.h"
#include "workspace/WorkDirLock.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace kov {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

const std::string kStop = "!----------------Stop---------------";

class RecordingProgress : public Progress {
 public:
  void SetOverall(int percent) override { overall.push_back(percent); }
  void SetStepMax(std::int64_t) override {}
  void SetStep(std::int64_t) override {}
  void Pump() override {}
  std::vector<int> overall;
};

class JarActionsTest : public ::testing::Test {
 protected:
  JarActionsTest() { f.context.SetProgress(progress); }

  /// A JAR made with the system's zip tool from the files.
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

  std::string SmallJar() {
    return MakeJar("game.jar",
                   {{"META-INF/MANIFEST.MF", "MIDlet-Name: Game\r\nMIDlet-Vendor: A\r\n"},
                    {"Main.class", std::string("\xCA\xFE\xBA\xBE\0\0", 6)}});
  }

  /// Whether two archives hold the same files with the same bytes (folder entries aside).
  void ExpectSameFiles(const std::string& expected, const std::string& actual) {
    auto files = [](const std::string& jar) {
      std::vector<std::string> names;
      for (const std::string& name : SplitLines(test::RunCommand("unzip -Z1 '" + jar + "'"))) {
        if (!name.ends_with("/")) names.push_back(name);
      }
      std::sort(names.begin(), names.end());
      return names;
    };
    EXPECT_EQ(files(expected), files(actual));
    const std::string a = games.Path() + "expected/";
    const std::string b = games.Path() + "actual/";
    int status = -1;
    const std::string output = test::RunCommand(
        "rm -rf '" + a + "' '" + b + "' && unzip -q '" + expected + "' -d '" + a +
            "' && unzip -q '" + actual + "' -d '" + b + "' && diff -r '" + a + "' '" + b + "' 2>&1",
        &status);
    EXPECT_EQ(status, 0) << output;
  }

  const std::vector<std::string>& LogLines() const { return f.context.GetLog().Lines(); }

  /// The last n lines of the log (fewer when it is shorter).
  std::vector<std::string> Tail(std::size_t n) const {
    const std::vector<std::string>& lines = LogLines();
    return {lines.end() - static_cast<std::ptrdiff_t>(std::min(n, lines.size())), lines.end()};
  }

  test::ModelFixture f;
  test::TempDir games;
  RecordingProgress progress;
  ErrorReport report{f.context, ReportFace::kMainWindow};
  JarActions actions{f.model, report};
};

TEST_F(JarActionsTest, CorpusJarOpenedAndClosedKeepsItsFilesAndGoesToBak) {
  KOV_NEED_CORPUS();
  for (const char* name : {"FPlay.jar", "miniTruco.jar", "OpenTTY.jar"}) {
    SCOPED_TRACE(name);
    const std::string original = test::CorpusDir() + "/" + name;
    const std::string jar = games.Path() + name;
    fs::copy_file(original, jar, fs::copy_options::overwrite_existing);
    fs::permissions(jar, fs::perms::owner_read | fs::perms::owner_write);

    EXPECT_TRUE(actions.Choose(jar));
    EXPECT_TRUE(actions.Open());
    progress.overall.clear();
    f.context.GetLog().Clear();
    EXPECT_TRUE(actions.Close());

    EXPECT_THAT(LogLines(), ElementsAre("23", "27", "28"));
    EXPECT_THAT(progress.overall, ElementsAre(80, 98));
    ExpectSameFiles(original, jar);
    EXPECT_EQ(ReadFileBytes(BackupName(jar)), ReadFileBytes(original));
    EXPECT_FALSE(fs::exists(f.context.WorkDir()));
  }
}

TEST_F(JarActionsTest, CloseEndsInTheClosedStateWithEverythingEmptied) {
  EXPECT_TRUE(actions.Choose(SmallJar()));
  EXPECT_TRUE(actions.Open());
  f.model.melodies = {"/snd/a.mid"};
  f.model.imagePreview = Picture{1, 1, {0xFF000000u}};
  f.model.imageSizeText = "1x1";
  ASSERT_FALSE(f.model.manifestTable.empty());
  ASSERT_FALSE(f.model.classList.empty());

  EXPECT_TRUE(actions.Close());
  const WindowModel& m = f.model;
  EXPECT_FALSE(m.open);
  EXPECT_TRUE(m.openShown);
  EXPECT_FALSE(m.Enabled(Control::kAdaptButton));
  EXPECT_TRUE(m.Enabled(Control::kRestoreButton));
  EXPECT_FALSE(m.Enabled(Control::kDisplayPage));
  EXPECT_THAT(m.manifestTable, IsEmpty());
  EXPECT_THAT(m.classList, IsEmpty());
  EXPECT_THAT(m.images.entries, IsEmpty());
  EXPECT_THAT(m.melodies, IsEmpty());
  EXPECT_TRUE(m.imagePreview.Empty());
  EXPECT_EQ(m.imageSizeText, "");
  EXPECT_FALSE(m.workDirClaim);
  EXPECT_NO_THROW(WorkDirLock(f.context, 0));
}

TEST_F(JarActionsTest, SavedManifestGoesIntoTheJarAndTheJad) {
  const std::string jar = SmallJar();
  f.model.options.JAD = true;
  f.notifier.replies = {"X-Adapted"};
  EXPECT_TRUE(actions.Choose(jar));
  EXPECT_TRUE(actions.Open());

  EXPECT_TRUE(actions.AddManifestKey());
  f.model.manifestTable.back() = "X-Adapted= yes ";
  EXPECT_TRUE(actions.DeleteManifestKey(1));  // MIDlet-Vendor
  ShowManifestPage(f.model);
  EXPECT_TRUE(f.model.Enabled(Control::kManifestSave));
  EXPECT_TRUE(actions.SaveManifest());
  EXPECT_TRUE(actions.Close());

  const std::string manifest = "MIDlet-Name: Game\r\nX-Adapted: yes\r\n\r\n";
  EXPECT_EQ(test::RunCommand("unzip -p '" + jar + "' META-INF/MANIFEST.MF"), manifest);
  EXPECT_EQ(ReadFileBytes(games.Path() + "game.jad"),
            manifest + "MIDlet-Jar-Size: " + std::to_string(FileSizeOf(jar)) +
                "\r\nMIDlet-Jar-URL: game.jar\r\n");
  EXPECT_THAT(LogLines(), ::testing::Contains("25"));

  // Restoring brings the JAR as it was back and consumes the backup.
  const std::string packed = ReadFileBytes(jar);
  EXPECT_TRUE(actions.Restore());
  EXPECT_NE(ReadFileBytes(jar), packed);
  EXPECT_EQ(test::RunCommand("unzip -p '" + jar + "' META-INF/MANIFEST.MF"),
            "MIDlet-Name: Game\r\nMIDlet-Vendor: A\r\n");
  EXPECT_FALSE(fs::exists(BackupName(jar)));
}

TEST_F(JarActionsTest, SaveIsOfferedFromTwoRowsWhenThePageIsShown) {
  f.model.manifestTable = {"A=1"};
  ShowManifestPage(f.model);
  EXPECT_FALSE(f.model.Enabled(Control::kManifestSave));
  f.model.manifestTable.push_back("B=2");
  ShowManifestPage(f.model);
  EXPECT_TRUE(f.model.Enabled(Control::kManifestSave));
}

TEST_F(JarActionsTest, AJarWhoseOpenFailedIsNeverPackedOverItself) {
  const std::string jar = games.Write("broken.jar", "not a zip at all");
  EXPECT_TRUE(actions.Choose(jar));
  EXPECT_FALSE(actions.Open());
  const std::vector<std::string> log = LogLines();
  EXPECT_FALSE(actions.Close());
  EXPECT_EQ(LogLines(), log);
  EXPECT_EQ(ReadFileBytes(jar), "not a zip at all");
  EXPECT_FALSE(fs::exists(BackupName(jar)));
}

TEST_F(JarActionsTest, ErrorsEndTheActionWithTheStopBanner) {
  // The JAD needs the manifest: the close still packs, the missing JAD is a warning of a
  // close that succeeded, and the model ends closed.
  const std::string jar = MakeJar("bare.jar", {{"Main.class", "class"}});
  f.model.options.JAD = true;
  EXPECT_TRUE(actions.Choose(jar));
  EXPECT_TRUE(actions.Open());
  EXPECT_TRUE(actions.Close());
  EXPECT_THAT(Tail(4), ElementsAre("23", "81", "27", "28"));
  EXPECT_EQ(test::RunCommand("unzip -p '" + jar + "' Main.class"), "class");
  EXPECT_FALSE(f.model.open);
  EXPECT_FALSE(f.model.workDirClaim);
  EXPECT_TRUE(f.model.openShown);
  EXPECT_FALSE(fs::exists(games.Path() + "bare.jad"));

  // Saving with no JAR open.
  f.model.manifestTable = {"A=1", "B=2"};
  EXPECT_FALSE(actions.SaveManifest());
  EXPECT_THAT(Tail(3), ElementsAre(kStop, "!App Error: ", HasSubstr("MANIFEST.MF")));

  // Another run holds WorkDir: the open is refused before anything is touched.
  WorkDirLock otherRun(f.context, 0);
  EXPECT_TRUE(actions.Choose(SmallJar()));
  const std::size_t before = LogLines().size();
  EXPECT_FALSE(actions.Open());
  ASSERT_EQ(LogLines().size(), before + 3);
  EXPECT_EQ(LogLines()[before], kStop);
  EXPECT_THAT(LogLines().back(), HasSubstr("in use by another KOV PV run"));
  EXPECT_TRUE(f.model.openShown);
  EXPECT_FALSE(f.model.Enabled(Control::kAdaptButton));
}

TEST_F(JarActionsTest, ExtraManifestLinesAreAddedAndDeleted) {
  f.notifier.replies = {"X-Key", ""};
  EXPECT_TRUE(actions.AddExtraLine());
  EXPECT_FALSE(actions.AddExtraLine());
  EXPECT_THAT(f.model.options.ExtOption.Param, ElementsAre("Adapted-By=KOV/PV", "X-Key="));
  EXPECT_FALSE(actions.DeleteExtraLine(2));
  EXPECT_TRUE(actions.DeleteExtraLine(0));
  EXPECT_THAT(f.model.options.ExtOption.Param, ElementsAre("X-Key="));
}

// A drop takes the first name when it holds ".jar", or else ".zip", letters as written;
// with DragAdapt in force at start-up it adapts, taken or not.
TEST_F(JarActionsTest, ADropTakesTheFirstJarOrZipNameAndAdaptsWhenAsked) {
  struct Case {
    std::vector<std::string> names;
    std::string jarPath;  ///< after the drop
  };
  const std::vector<Case> cases = {
      {{"/g/game.jar", "/g/other.jar"}, "/g/game.jar"},
      {{"/g/game.JAR"}, "/before.jar"},
      {{"/g/pack.zip"}, "/g/pack.zip"},
      {{"/g/notes.txt", "/g/game.jar"}, "/before.jar"},
      {{}, "/before.jar"},
  };
  for (const Case& c : cases) {
    f.model.jarPath = "/before.jar";
    EXPECT_EQ(actions.Drop(c.names), c.jarPath != "/before.jar") << c.jarPath;
    EXPECT_EQ(f.model.jarPath, c.jarPath);
  }
  // The adaptation starts only with the value in force; with nothing open it does nothing.
  f.model.dragAdapt = true;
  const std::size_t before = LogLines().size();
  actions.Drop({"/g/game.jar"});
  EXPECT_EQ(LogLines().size(), before);
  ASSERT_TRUE(actions.Choose(SmallJar()));
  ASSERT_TRUE(actions.Open());
  f.model.dragAdaptInForce = true;
  actions.Drop({games.Path() + "game.JAR"});
  // The run started; with no screen sizes chosen here it stops at once, saying so.
  EXPECT_THAT(Tail(3), ElementsAre(kStop, "!App Error: ", HasSubstr("not a screen size")));
  if (f.model.workDirClaim) ReleaseWorkDir(f.model);
}

TEST_F(JarActionsTest, SavedLogAlwaysGetsTxtAppended) {
  Log log;
  log.Append("$KOV Pravel Edition 1.0.0.3");
  log.Append("!App Error: ");
  for (const std::string name : {"run", "run.txt"}) {
    const std::string written = SaveLogAs(log, games.Path() + name);
    EXPECT_EQ(written, games.Path() + name + ".txt");
    EXPECT_EQ(ReadFileBytes(written), "$KOV Pravel Edition 1.0.0.3\r\n!App Error: \r\n");
  }
  EXPECT_THROW(SaveLogAs(log, games.Path() + "missing/folder/log"), KovError);
}

}  // namespace
}  // namespace kov

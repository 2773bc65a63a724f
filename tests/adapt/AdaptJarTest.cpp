#include "adapt/AdaptJar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "catalog/ApiCatalogue.h"
#include "catalog/Canvases.h"
#include "catalog/KeyLayouts.h"
#include "catalog/OpenJar.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Ini.h"
#include "platform/Progress.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

#include "AdaptRunSupport.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

namespace kov {
namespace {

using test::BuildPath;
using test::ClassesIn;
using test::IndexOf;
using test::Quoted;
using test::RunOnPhone;

/// A program folder with the shipped data, a model set up as the start-up sets it, and the
/// race game (Siemens keys, 132x176) opened for a Nokia phone.
class AdaptJarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture_ = BuildPath("fixtures/race.jar");
    ASSERT_TRUE(FileExists(fixture_)) << "fixture JAR not built: " << fixture_;
    PrepareProgramFolder(root_, prog_, ctx_, model_);

    model_.Subscribe([this](ModelPart part) {
      if (part == ModelPart::kProgress) overall_.push_back(model_.progress.overall);
    });
    UseGame("race", "Nokia Series 40/60", "Siemens x65/x75", "176x208", "132x176");
  }

  /// Copies a fixture game into a folder of its own and chooses the phone it is adapted
  /// for (target) and the one it was written for (source).
  void UseGame(const std::string& game, const std::string& target, const std::string& source,
               const std::string& targetSize, const std::string& sourceSize) {
    fixture_ = BuildPath("fixtures/" + game + ".jar");
    ASSERT_TRUE(FileExists(fixture_)) << fixture_;
    ChooseTargetLayout(model_, IndexOf(model_.targetLayouts, target));
    ChooseSourceLayout(model_, IndexOf(model_.sourceLayouts, source));
    ASSERT_GE(model_.targetLayouts.selected, 0) << target;
    ASSERT_GE(model_.sourceLayouts.selected, 0) << source;
    SelectSizes(targetSize, sourceSize);
    jar_ = root_.Path() + "games/" + game + ".jar";
    fs::create_directories(root_.Path() + "games");
    fs::copy_file(fixture_, jar_, fs::copy_options::overwrite_existing);
    original_ = ReadFileBytes(jar_);
  }

  void SelectSizes(const std::string& target, const std::string& source) {
    ASSERT_TRUE(model_.targetSizes.SelectText(target)) << target;
    ASSERT_TRUE(model_.sourceSizes.SelectText(source)) << source;
  }

  void Open() {
    ChooseJar(model_, jar_);
    ASSERT_TRUE(OpenJar(model_));
    ctx_.GetLog().Clear();
    overall_.clear();
  }

  /// The message numbers of the log, in order.
  std::vector<int> Messages() const {
    std::vector<int> numbers;
    for (const std::string& line : ctx_.GetLog().Lines()) {
      numbers.push_back(ParseInt(line.substr(0, line.find(' '))));
    }
    return numbers;
  }

  std::vector<std::string> LinesOf(int number) const {
    std::vector<std::string> found;
    const std::string prefix = std::to_string(number) + " ";
    for (const std::string& line : ctx_.GetLog().Lines()) {
      if (line.rfind(prefix, 0) == 0 || line == std::to_string(number)) found.push_back(Trim(line));
    }
    return found;
  }

  bool Logged(int number) const { return !LinesOf(number).empty(); }

  test::TempDir root_;
  std::string prog_ = root_.Path() + "prog/";
  NullProgress progress_;
  test::RecordingNotifier notifier_;
  Context ctx_{prog_, progress_, notifier_};
  WindowModel model_{ctx_};
  std::vector<int> overall_;
  std::string fixture_;
  std::string jar_;
  std::string original_;
};

/// The masks IntMasks.ini of a program folder holds in the sections the options pick, by
/// each section's count.
std::size_t MasksPicked(const std::string& prog, const AdaptOptions& o) {
  const IniFile ini = IniFile::Load(prog + "IntMasks.ini");
  if (o.ReplAll) return static_cast<std::size_t>(ini.ReadInt("ALL", "N", 0));
  std::size_t count = 0;
  for (const auto& [on, section] : {std::pair{o.If, "IF"},
                                    {o.Asing, "Assign"},
                                    {o.Return, "Return"},
                                    {o.Param, "Function"},
                                    {o.Kord, "Kordinat"}}) {
    if (on) count += static_cast<std::size_t>(ini.ReadInt(section, "N", 0));
  }
  return count;
}

/// Whether `want` occurs in `all` as a subsequence.
bool InOrder(const std::vector<int>& all, const std::vector<int>& want) {
  std::size_t at = 0;
  for (const int number : all) {
    if (at < want.size() && number == want[at]) ++at;
  }
  return at == want.size();
}

/// javap's disassembly of classes of a JAR; empty with the status set when it fails.
std::string Javap(const std::string& jar, const std::vector<std::string>& entries, int* status) {
  std::string command = "javap -c -p -classpath " + Quoted(jar);
  for (const std::string& entry : entries) {
    command += " " + Quoted(entry.substr(0, entry.size() - 6));
  }
  return test::RunCommand(command + " 2>&1", status);
}

std::string Entry(const std::string& jar, const std::string& name) {
  return test::RunCommand("unzip -p " + Quoted(jar) + " " + Quoted(name));
}

TEST_F(AdaptJarTest, AdaptsTheRaceGameForANokiaPhone) {
  Open();
  ASSERT_TRUE(AdaptJar(model_));

  const std::vector<int> messages = Messages();
  EXPECT_TRUE(InOrder(messages, {42, 41, 50, 51, 61, 62, 64, 20, 74, 68, 23, 27, 28}))
      << ctx_.GetLog().Text();
  EXPECT_FALSE(Logged(24));
  const std::string masks = std::to_string(MasksPicked(prog_, model_.options));
  EXPECT_NE(masks, "0");
  EXPECT_THAT(LinesOf(61), ::testing::ElementsAre("61 " + masks));
  EXPECT_THAT(LinesOf(62), ::testing::ElementsAre("62 " + masks));
  EXPECT_THAT(LinesOf(20), ::testing::ElementsAre("20 Nokia Series 40/60"));
  EXPECT_THAT(LinesOf(68), ::testing::ElementsAre("68 race.jar.bak"));

  // Progress: the rename pass from 20 to 50, then the fixed points, ending at 100.
  ASSERT_FALSE(overall_.empty());
  EXPECT_EQ(overall_.back(), 100);
  EXPECT_TRUE(std::is_sorted(overall_.begin(), overall_.end()));
  EXPECT_TRUE(InOrder(overall_, {50, 80, 81, 82, 83, 95, 98, 100}));
  EXPECT_GE(*std::find_if(overall_.begin(), overall_.end(), [](int p) { return p > 0; }), 20);

  // The files: the input kept as backup, the adapted JAR sound, WorkDir gone.
  EXPECT_EQ(ReadFileBytes(jar_ + ".bak"), original_);
  int status = -1;
  test::RunCommand("unzip -tq " + Quoted(jar_), &status);
  EXPECT_EQ(status, 0);
  const std::vector<std::string> classes = ClassesIn(jar_);
  EXPECT_THAT(classes, ::testing::Contains("com/vuzevuvad/fullscreen/FullCn.class"));
  const std::string code = Javap(jar_, classes, &status);
  EXPECT_EQ(status, 0) << code;
  EXPECT_EQ(Entry(jar_, "Adapted-by-KOV.txt"), MarkerFileText());
  EXPECT_THAT(Entry(jar_, "race/RaceBoard.class"), HasSubstr("KEYPRESSED"));
  EXPECT_FALSE(fs::exists(ctx_.WorkDir()));

  // The window is closed and the work folder given back.
  EXPECT_FALSE(model_.open);
  EXPECT_FALSE(model_.workDirClaim);
  EXPECT_TRUE(model_.openShown);
  EXPECT_FALSE(model_.Enabled(Control::kAdaptButton));
  EXPECT_TRUE(model_.Enabled(Control::kRestoreButton));
  EXPECT_FALSE(model_.Enabled(Control::kKeyboardPage));
  EXPECT_TRUE(model_.manifestTable.empty());
  EXPECT_TRUE(model_.imagePreview.Empty());

  // On the phone: the Nokia joystick's up (-1) reaches the game as Siemens up (-59), and the
  // game sees the phone's screen.
  const std::string script = root_.Write("script.txt", "press -1\nrelease -1\npress -5\n");
  const std::string out = RunOnPhone(jar_, "176x208", script, &status, "Nokia");
  EXPECT_EQ(status, 0) << out;
  EXPECT_THAT(out, HasSubstr("race: screen 176x208"));
  EXPECT_THAT(out, HasSubstr("fillRect 0 0 176 208"));
  EXPECT_THAT(out, HasSubstr("race: pressed -59"));
  EXPECT_THAT(out, HasSubstr("race: released -59"));
  EXPECT_THAT(out, HasSubstr("race: pressed -26"));
  EXPECT_THAT(out, Not(HasSubstr("race: pressed -1\n")));
}

TEST_F(AdaptJarTest, AdaptsAGameCanvasGameWithItsHelperClass) {
  UseGame("tank", "Siemens x65/x75", "Nokia Series 40/60", "240x320", "176x220");
  Open();
  ASSERT_TRUE(AdaptJar(model_));
  const std::vector<std::string> classes = ClassesIn(jar_);
  EXPECT_THAT(classes, ::testing::Contains("com/vuzevuvad/fullscreen/game/GAMECANVAS.class"));
  int status = -1;
  const std::string code = Javap(jar_, classes, &status);
  EXPECT_EQ(status, 0) << code;

  // Siemens joystick left (-61) and its press (-26) reach the game as Nokia's -3 and -5.
  const std::string script = root_.Write("tank.txt", "press -61\nrelease -61\npress -26\n");
  const std::string out = RunOnPhone(jar_, "240x320", script, &status, "Siemens");
  EXPECT_EQ(status, 0) << out;
  EXPECT_THAT(out, HasSubstr("tank: pressed -3"));
  EXPECT_THAT(out, HasSubstr("tank: released -3"));
  EXPECT_THAT(out, HasSubstr("tank: pressed -5"));
}

TEST_F(AdaptJarTest, TouchCellsReachTheGameAsTheirKeys) {
  ChooseCanvas(model_, IndexOf(model_.canvasList, "Canvas Touch 3x4"));
  ASSERT_GE(model_.canvasList.selected, 0);
  Open();
  ChooseTouchMap(model_, IndexOf(model_.touchMaps, "Joystick"));
  ASSERT_TRUE(model_.Enabled(Control::kTouchGroup) && model_.touchGrid.enabled);
  ASSERT_EQ(model_.touchGrid.rows, 4);
  ASSERT_TRUE(AdaptJar(model_));

  // 4 rows of 52 pixels on 176x208: the middle column holds Up, then Fire.
  const std::string script = root_.Write("touch.txt", "pointer 88 10\npointer 88 70\n");
  int status = -1;
  const std::string out = RunOnPhone(jar_, "176x208", script, &status, "Nokia");
  EXPECT_EQ(status, 0) << out;
  EXPECT_THAT(out, ::testing::ContainsRegex("race: pressed -59(.|\n)*race: pressed -26")) << out;
}

/// The user file by its overwrite rule, with a file of its name already in the JAR.
struct UserFileCase {
  const char* name;
  std::string fName;
  bool overwrite;
  std::string expected;  ///< the entry in the adapted JAR
};

void PrintTo(const UserFileCase& c, std::ostream* os) { *os << c.name; }

class AdaptJarUserFileTest : public AdaptJarTest,
                             public ::testing::WithParamInterface<UserFileCase> {};

TEST_P(AdaptJarUserFileTest, WritesTheUserFileByItsRule) {
  const UserFileCase& c = GetParam();
  Open();
  root_.Write("prog/temp/Adapted.txt", "old");
  model_.options.ExtOption.AddFile = true;
  model_.options.ExtOption.FName = c.fName;
  model_.options.ExtOption.FText = {"line one", "line two"};
  model_.options.AddFileOverwrite = c.overwrite;
  ASSERT_TRUE(AdaptJar(model_));
  EXPECT_EQ(Entry(jar_, c.fName), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdaptJarUserFileTest,
    ::testing::Values(UserFileCase{"KeptWithoutOverwrite", "Adapted.txt", false, "old"},
                      UserFileCase{"ReplacedWithOverwrite", "Adapted.txt", true,
                                   "line one\r\nline two\r\n"},
                      UserFileCase{"NewInASubfolder", "doc/info.txt", false,
                                   "line one\r\nline two\r\n"}),
    [](const ::testing::TestParamInfo<UserFileCase>& info) { return std::string(info.param.name); });

TEST_F(AdaptJarTest, RefusesAUserFileOutsideTheJar) {
  Open();
  model_.options.ExtOption.AddFile = true;
  model_.options.ExtOption.FName = "../escaped.txt";
  EXPECT_THROW(AdaptJar(model_), KovError);
  EXPECT_FALSE(fs::exists(prog_ + "escaped.txt"));
  EXPECT_EQ(ReadFileBytes(jar_), original_);
  EXPECT_TRUE(model_.open);
  ReleaseWorkDir(model_);
}

/// Output place and option cases: where the new JAR goes and what happens to the input.
struct OutputCase {
  const char* name;
  std::function<void(WindowModel&, const std::string& root)> set;
  const char* output;  ///< below the temporary root
  bool inputKept;      ///< the input JAR stays as it was
  bool backup;         ///< race.jar.bak holds the input
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class AdaptJarOutputTest : public AdaptJarTest,
                           public ::testing::WithParamInterface<OutputCase> {};

TEST_P(AdaptJarOutputTest, PlacesTheJarAndKeepsTheInputByTheRules) {
  const OutputCase& c = GetParam();
  Open();
  c.set(model_, root_.Path());
  ASSERT_TRUE(AdaptJar(model_));
  const std::string output = root_.Path() + c.output;
  int status = -1;
  test::RunCommand("unzip -tq " + Quoted(output), &status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_THAT(Entry(output, "Adapted-by-KOV.txt"), HasSubstr("Adapted by KOV/PV [1.0.0.3]"));
  if (c.inputKept) {
    EXPECT_EQ(ReadFileBytes(jar_), original_);
  } else {
    EXPECT_NE(ReadFileBytes(jar_), original_);
  }
  EXPECT_EQ(fs::exists(jar_ + ".bak"), c.backup);
  if (c.backup) {
    EXPECT_EQ(ReadFileBytes(jar_ + ".bak"), original_);
  }
  EXPECT_EQ(Logged(68), c.backup);
  EXPECT_FALSE(model_.open);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdaptJarOutputTest,
    ::testing::Values(
        OutputCase{"SaveToNewFolder",
                   [](WindowModel& m, const std::string& root) { m.saveTo = root + "out/deep"; },
                   "out/deep/race.jar", true, false},
        OutputCase{"SaveToWithToName",
                   [](WindowModel& m, const std::string& root) {
                     m.saveTo = root + "out/";
                     m.toName = "race-nokia.jar";
                   },
                   "out/race-nokia.jar", true, false},
        OutputCase{"ToNameOwnName", [](WindowModel& m, const std::string&) { m.toName = "race.jar"; },
                   "games/race.jar", false, true},
        OutputCase{"ToNameOther", [](WindowModel& m, const std::string&) { m.toName = "r2.jar"; },
                   "games/r2.jar", true, false},
        OutputCase{"BakOff", [](WindowModel& m, const std::string&) { m.options.BAK = false; },
                   "games/race.jar", false, false},
        // The input's own folder reached with a doubled separator is still the input.
        OutputCase{"SaveToInputFolder",
                   [](WindowModel& m, const std::string& root) { m.saveTo = root + "games//"; },
                   "games/race.jar", false, true}),
    [](const ::testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

TEST_F(AdaptJarTest, NoAdaptDispStripsTheScreenMethodsOfTheHelperCanvas) {
  Open();
  model_.options.NoAdaptDisp = true;
  ASSERT_TRUE(AdaptJar(model_));
  EXPECT_FALSE(Logged(51));  // no screen patching, so no masks loaded
  int status = -1;
  const std::string code = Javap(jar_, {"com/vuzevuvad/fullscreen/FullCn.class"}, &status);
  ASSERT_EQ(status, 0) << code;
  EXPECT_THAT(code, HasSubstr("FullCn"));
  for (const char* method : {"getWidth(", "getHeight(", "sizeChanged("}) {
    EXPECT_THAT(code, Not(HasSubstr(method))) << method;
  }
}

TEST_F(AdaptJarTest, NoKeyLeavesTheKeyHandlers) {
  Open();
  model_.options.NoKey = true;
  ASSERT_TRUE(AdaptJar(model_));
  const std::string board = Entry(jar_, "race/RaceBoard.class");
  EXPECT_THAT(board, HasSubstr("keyPressed"));
  EXPECT_THAT(board, Not(HasSubstr("KEYPRESSED")));
  EXPECT_THAT(board, HasSubstr("com/vuzevuvad/fullscreen/FullCn"));
}

TEST(AdaptJarLayouts, EqualMeansTheFirstElevenRowsOnly) {
  std::vector<std::string> source(21, "0000");
  std::vector<std::string> target = source;
  target[11] = "FFC5";  // Num4: row 12
  EXPECT_TRUE(LayoutsEqual(source, target));
  target[10] = "0031";  // Num3: row 11
  EXPECT_FALSE(LayoutsEqual(source, target));
}

TEST_F(AdaptJarTest, RefusesWithoutAnOpenJar) {
  ChooseJar(model_, jar_);
  ctx_.GetLog().Clear();
  EXPECT_FALSE(AdaptJar(model_));
  EXPECT_TRUE(ctx_.GetLog().Lines().empty());
  EXPECT_EQ(ReadFileBytes(jar_), original_);
  EXPECT_FALSE(fs::exists(jar_ + ".bak"));

  // Open in name only: no class list.
  model_.open = true;
  EXPECT_FALSE(AdaptJar(model_));
  EXPECT_TRUE(ctx_.GetLog().Lines().empty());
}

// The output name is taken by a folder: the pack fails, the run says so and the input stays.
TEST_F(AdaptJarTest, AFailedPackIsAnsweredFalseAndKeepsTheInput) {
  Open();
  model_.options.JAD = true;
  model_.toName = "taken.jar";
  fs::create_directories(FolderOf(jar_) + "taken.jar");
  EXPECT_FALSE(AdaptJar(model_));
  EXPECT_TRUE(Logged(24));
  EXPECT_FALSE(Logged(23));
  EXPECT_EQ(ReadFileBytes(jar_), original_);
  EXPECT_TRUE(fs::is_directory(FolderOf(jar_) + "taken.jar"));
  EXPECT_FALSE(fs::exists(FolderOf(jar_) + "taken.jad"));
  EXPECT_FALSE(model_.open);
}

TEST_F(AdaptJarTest, AnErrorStopsTheRunAndKeepsTheJarOpen) {
  Open();
  model_.sourceSizes.SelectIndex(-1);  // no source size: the screen inputs do not parse
  EXPECT_THROW(AdaptJar(model_), KovError);
  EXPECT_FALSE(Logged(23));
  EXPECT_EQ(ReadFileBytes(jar_), original_);
  EXPECT_FALSE(fs::exists(jar_ + ".bak"));
  // A size that does not read is found before any file of the JAR is touched.
  EXPECT_FALSE(fs::exists(ctx_.WorkDir() + "Adapted-by-KOV.txt"));
  EXPECT_TRUE(model_.open);
  EXPECT_TRUE(model_.workDirClaim);
  ReleaseWorkDir(model_);
}

TEST_F(AdaptJarTest, MaskCountOutlivesTheRunThatLoadedTheMasks) {
  // Two [IF] masks and one pair mask are picked; the [Assign] ones are not.
  root_.Write("prog/IntMasks.ini",
              "[IF]\r\nN=2\r\nMask1=??11????9F\r\nMask2=??11????A0\r\n"
              "[Assign]\r\nN=1\r\nMask1=??11????36\r\n"
              "[Kordinat]\r\nN=1\r\nMask1=11????11????\r\n");
  model_.options.Asing = model_.options.Return = model_.options.Param = false;
  Open();
  ASSERT_TRUE(AdaptJar(model_));
  const std::vector<std::string> first = LinesOf(62);
  ASSERT_THAT(first, ::testing::ElementsAre("62 3"));

  // A second run that loads no masks reports the count the last loading left.
  ASSERT_TRUE(OpenJar(model_));
  ctx_.GetLog().Clear();
  model_.options.Asm = true;
  model_.options.FullAsm = true;
  ASSERT_TRUE(AdaptJar(model_));
  EXPECT_FALSE(Logged(51));
  EXPECT_EQ(LinesOf(62), first);
  int status = -1;
  const std::string code = Javap(jar_, ClassesIn(jar_), &status);
  EXPECT_EQ(status, 0) << code;
}

// A canvas descriptor PatchFullCn cannot use: the run goes on with the canvas as copied and
// says so with message 21, naming the target phone's layout, in place of 20.
TEST_F(AdaptJarTest, AFailedCanvasPatchIsLoggedWith21AndTheTargetLayout) {
  ASSERT_GE(model_.canvasList.selected, 0);
  const WindowModel::CanvasEntry canvas =
      model_.canvases[static_cast<std::size_t>(model_.canvasList.selected)];
  const std::string descriptor = prog_ + "key/" + canvas.file;
  const std::string shipped = ReadFileBytes(descriptor);
  const struct {
    const char* name;
    const char* place;  ///< a place of [Screen] and what it becomes ("" removes it)
    const char* value;
    const char* logged;  ///< why the patch failed
  } cases[] = {
      {"a place missing", R"(\nW=\d+)", "", "60 w"},
      {"a place beyond the class", R"(\nH=\d+)", "\nH=999999", "48 FullCn.class"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UseGame("race", "Nokia Series 40/60", "Siemens x65/x75", "176x208", "132x176");
    Open();
    const std::string broken = std::regex_replace(shipped, std::regex(c.place), c.value,
                                                  std::regex_constants::format_first_only);
    ASSERT_NE(broken, shipped);
    WriteFileAtomic(descriptor, broken);
    ASSERT_TRUE(AdaptJar(model_)) << ctx_.GetLog().Text();
    EXPECT_THAT(LinesOf(21), ::testing::ElementsAre("21 Nokia Series 40/60"));
    EXPECT_FALSE(Logged(20));
    EXPECT_THAT(LinesOf(std::stoi(c.logged)), ::testing::ElementsAre(c.logged));
    EXPECT_EQ(Entry(jar_, "com/vuzevuvad/fullscreen/FullCn.class"),
              ReadFileBytes(prog_ + "key/" + canvas.fName));
    WriteFileAtomic(descriptor, shipped);
  }
}

TEST(AdaptJarOutputPath, FollowsSaveToAndToName) {
  EXPECT_EQ(OutputPathOf("/g/race.jar", "", ""), "/g/race.jar");
  EXPECT_EQ(OutputPathOf("/g/race.jar", "/o", ""), "/o/race.jar");
  EXPECT_EQ(OutputPathOf("/g/race.jar", "/o/", "x.jar"), "/o/x.jar");
  EXPECT_EQ(OutputPathOf("/g/race.jar", "", "x.jar"), "/g/x.jar");
}

TEST(AdaptJarMarker, HasSixLinesEndedByCrLf) {
  const std::string text = MarkerFileText();
  EXPECT_TRUE(text.starts_with("Adapted by KOV/PV [1.0.0.3]\r\n\r\n\r\nInfo:\r\n"));
  EXPECT_TRUE(text.ends_with("\r\n"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 6);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 6);
}

}  // namespace
}  // namespace kov

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "adapt/Images.h"
#include "adapt/PngRaster.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

using ::testing::Contains;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace kov::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLogHeader = "$KOV Pravel Edition 1.0.0.3\r\n";
constexpr const char* kStopLines =
    "\r\n!----------------Stop---------------\r\n!App Error: \r\n!    ";

/// Whether every line feed of the text ends a CR LF pair.
bool OnlyCrLfLines(const std::string& text) {
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    if (at == 0 || text[at - 1] != '\r') return false;
  }
  return true;
}

/// A profile with the shipped profiles' keys: the game's phone and screen (source), the
/// phone it is adapted for (target), the canvas, and whether repeats and releases reach the
/// game.
std::string ProfileText(const std::string& canvas, const std::string& sourceLayout,
                        const std::string& sourceSize, const std::string& targetLayout,
                        const std::string& targetSize, bool repeatsAndReleases = true,
                        int touchMap = 0) {
  const std::string on = repeatsAndReleases ? "1" : "0";
  return "[General]\r\nCreateJAD=0\r\nCreateBAK=1\r\nNoAddMusic=0\r\nAddApi=0\r\nAutoAPI=0\r\n"
         "CanvasName=" +
         canvas +
         "\r\n\r\n"
         "[Displey]\r\nSetFullScreen=1\r\nToSize=" +
         sourceSize + "\r\nFromSize=" + targetSize +
         "\r\nImageReSize=0\r\nReSizeScreen=1\r\nPNGOptimize=0\r\ndWid=0\r\nWid=10\r\n"
         "NoAdaptDisp=0\r\n\r\n"
         "[Key]\r\nNoAdaptKey=0\r\nFromKey=" +
         targetLayout + "\r\nToKey=" + sourceLayout + "\r\nOnRePres=" + on + "\r\nOnRelas=" + on +
         "\r\nAutoKey=0\r\nTouchMap=" + std::to_string(touchMap) +
         "\r\n\r\n"
         "[Mode]\r\nNokiaCanvFix=1\r\nFullAsm=1\r\nAsm=0\r\n";
}

/// What one run of the program left: its exit status and its two output streams.
struct KovRun {
  int status = -1;
  std::string out;
  std::string err;
};

/// A program folder of its own (so parallel tests never share a work folder), a games
/// folder, and the program's settings checked after every test.
class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(prog_);
    for (const fs::directory_entry& entry : fs::directory_iterator(ProgramDir())) {
      const std::string name = entry.path().filename().string();
      if (name == "kov-tool" || name == "temp" || name == "temp.lock" || name == "Options.ini") {
        continue;
      }
      fs::copy(entry.path(), prog_ + name, fs::copy_options::recursive);
    }
    kovIni_ = ReadFileBytes(prog_ + "KOV.ini");
  }

  // A console run leaves the program's settings alone, whatever happened in it.
  void TearDown() override {
    EXPECT_FALSE(FileExists(prog_ + "Options.ini"));
    EXPECT_EQ(ReadFileBytes(prog_ + "KOV.ini"), kovIni_);
  }

  /// Copies a fixture game into the games folder under `name` (default: its own name).
  std::string Game(const std::string& game, std::string name = "") {
    if (name.empty()) name = game + ".jar";
    fs::create_directories(games_);
    fs::copy_file(BuildPath("fixtures/" + game + ".jar"), games_ + name,
                  fs::copy_options::overwrite_existing);
    return games_ + name;
  }

  /// The shell command that runs the folder's kov from the test folder, without a display.
  std::string Command(const std::vector<std::string>& arguments, const std::string& errFile) const {
    std::string command = "cd " + Quoted(root_.Path()) + " && env -u DISPLAY -u WAYLAND_DISPLAY " +
                          Quoted(prog_ + "kov");
    for (const std::string& argument : arguments) command += " " + Quoted(argument);
    return command + " </dev/null 2>" + Quoted(errFile);
  }

  KovRun Kov(const std::vector<std::string>& arguments) {
    const std::string errFile = root_.Path() + "stderr.txt";
    KovRun run;
    run.out = RunCommand(Command(arguments, errFile), &run.status);
    run.err = ReadFileBytes(errFile);
    return run;
  }

  /// The files of the test folder outside the program folder whose name ends in ".jar" or
  /// ".jar.bak" (any case), relative to the test folder, sorted.
  std::vector<std::string> JarFiles() const {
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root_.Path())) {
      const std::string relative = entry.path().string().substr(root_.Path().size());
      const std::string lower = ToLower(relative);
      if (relative.rfind("prog/", 0) == 0 || !entry.is_regular_file()) continue;
      if (lower.ends_with(".jar") || lower.ends_with(".jar.bak")) found.push_back(relative);
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  std::string Shipped(const std::string& profile) const { return prog_ + "profile/" + profile; }

  TempDir root_;
  std::string prog_ = root_.Path() + "prog/";
  std::string games_ = root_.Path() + "games/";
  std::string kovIni_;
};

/// A game, the profile it is adapted with (empty: the shipped Nokia176x220.jap), and what
/// the harness shows on the target phone.
struct GameCase {
  const char* name;
  const char* game;
  std::string profile;
  const char* phone;
  const char* script;
  std::vector<std::string> shown;
  std::vector<std::string> notShown;
  /// The target phone's key layout (data/map), whose game actions the harness answers.
  const char* layout = "Nokia";
};

void PrintTo(const GameCase& c, std::ostream* os) { *os << c.name; }

class BatchGameTest : public BatchTest, public ::testing::WithParamInterface<GameCase> {};

TEST_P(BatchGameTest, AdaptedGameRunsWithThePhonesKeysAndScreen) {
  const GameCase& c = GetParam();
  const std::string jar = Game(c.game);
  const std::string profile =
      c.profile.empty() ? Shipped("Nokia176x220.jap") : root_.Write("game.jap", c.profile);
  const KovRun run = Kov({"/NoMainForm", "/NoProgress", "/profile", profile, jar});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
  int status = -1;
  const std::string test = RunCommand("unzip -tq " + Quoted(jar) + " 2>&1", &status);
  EXPECT_EQ(status, 0) << test;

  const std::string script = root_.Write("script.txt", c.script);
  const std::string shown = RunOnPhone(jar, c.phone, script, &status, c.layout);
  EXPECT_EQ(status, 0) << shown;
  EXPECT_THAT(shown, EndsWith("\nend\n"));
  EXPECT_THAT(shown, Not(HasSubstr("java.lang.")));
  for (const std::string& line : c.shown) EXPECT_THAT(shown, HasSubstr(line));
  for (const std::string& line : c.notShown) EXPECT_THAT(shown, Not(HasSubstr(line)));
}

INSTANTIATE_TEST_SUITE_P(
    Games, BatchGameTest,
    ::testing::Values(
        // Siemens 132x176 game on a Nokia 176x220: Nokia's joystick, fire and right soft
        // key reach it as the Siemens codes, and it sees the bigger screen.
        GameCase{"race",
                 "race",
                 "",
                 "176x220",
                 "press -1\nrepeat -1\nrelease -1\npress -5\nrelease -5\npress -3\npress -7\n",
                 {"race: screen 176x220\n", "fillRect 0 0 176 220\n", "race: pressed -59\n",
                  "race: repeated -59\n", "race: released -59\n", "race: pressed -26\n",
                  "race: released -26\n", "race: pressed -61\n", "race: pressed -4\n"},
                 {"race: screen 132x176", "race: pressed -1\n", "race: pressed -5\n"}},
        // On a touch screen: the first touch map's cells give the joystick's codes; the
        // profile keeps repeats and releases from the game.
        GameCase{"raceTouch",
                 "race",
                 ProfileText("Canvas Touch 3x4", "Siemens x65/x75", "132x176", "Nokia Series 40/60",
                             "176x208", false),
                 "176x208",
                 "pointer 88 10\npointer 88 70\npress -1\nrepeat -1\nrelease -1\n",
                 {"race: screen 176x208\n", "fillRect 0 0 176 208\n",
                  "> pointer 88 10\nrace: pressed -59\n", "> pointer 88 70\nrace: pressed -26\n",
                  "> press -1\nrace: pressed -59\n"},
                 {"race: repeated", "race: released"}},
        // The profile's second touch map (the keypad): the top cells are the digits.
        GameCase{"raceKeypad",
                 "race",
                 ProfileText("Canvas Touch 3x4", "Siemens x65/x75", "132x176", "Nokia Series 40/60",
                             "176x208", true, 1),
                 "176x208",
                 "pointer 88 10\npointer 150 10\n",
                 {"> pointer 88 10\nrace: pressed 50\n", "> pointer 150 10\nrace: pressed 51\n"},
                 {"race: pressed -59"}},
        // A screen KOV.ini does not list: the profile's size is added for the run.
        GameCase{"raceOnAnUnlistedScreen",
                 "race",
                 ProfileText("Canvas Clasic", "Siemens x65/x75", "132x176", "Nokia Series 40/60",
                             "200x300"),
                 "200x300",
                 "press -1\n",
                 {"race: screen 200x300\n", "fillRect 0 0 200 300\n", "race: pressed -59\n"},
                 {"race: screen 132x176"}},
        // A Nokia GameCanvas game on a Siemens 240x320.
        GameCase{"tank",
                 "tank",
                 ProfileText("Canvas Clasic", "Nokia Series 40/60", "176x220", "Siemens x65/x75",
                             "240x320"),
                 "240x320",
                 "press -61\nrelease -61\npress -26\nrepeat -26\n",
                 {"setCurrent tank.TankField\n", "[buffer1] fillRect 0 0 240 320\n",
                  "tank: pressed -3\n", "tank: released -3\n", "tank: pressed -5\n",
                  "tank: repeated -5\n"},
                 {"fillRect 0 0 176 220", "tank: pressed -61"},
                 "Siemens"},
        // A Nokia FullCanvas game: the profile's Nokia canvas fix makes it run on Siemens.
        GameCase{"snake",
                 "snake",
                 ProfileText("Canvas Clasic", "Nokia Series 40/60", "128x128", "Siemens x65/x75",
                             "128x128"),
                 "128x128",
                 "press -61\nrelease -61\npress 54\n",
                 {"setCurrent snake.SnakePit\n", "snake: pressed -3\n", "snake: released -3\n",
                  "snake: pressed 54\n"},
                 {"snake: pressed -61"},
                 "Siemens"},
        // A game on its own vendor canvas (com/alcatelonetouchx), both of its screens.
        GameCase{"magic",
                 "magic",
                 ProfileText("Canvas Clasic", "Nokia Series 40/60", "176x220", "Siemens x65/x75",
                             "240x320"),
                 "240x320",
                 "press 50\nrelease 50\npress -26\npress 53\n",
                 {"magic title: pressed 50\n", "magic title: released 50\n",
                  "magic title: pressed -5\n", "setCurrent magic.MagicField\n",
                  "[buffer1] fillRect 0 0 240 320\n", "magic field: pressed 53\n"},
                 {"pressed -26"},
                 "Siemens"}),
    [](const ::testing::TestParamInfo<GameCase>& info) { return std::string(info.param.name); });

/// The code of a logical key (LeftSoft, Up, Num5, ...) on a phone of our key layouts.
std::string KeyCode(const std::string& layout, const std::string& key) {
  const std::string text = ReadFileBytes(SourceDir() + "/data/map/" + layout + ".ini");
  const std::string head = "\n" + key + "=";
  const std::size_t at = text.find(head);
  if (at == std::string::npos) return "";
  const std::size_t from = at + head.size();
  return Trim(text.substr(from, text.find_first_of("\r\n", from) - from));
}

/// The game's own lines ("steer: ...") of a harness run.
std::vector<std::string> GameLines(const std::string& shown) {
  std::vector<std::string> lines;
  for (const std::string& line : SplitLines(shown)) {
    if (line.starts_with("steer: ")) lines.push_back(line);
  }
  return lines;
}

// A Nokia game that steers by game actions, asks which key fires and names its keys, plays
// on another phone, pressed with that phone's keys, exactly as on its own phone: the
// injected canvas answers its questions in the game's codes.
TEST_F(BatchTest, AGameThatSteersByGameActionsPlaysAsOnItsOwnPhone) {
  const std::vector<std::string> keys = {"Up",   "Num8", "Left", "Num6",     "Fire",     "Num5",
                                         "Down", "Right", "Num7", "LeftSoft", "RightSoft", "Num0"};
  std::string own;
  for (const std::string& key : keys) own += "press " + KeyCode("Nokia", key) + "\n";
  int status = -1;
  const std::string original =
      RunOnPhone(BuildPath("fixtures/steer.jar"), "176x208", root_.Write("own.txt", own), &status,
                 "Nokia");
  ASSERT_EQ(status, 0) << original;
  const std::vector<std::string> expected = GameLines(original);
  ASSERT_GE(expected.size(), keys.size()) << original;

  struct Target {
    std::string layout;  ///< data/map file
    std::string model;   ///< its model name, as profiles name it
  };
  for (const Target& target : {Target{"MotorolaNew", "Motorola (T720, RAZR V3, ROKR, L6)"},
                               Target{"Siemens", "Siemens x65/x75"}}) {
    SCOPED_TRACE(target.layout);
    const std::string jar = Game("steer", "steer-" + target.layout + ".jar");
    const std::string profile = root_.Write(
        "steer.jap", ProfileText("Canvas Clasic", "Nokia Series 40/60", "176x208", target.model,
                                 "176x208"));
    const KovRun run = Kov({"/NoMainForm", "/NoProgress", "/profile", profile, jar});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string script;
    for (const std::string& key : keys) script += "press " + KeyCode(target.layout, key) + "\n";
    const std::string shown =
        RunOnPhone(jar, "176x208", root_.Write("script.txt", script), &status, target.layout);
    EXPECT_EQ(status, 0) << shown;
    EXPECT_EQ(GameLines(shown), expected) << shown;
  }
}

#if KOV_WITH_GUI
// With a display the console window shows the progress instead of stderr, and the run ends
// by itself once it closes.
TEST_F(BatchTest, WithADisplayTheConsoleWindowShowsTheRun) {
  if (RunCommand("command -v xvfb-run").empty()) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string jar = Game("race");
  const std::string original = ReadFileBytes(jar);
  const std::string errFile = root_.Path() + "stderr.txt";
  int status = -1;
  // The tests draw off screen; this run gets a display of its own.
  const std::string out =
      RunCommand("cd " + Quoted(root_.Path()) + " && env -u QT_QPA_PLATFORM xvfb-run -a " +
                     Quoted(prog_ + "kov") + " /NoMainForm /NoMessage /profile " +
                     Quoted(Shipped("Nokia176x220.jap")) + " " + Quoted(jar) + " </dev/null 2>" +
                     Quoted(errFile),
                 &status);
  EXPECT_EQ(status, 0) << ReadFileBytes(errFile);
  EXPECT_EQ(out, "");
  EXPECT_THAT(ReadFileBytes(errFile), Not(HasSubstr("app...")));
  EXPECT_EQ(ReadFileBytes(jar + ".bak"), original);
  RunCommand("unzip -tq " + Quoted(jar), &status);
  EXPECT_EQ(status, 0);
}
#endif

TEST_F(BatchTest, ProgressGoesToStderrWithoutNoProgress) {
  const std::string jar = Game("race");
  const KovRun run = Kov({"/NoMainForm", "/profile", Shipped("Nokia176x220.jap"), jar});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_THAT(run.err, HasSubstr("Open app..."));
  EXPECT_THAT(run.err, HasSubstr("Adapt app..."));
  EXPECT_LT(run.err.find("Open app..."), run.err.find("Adapt app..."));
  EXPECT_THAT(run.err, Not(HasSubstr("Error")));
}

// No one ticks pictures in a batch: with ImageReSize it resizes those "Выбрать
// автоматически" ticks for the source screen (as wide as it, or as high as it), and only
// those.
TEST_F(BatchTest, ImageReSizeResizesThePicturesSizedLikeTheSourceScreen) {
  const auto greyPng = [](int width, int height) {
    PngRaster raster;
    raster.width = width;
    raster.height = height;
    raster.format = 0;  // libpng's PNG_FORMAT_GRAY
    raster.samplesPerPixel = 1;
    raster.pixels.assign(static_cast<std::size_t>(width * height), 0x80);
    return EncodePngRaster(raster, "grey");
  };
  // race.jar, written for 132x176, with two pictures of its screen's size.
  const std::string unpacked = root_.Path() + "unpacked/";
  fs::create_directories(unpacked);
  fs::create_directories(games_);
  root_.Write("unpacked/img/wide.png", greyPng(132, 40));
  root_.Write("unpacked/img/high.png", greyPng(20, 176));
  int status = -1;
  const std::string made = RunCommand("cd " + Quoted(unpacked) + " && unzip -q " +
                                          Quoted(BuildPath("fixtures/race.jar")) + " && zip -qr " +
                                          Quoted(games_ + "pictures.jar") + " . 2>&1",
                                      &status);
  ASSERT_EQ(status, 0) << made;

  for (const bool resize : {true, false}) {
    SCOPED_TRACE(resize ? "ImageReSize=1" : "ImageReSize=0");
    std::string text =
        ProfileText("Canvas Clasic", "Siemens x65/x75", "132x176", "Nokia Series 40/60", "176x220");
    if (resize) text.replace(text.find("ImageReSize=0"), 13, "ImageReSize=1");
    const std::string out = root_.Path() + (resize ? "on/" : "off/");
    const std::string log = root_.Path() + (resize ? "on.txt" : "off.txt");
    const KovRun run = Kov({"/NoMainForm", "/NoProgress", "/profile", root_.Write("p.jap", text),
                            "/SaveTo", out, "/SaveLog", log, games_ + "pictures.jar"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto sizeOf = [&](const std::string& entry) {
      const std::optional<PngSize> size =
          PngSizeOf(RunCommand("unzip -p " + Quoted(out + "pictures.jar") + " " + entry));
      return size ? SizeText(size->width, size->height) : "no PNG";
    };
    EXPECT_EQ(sizeOf("img/wide.png"), resize ? "176x50" : "132x40");
    EXPECT_EQ(sizeOf("img/high.png"), resize ? "27x220" : "20x176");
    EXPECT_EQ(sizeOf("img/hero.png"), "16x16");
    EXPECT_EQ(sizeOf("img/logo.png"), "66x22");
    if (resize) {
      EXPECT_THAT(ReadFileBytes(log), HasSubstr("Images resized: 2\r\n"));
    }
  }
}

// Both files get the same log, in UTF-8 with CR LF lines and the colour marks, replacing
// what was there; the Russian language file shows the encoding.
TEST_F(BatchTest, EverySaveLogFileGetsTheWholeLog) {
  std::string ini = ReadFileBytes(prog_ + "KOV.ini");
  const std::size_t at = ini.find("/lng/English.lng");
  ASSERT_NE(at, std::string::npos);
  ini.replace(at, 16, "/lng/Russian.lng");
  root_.Write("prog/KOV.ini", ini);
  kovIni_ = ini;
  const std::string first = root_.Write("logs/first.txt", "an old log that must go\r\n");
  const std::string second = root_.Path() + "logs/second.log";
  const KovRun run = Kov({"/NoMainForm", "/NoProgress", "/SaveLog", first, "/profile",
                          Shipped("Nokia176x220.jap"), Game("race"), "/SaveLog", second});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");

  const std::string log = ReadFileBytes(first);
  EXPECT_EQ(ReadFileBytes(second), log);
  EXPECT_THAT(log, StartsWith(kLogHeader));
  EXPECT_THAT(log, EndsWith("\r\n"));
  EXPECT_THAT(log, Not(EndsWith("\r\n\r\n")));
  EXPECT_TRUE(OnlyCrLfLines(log)) << log;
  EXPECT_THAT(log, Not(HasSubstr("old log")));
  EXPECT_TRUE(IsValidUtf8(log));
  EXPECT_TRUE(log.find('\xD0') != std::string::npos || log.find('\xD1') != std::string::npos)
      << "no Cyrillic letter in the log:\n"
      << log;
}

TEST_F(BatchTest, LogNoReWriteAppendsOneBlockPerRunAfterAnEmptyLine) {
  const std::string log = root_.Path() + "logs/all.txt";
  fs::create_directories(root_.Path() + "logs");
  const std::vector<std::string> arguments = {"/NoMainForm",
                                              "/NoProgress",
                                              "/LogNoReWrite",
                                              "/SaveLog",
                                              log,
                                              "/profile",
                                              Shipped("Nokia176x220.jap"),
                                              "/SaveTo",
                                              root_.Path() + "out",
                                              Game("race")};
  KovRun run = Kov(arguments);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string once = ReadFileBytes(log);  // the missing file was created
  EXPECT_THAT(once, StartsWith(kLogHeader));
  EXPECT_EQ(once.find("\r\n\r\n"), once.size() - 4) << once;
  EXPECT_TRUE(OnlyCrLfLines(once));

  run = Kov(arguments);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string twice = ReadFileBytes(log);
  ASSERT_THAT(twice, StartsWith(once));
  const std::string block = twice.substr(once.size());
  EXPECT_THAT(block, StartsWith(kLogHeader));
  EXPECT_THAT(block, EndsWith("\r\n\r\n"));
  EXPECT_EQ(block.find("\r\n\r\n"), block.size() - 4) << twice;
}

/// Switches around the JAR argument, the name the input is copied under, and the JAR files
/// the run leaves (relative to the test folder).
struct OutputCase {
  const char* name;
  std::vector<std::string> before;  ///< "{root}" stands for the test folder
  std::vector<std::string> after;
  std::string input;
  std::string output;
  std::vector<std::string> jars;
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class BatchOutputTest : public BatchTest, public ::testing::WithParamInterface<OutputCase> {
 protected:
  std::vector<std::string> Expanded(std::vector<std::string> arguments) const {
    for (std::string& argument : arguments) {
      if (argument.rfind("{root}", 0) == 0) argument = root_.Path() + argument.substr(6);
    }
    return arguments;
  }
};

TEST_P(BatchOutputTest, WritesTheAdaptedJarWhereTheSwitchesSay) {
  const OutputCase& c = GetParam();
  const std::string jar = Game("race", c.input);
  const std::string original = ReadFileBytes(jar);
  std::string noBackup = ReadFileBytes(Shipped("Nokia176x220.jap"));
  const std::size_t bak = noBackup.find("CreateBAK=1");
  ASSERT_NE(bak, std::string::npos);
  root_.Write("nobak.jap", noBackup.replace(bak, 11, "CreateBAK=0"));
  std::vector<std::string> arguments = {"/NoMainForm", "/NoProgress", "/profile",
                                        Shipped("Nokia176x220.jap")};
  for (const std::string& argument : Expanded(c.before)) arguments.push_back(argument);
  arguments.push_back(jar);
  for (const std::string& argument : Expanded(c.after)) arguments.push_back(argument);
  const KovRun run = Kov(arguments);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");

  EXPECT_EQ(JarFiles(), c.jars);
  const std::string output = root_.Path() + c.output;
  int status = -1;
  const std::string test = RunCommand("unzip -tq " + Quoted(output) + " 2>&1", &status);
  EXPECT_EQ(status, 0) << test;
  EXPECT_NE(ReadFileBytes(output), original);
  if (output != jar) {
    EXPECT_EQ(ReadFileBytes(jar), original);
  }
  if (FileExists(jar + ".bak")) {
    EXPECT_EQ(ReadFileBytes(jar + ".bak"), original);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchOutputTest,
    ::testing::Values(OutputCase{"InputReplacedAndBackedUp",
                                 {},
                                 {},
                                 "race.jar",
                                 "games/race.jar",
                                 {"games/race.jar", "games/race.jar.bak"}},
                      // The later profile wins; it keeps no backup.
                      OutputCase{"InputReplacedWithoutBackup",
                                 {"/profile", "{root}nobak.jap"},
                                 {},
                                 "race.jar",
                                 "games/race.jar",
                                 {"games/race.jar"}},
                      OutputCase{"SaveToLeavesTheInput",
                                 {"/SaveTo", "{root}out/new"},
                                 {},
                                 "race.jar",
                                 "out/new/race.jar",
                                 {"games/race.jar", "out/new/race.jar"}},
                      OutputCase{"ToNameAfterTheJar",
                                 {},
                                 {"/ToName", "fast.jar"},
                                 "race.jar",
                                 "games/fast.jar",
                                 {"games/fast.jar", "games/race.jar"}},
                      OutputCase{"ToNameBeforeTheJarIsIgnored",
                                 {"/ToName", "fast.jar"},
                                 {},
                                 "race.jar",
                                 "games/race.jar",
                                 {"games/race.jar", "games/race.jar.bak"}},
                      OutputCase{"SaveToAndToName",
                                 {"/SaveTo", "{root}out"},
                                 {"/ToName", "fast.jar"},
                                 "race.jar",
                                 "out/fast.jar",
                                 {"games/race.jar", "out/fast.jar"}},
                      // The JAR mask is matched on the lower-case form of the path.
                      OutputCase{"CapitalJarPath",
                                 {},
                                 {},
                                 "RACE.JAR",
                                 "games/RACE.JAR",
                                 {"games/RACE.JAR", "games/RACE.JAR.bak"}}),
    [](const ::testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

/// The switches of a failing run ("{root}" and "{prog}" stand for the folders), its exit
/// status and stderr, and what the log file "{root}log.txt" holds (nullptr: not written).
struct FailureCase {
  const char* name;
  std::vector<std::string> arguments;
  int status;
  std::string err;  ///< stderr exactly, or its beginning when `errPrefix`
  bool errPrefix;
  const char* logHas;
  bool jarWritten;        ///< games/race.jar replaced (and backed up)
  bool logExact = false;  ///< the log file holds `logHas` alone (the header comes with the open)
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class BatchFailureTest : public BatchTest, public ::testing::WithParamInterface<FailureCase> {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    Game("race");
    root_.Write("games/x.jar", std::string("PK\x03\x04 this is no ZIP archive \xFF\xFE", 30));
    const std::string nokia = ReadFileBytes(Shipped("Nokia176x220.jap"));
    root_.Write("x/profile", nokia);
    std::string badSize = nokia;
    const std::size_t at = badSize.find("ToSize=132x176");
    ASSERT_NE(at, std::string::npos);
    badSize.replace(at, 14, "ToSize=1x");
    root_.Write("BadSize.jap", badSize);
    root_.Write("plain.txt", "a file, not a folder");
    // race.jar with its board class cut short: the disassembly method cannot read it.
    const std::string unpacked = root_.Path() + "unpacked/";
    int status = -1;
    const std::string made = RunCommand(
        "mkdir -p " + Quoted(unpacked) + " && cd " + Quoted(unpacked) + " && unzip -q " +
            Quoted(games_ + "race.jar") + " && truncate -s 200 race/RaceBoard.class && zip -qr " +
            Quoted(games_ + "broken.jar") + " . 2>&1",
        &status);
    ASSERT_EQ(status, 0) << made;
    fs::remove_all(unpacked);
    for (const char* name : {"race.jar", "x.jar", "broken.jar"}) {
      originals_.push_back(ReadFileBytes(games_ + name));
    }
  }

  std::vector<std::string> originals_;
};

TEST_P(BatchFailureTest, EndsWithItsStatusAndMessage) {
  const FailureCase& c = GetParam();
  std::vector<std::string> arguments = {"/NoMainForm", "/NoProgress"};
  for (std::string argument : c.arguments) {
    if (argument.rfind("{root}", 0) == 0) argument = root_.Path() + argument.substr(6);
    if (argument.rfind("{prog}", 0) == 0) argument = prog_ + argument.substr(6);
    arguments.push_back(argument);
  }
  arguments.insert(arguments.end(), {"/SaveLog", root_.Path() + "log.txt"});
  const KovRun run = Kov(arguments);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.out, "");
  if (c.errPrefix) {
    EXPECT_THAT(run.err, StartsWith(c.err));
  } else {
    EXPECT_EQ(run.err, c.err);
  }

  const std::string log = root_.Path() + "log.txt";
  if (c.logHas == nullptr) {
    EXPECT_FALSE(FileExists(log));
  } else {
    ASSERT_TRUE(FileExists(log));
    if (c.logExact) {
      EXPECT_EQ(ReadFileBytes(log), c.logHas);
    } else {
      EXPECT_THAT(ReadFileBytes(log), StartsWith(kLogHeader));
      EXPECT_THAT(ReadFileBytes(log), HasSubstr(c.logHas));
    }
  }

  // A run that held the work folder leaves none behind, whatever ended it.
  EXPECT_FALSE(fs::exists(prog_ + "temp"));

  // The inputs are untouched unless the JAR was written; nothing else appears.
  const std::vector<std::string> names = {"race.jar", "x.jar", "broken.jar"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (c.jarWritten && names[i] == "race.jar") continue;
    EXPECT_EQ(ReadFileBytes(games_ + names[i]), originals_[i]) << names[i];
  }
  std::vector<std::string> jars = {"games/broken.jar", "games/race.jar", "games/x.jar"};
  if (c.jarWritten) {
    jars.insert(jars.begin() + 2, "games/race.jar.bak");
    EXPECT_EQ(ReadFileBytes(games_ + "race.jar.bak"), originals_[0]);
    int status = -1;
    RunCommand("unzip -tq " + Quoted(games_ + "race.jar"), &status);
    EXPECT_EQ(status, 0);
  }
  EXPECT_EQ(JarFiles(), jars);
}

constexpr const char* kNokia = "{prog}profile/Nokia176x220.jap";
constexpr const char* kBadSizeMessage =
    "Profile \"BadSize.jap\": [Displey] ToSize=1x is not a screen size (width x height)";
// The whole log: the stop banner alone, as nothing was opened.
constexpr const char* kBadSizeLog =
    "!----------------Stop---------------\r\n!App Error: \r\n"
    "!    Profile \"BadSize.jap\": [Displey] ToSize=1x is not a screen size (width x height)\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchFailureTest,
    ::testing::Values(
        // The file exists relative to the working folder, but only absolute paths count.
        FailureCase{"RelativeJarPath",
                    {"/profile", kNokia, "games/race.jar"},
                    4,
                    "File not found!\n",
                    false,
                    nullptr,
                    false},
        FailureCase{"MissingJar",
                    {"/profile", kNokia, "{root}games/none.jar"},
                    4,
                    "File not found!\n",
                    false,
                    nullptr,
                    false},
        // The file exists, but a value without a dot is no profile path.
        FailureCase{"ProfileWithoutDot",
                    {"/profile", "{root}x/profile", "{root}games/race.jar"},
                    3,
                    "Profile not found!\n",
                    false,
                    nullptr,
                    false},
        FailureCase{"MissingProfile",
                    {"/profile", "{root}none.jap", "{root}games/race.jar"},
                    3,
                    "Profile not found!\n",
                    false,
                    nullptr,
                    false},
        FailureCase{"NoProfileSwitch",
                    {"{root}games/race.jar"},
                    3,
                    "Profile not found!\n",
                    false,
                    nullptr,
                    false},
        FailureCase{"NoMessageMissingProfile",
                    {"/NoMessage", "/profile", "{root}none.jap", "{root}games/race.jar"},
                    3,
                    "",
                    false,
                    nullptr,
                    false},
        FailureCase{"NoMessageMissingJar",
                    {"/profile", kNokia, "{root}games/none.jar", "/NoMessage"},
                    4,
                    "",
                    false,
                    nullptr,
                    false},
        FailureCase{"NotAZip",
                    {"/profile", kNokia, "{root}games/x.jar"},
                    1,
                    "Zip Error: ",
                    true,
                    "\r\n!",
                    false},
        FailureCase{"NoMessageNotAZip",
                    {"/profile", kNokia, "{root}games/x.jar", "/NoMessage"},
                    1,
                    "",
                    false,
                    "\r\n!",
                    false},
        // An error escapes the adaptation: the stop banner goes into the log file.
        FailureCase{"BrokenClassFile",
                    {"/profile", "{prog}profile/SonyEricsson240x320.jap", "{root}games/broken.jar"},
                    1,
                    "App Error: ",
                    true,
                    kStopLines,
                    false},
        // The profile names no screen size: the run stops before the JAR is opened.
        FailureCase{"ProfileSizeIsNoScreenSize",
                    {"/profile", "{root}BadSize.jap", "{root}games/race.jar"},
                    1,
                    "App Error: " + std::string(kBadSizeMessage) + "\n",
                    false,
                    kBadSizeLog,
                    false,
                    true},
        // The adapted JAR is written, one log file is not; the other log file still is.
        FailureCase{
            "LogNotWritable",
            {"/profile", kNokia, "/SaveLog", "{root}plain.txt/log.txt", "{root}games/race.jar"},
            5,
            "",
            true,
            "\r\n^",
            true}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// Another run holds the work folder: this one waits, then stops without touching it.
TEST_F(BatchTest, BusyWorkFolderStopsTheRunAndTouchesNothing) {
  int status = -1;
  RunCommand("command -v flock >/dev/null", &status);
  if (status != 0) GTEST_SKIP() << "the flock command (util-linux) is not installed";
  const std::string jar = Game("race");
  const std::string original = ReadFileBytes(jar);
  const std::string others = root_.Write("prog/temp/other/Run.class", "another run's file");
  const std::string ready = root_.Path() + "holding";
  const std::string done = root_.Path() + "done";
  // The holder keeps the lock until this run has ended (at most 10 minutes, a bound for a
  // run that hangs, never reached by one that ends).
  root_.Write("hold.sh", "touch '" + ready + "'\ni=0\nwhile [ ! -e '" + done +
                             "' ] && [ $i -lt 12000 ]; do sleep 0.05; i=$((i+1)); done\n");
  const std::string log = root_.Path() + "log.txt";
  const std::string errFile = root_.Path() + "stderr.txt";
  const std::string command = "flock " + Quoted(prog_ + "temp.lock") + " sh " +
                              Quoted(root_.Path() + "hold.sh") + " & i=0; while [ ! -e " +
                              Quoted(ready) + " ] && [ $i -lt 1200 ]; do sleep 0.05; " +
                              "i=$((i+1)); done; [ -e " + Quoted(ready) + " ] || exit 99; " +
                              Command({"/NoMainForm", "/NoProgress", "/profile",
                                       Shipped("Nokia176x220.jap"), "/SaveLog", log, jar},
                                      errFile) +
                              "; s=$?; touch " + Quoted(done) + "; wait; exit $s";
  const std::string out = RunCommand(command, &status);
  ASSERT_NE(status, 99) << "the lock holder did not start";
  EXPECT_EQ(status, 1);
  EXPECT_EQ(out, "");
  const std::string err = ReadFileBytes(errFile);
  EXPECT_THAT(err, StartsWith("App Error: "));
  EXPECT_THAT(err, HasSubstr("in use"));
  EXPECT_EQ(ReadFileBytes(jar), original);
  EXPECT_EQ(JarFiles(), std::vector<std::string>{"games/race.jar"});
  EXPECT_EQ(ReadFileBytes(others), "another run's file");
  ASSERT_TRUE(FileExists(log));
  EXPECT_THAT(ReadFileBytes(log), HasSubstr("!----------------Stop---------------\r\n"
                                            "!App Error: \r\n!    The work folder"));
}

/// The class entries of a JAR.
std::vector<std::string> ClassesIn(const std::string& jar) {
  std::vector<std::string> classes;
  for (const std::string& entry : SplitLines(RunCommand("unzip -Z1 " + Quoted(jar)))) {
    if (entry.ends_with(".class")) classes.push_back(entry);
  }
  return classes;
}

// Two runs started together on two JARs: each adapts its own JAR (its game's classes, none
// of the other's) or reports the busy folder; one of them gets the folder, no output is
// damaged and no input lost.
TEST_F(BatchTest, RunsStartedTogetherNeverShareTheWorkFolder) {
  const std::vector<std::string> games = {"race", "tank"};
  std::vector<std::vector<std::string>> ownClasses;
  for (const std::string& game : games) {
    ownClasses.push_back(ClassesIn(BuildPath("fixtures/" + game + ".jar")));
    ASSERT_FALSE(ownClasses.back().empty()) << game;
  }
  for (const std::string& name : ownClasses[0]) {
    ASSERT_THAT(ownClasses[1], Not(Contains(name))) << "the two games share a class";
  }
  for (int round = 0; round < 2; ++round) {
    int adapted = 0;
    std::string command;
    std::vector<std::string> originals;
    for (const std::string& game : games) {
      fs::remove(games_ + game + ".jar.bak");
      originals.push_back(ReadFileBytes(Game(game)));
      command += "(" +
                 Command({"/NoMainForm", "/NoProgress", "/profile", Shipped("Nokia176x220.jap"),
                          games_ + game + ".jar"},
                         root_.Path() + game + ".err") +
                 "; echo $? >" + Quoted(root_.Path() + game + ".status") + ") & ";
    }
    RunCommand(command + "wait");
    for (std::size_t i = 0; i < games.size(); ++i) {
      const std::string jar = games_ + games[i] + ".jar";
      const std::string err = ReadFileBytes(root_.Path() + games[i] + ".err");
      const std::string status = ReadFileBytes(root_.Path() + games[i] + ".status");
      SCOPED_TRACE("round " + std::to_string(round) + ", " + games[i] + ": " + err);
      if (status == "0\n") {
        ++adapted;
        EXPECT_EQ(err, "");
        EXPECT_EQ(ReadFileBytes(jar + ".bak"), originals[i]);
        int unzip = -1;
        const std::string test = RunCommand("unzip -tq " + Quoted(jar) + " 2>&1", &unzip);
        EXPECT_EQ(unzip, 0) << test;
        const std::vector<std::string> classes = ClassesIn(jar);
        for (const std::string& name : ownClasses[i]) EXPECT_THAT(classes, Contains(name));
        for (const std::string& name : ownClasses[1 - i]) {
          EXPECT_THAT(classes, Not(Contains(name)));
        }
        EXPECT_THAT(RunCommand("unzip -Z1 " + Quoted(jar)), HasSubstr("Adapted-by-KOV.txt"));
      } else {
        EXPECT_EQ(status, "1\n");
        EXPECT_THAT(err, HasSubstr("in use"));
        EXPECT_EQ(ReadFileBytes(jar), originals[i]);
        EXPECT_FALSE(FileExists(jar + ".bak"));
      }
    }
    EXPECT_GE(adapted, 1) << "round " << round << ": neither run got the work folder";
  }
}

TEST_F(BatchTest, AdaptsEveryCorpusJarIntoSoundClasses) {
  KOV_NEED_CORPUS();
  std::vector<std::string> names;
  fs::create_directories(games_);
  for (const fs::directory_entry& entry : fs::directory_iterator(CorpusDir())) {
    if (entry.path().extension() != ".jar") continue;
    names.push_back(entry.path().filename().string());
    fs::copy_file(entry.path(), games_ + names.back());
    fs::permissions(games_ + names.back(), fs::perms::owner_write, fs::perm_options::add);
  }
  ASSERT_FALSE(names.empty()) << "no JAR in " << CorpusDir();

  // The mask method and the disassembly method.
  const std::string classes = root_.Path() + "classes/";
  for (const char* profile : {"Nokia176x220.jap", "SonyEricsson240x320.jap"}) {
    const std::string out = root_.Path() + "out/" + fs::path(profile).stem().string() + "/";
    for (const std::string& name : names) {
      SCOPED_TRACE(name + " with " + profile);
      const KovRun run = Kov({"/NoMainForm", "/NoProgress", "/profile", Shipped(profile), "/SaveTo",
                              out, games_ + name});
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err, "");
      int status = -1;
      const std::string test = RunCommand("unzip -tq " + Quoted(out + name) + " 2>&1", &status);
      EXPECT_EQ(status, 0) << test;
      const std::string folder = classes + profile + "/" + name + "/";
      fs::create_directories(folder);
      RunCommand("unzip -qo " + Quoted(out + name) + " -d " + Quoted(folder), &status);
      EXPECT_EQ(status, 0);
    }
  }
  // One javap over all classes: starting the JVM once keeps this quick.
  int status = -1;
  const std::string errors = RunCommand(
      "cd " + Quoted(classes) +
          " && find . -name '*.class' -print0 | xargs -0 -r javap -c -p >/dev/null 2>javap.err;"
          " s=$?; cat javap.err; exit $s",
      &status);
  EXPECT_EQ(status, 0) << errors;
  EXPECT_EQ(errors, "");
}

}  // namespace
}  // namespace kov::test

// The file managers' actions: "kov /ShellExt install" writes one action per profile for
// Dolphin, Nautilus, Nemo and Thunar; each action's own command line adapts a game into a
// folder beside it; "kov /ShellExt remove" takes back exactly what was written.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "ProgramCopy.h"
#include "app/ShellActions.h"
#include "platform/Files.h"
#include "platform/Text.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace kov::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUserThunar =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n<action>\n\t<icon>terminal</icon>\n"
    "\t<name>Open Terminal Here</name>\n\t<unique-id>1234-1</unique-id>\n"
    "\t<command>exo-open --working-directory %f</command>\n</action>\n</actions>\n";

class ShellActionsTest : public ProgramCopyTest {
 protected:
  /// Runs kov with the test's own user folders.
  ProgramRun Kov(const std::vector<std::string>& arguments) {
    const std::string errFile = root_.Path() + "stderr.txt";
    ProgramRun run;
    run.out = RunCommand(UserEnvironment() + Command(arguments, errFile), &run.status);
    run.err = ReadFileBytes(errFile);
    return run;
  }

  std::string UserEnvironment() const {
    return "export XDG_DATA_HOME=" + Quoted(data_) + " XDG_CONFIG_HOME=" + Quoted(config_) +
           "; unset DISPLAY WAYLAND_DISPLAY; ";
  }

  /// Runs an action's shell command in `folder` and answers its exit status.
  int RunAction(const std::string& folder, const std::string& command) {
    int status = -1;
    RunCommand(UserEnvironment() + "cd " + Quoted(folder) + " && " + command +
                   " </dev/null >/dev/null 2>&1",
               &status);
    return status;
  }

  /// A fresh folder holding the game "My Race.jar"; answers the folder.
  std::string GameFolder(const std::string& name) {
    const std::string folder = root_.Path() + name + "/";
    fs::create_directories(folder);
    fs::copy_file(BuildPath("fixtures/race.jar"), folder + "My Race.jar");
    return folder;
  }

  /// Every file below the user's folders that holds our marker.
  std::vector<std::string> OurFiles() const {
    std::vector<std::string> ours;
    for (const std::string& base : {data_, config_}) {
      if (!fs::exists(base)) continue;
      for (const auto& entry : fs::recursive_directory_iterator(base)) {
        if (entry.is_regular_file() &&
            ReadFileBytes(entry.path().string()).find("kov-pv") != std::string::npos) {
          ours.push_back(entry.path().string());
        }
      }
    }
    return ours;
  }

  std::string data_ = root_.Path() + "data/";
  std::string config_ = root_.Path() + "config/";
};

/// A command line's words split at blanks (our paths hold none).
std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

/// The value of `key` in the desktop-entry group `group`.
std::string DesktopValue(const std::string& text, const std::string& group,
                         const std::string& key) {
  bool inGroup = false;
  for (const std::string& line : SplitLines(text)) {
    if (line.starts_with("[")) inGroup = line == "[" + group + "]";
    if (inGroup && line.starts_with(key + "=")) return line.substr(key.size() + 1);
  }
  return {};
}

/// The text between <tag> and </tag> in the Thunar action with this unique id.
std::string ThunarValue(const std::string& text, const std::string& id, const std::string& tag) {
  const std::size_t action = text.find("<unique-id>" + id + "</unique-id>");
  if (action == std::string::npos) return {};
  const std::size_t begin = text.rfind("<action>", action);
  const std::size_t open = text.find("<" + tag + ">", begin);
  const std::size_t close = text.find("</" + tag + ">", open);
  if (open == std::string::npos || close == std::string::npos) return {};
  std::string value = text.substr(open + tag.size() + 2, close - open - tag.size() - 2);
  for (const auto& [entity, c] : {std::pair<std::string, std::string>{"&apos;", "'"},
                                  {"&quot;", "\""},
                                  {"&lt;", "<"},
                                  {"&gt;", ">"},
                                  {"&amp;", "&"}}) {
    for (std::size_t at; (at = value.find(entity)) != std::string::npos;)
      value.replace(at, entity.size(), c);
  }
  return value;
}

TEST_F(ShellActionsTest, EveryFileManagersActionAdaptsTheChosenGameAndRemoveTakesThemBack) {
  root_.Write("config/Thunar/uca.xml", kUserThunar);
  const std::string mine = root_.Write("data/nautilus/scripts/Mine", "#!/bin/sh\necho mine\n");
  const auto profiles = ShellProfiles(prog_);
  ASSERT_GE(profiles.size(), 3U);

  const ProgramRun install = Kov({"/ShellExt", "install"});
  ASSERT_EQ(install.status, 0) << install.err;
  const std::string dolphin = ReadFileBytes(data_ + "kio/servicemenus/kov-pv.desktop");
  const std::string thunar = ReadFileBytes(config_ + "Thunar/uca.xml");
  EXPECT_THAT(thunar, HasSubstr("<name>Open Terminal Here</name>"));
  EXPECT_EQ(DesktopValue(dolphin, "Desktop Entry", "X-KDE-Submenu"), "KOV PV");
  for (std::size_t i = 0; i < profiles.size(); ++i) {
    const std::string caption = "[Adapted-KOV] " + profiles[i].first;
    SCOPED_TRACE(caption);
    const std::string index = std::to_string(i);
    EXPECT_EQ(DesktopValue(dolphin, "Desktop Action kovpv" + index, "Name"), caption);
    EXPECT_TRUE(fs::exists(data_ + "nautilus/scripts/KOV PV/" + caption));
    const std::string nemo = ReadFileBytes(data_ + "nemo/actions/kov-pv-" + index + ".nemo_action");
    EXPECT_EQ(DesktopValue(nemo, "Nemo Action", "Name"), caption);
    EXPECT_EQ(ThunarValue(thunar, "kov-pv-" + index, "name"), caption);
    EXPECT_EQ(ThunarValue(thunar, "kov-pv-" + index, "submenu"), "KOV PV");
  }

  // Each file manager's command line, as the file manager runs it on "My Race.jar".
  const std::string game = "My Race.jar";
  const auto [name0, profile0] = profiles[0];
  std::string dolphinCommand;
  for (const std::string& word :
       SplitWords(DesktopValue(dolphin, "Desktop Action kovpv0", "Exec"))) {
    dolphinCommand += (word == "%F" ? Quoted(GameFolder("dolphin") + game) : Quoted(word)) + " ";
  }
  const std::string nemoExec = DesktopValue(
      ReadFileBytes(data_ + "nemo/actions/kov-pv-1.nemo_action"), "Nemo Action", "Exec");
  std::string thunarCommand = ThunarValue(thunar, "kov-pv-2", "command");
  const struct {
    const char* manager;
    std::string folder;
    std::string command;
    std::string profile;
  } runs[] = {
      {"Dolphin", root_.Path() + "dolphin/", dolphinCommand, name0},
      // Nautilus runs the script in the chosen files' folder with their names.
      {"Nautilus", GameFolder("nautilus"),
       Quoted(data_ + "nautilus/scripts/KOV PV/[Adapted-KOV] " + profiles[1].first) + " " +
           Quoted(game),
       profiles[1].first},
      {"Nemo", GameFolder("nemo"),
       nemoExec.substr(0, nemoExec.find("%F")) + Quoted(root_.Path() + "nemo/" + game),
       profiles[1].first},
      {"Thunar", GameFolder("thunar"),
       thunarCommand.replace(thunarCommand.find("%F"), 2, Quoted(root_.Path() + "thunar/" + game)),
       profiles[2].first},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.manager);
    EXPECT_EQ(RunAction(run.folder, run.command), 0) << run.command;
    EXPECT_TRUE(IsAdaptedJar(run.folder + run.profile + "/" + game));
  }

  const ProgramRun remove = Kov({"/ShellExt", "remove"});
  ASSERT_EQ(remove.status, 0) << remove.err;
  EXPECT_EQ(ReadFileBytes(config_ + "Thunar/uca.xml"), kUserThunar);
  EXPECT_TRUE(fs::exists(mine));
  EXPECT_THAT(OurFiles(), ::testing::IsEmpty());
  EXPECT_FALSE(fs::exists(data_ + "nautilus/scripts/KOV PV"));
}

TEST_F(ShellActionsTest, TheShellSettingsShapeTheMenusAndAnUnreadableThunarFileStopsTheInstall) {
  EditKovIni("TypeMenu=1", "TypeMenu=0");
  EditKovIni("Pref=[Adapted-KOV]", "Pref=Adapt for");
  const std::string name = ShellProfiles(prog_).front().first;
  ASSERT_EQ(Kov({"/ShellExt", "install"}).status, 0);
  const std::string dolphin = ReadFileBytes(data_ + "kio/servicemenus/kov-pv.desktop");
  EXPECT_THAT(dolphin, Not(HasSubstr("X-KDE-Submenu")));
  EXPECT_EQ(DesktopValue(dolphin, "Desktop Action kovpv0", "Name"), "Adapt for " + name);
  EXPECT_TRUE(fs::exists(data_ + "nautilus/scripts/Adapt for " + name));
  EXPECT_THAT(ReadFileBytes(config_ + "Thunar/uca.xml"), Not(HasSubstr("<submenu>")));
  ASSERT_EQ(Kov({"/ShellExt", "remove"}).status, 0);

  // A uca.xml cut short: the user's actions could be lost, so nothing is written.
  const std::string broken = "<?xml version=\"1.0\"?>\n<actions>\n<action>\n\t<name>Mine";
  root_.Write("config/Thunar/uca.xml", broken);
  const ProgramRun install = Kov({"/ShellExt", "install"});
  EXPECT_EQ(install.status, 1);
  EXPECT_THAT(install.err, HasSubstr(config_ + "Thunar/uca.xml"));
  EXPECT_EQ(ReadFileBytes(config_ + "Thunar/uca.xml"), broken);
  EXPECT_THAT(OurFiles(), ::testing::IsEmpty());

  const ProgramRun wrong = Kov({"/ShellExt", "frob"});
  EXPECT_EQ(wrong.status, 1);
  EXPECT_THAT(wrong.err, HasSubstr("install or remove"));
}

}  // namespace
}  // namespace kov::test

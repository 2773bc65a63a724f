#pragma once

// A copy of the built program folder per test, so tests never share a work folder, and the
// console batch run in it without a display.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "support/TestSupport.h"

namespace kov::test {

/// What one run of the program left: its exit status and its two output streams.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

class ProgramCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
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
    namespace fs = std::filesystem;
    if (name.empty()) name = game + ".jar";
    fs::create_directories(games_);
    fs::copy_file(BuildPath("fixtures/" + game + ".jar"), games_ + name,
                  fs::copy_options::overwrite_existing);
    return games_ + name;
  }

  /// The shipped profile's text with each `from` replaced by its `to` (each must occur).
  std::string Profile(const std::string& shipped,
                      const std::vector<std::pair<std::string, std::string>>& edits = {}) {
    std::string text = ReadFileBytes(prog_ + "profile/" + shipped);
    for (const auto& [from, to] : edits) {
      const std::size_t at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
  }

  /// KOV.ini with `from` replaced by `to`; the settings check of TearDown expects it so.
  void EditKovIni(const std::string& from, const std::string& to) {
    const std::size_t at = kovIni_.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    kovIni_.replace(at, from.size(), to);
    root_.Write("prog/KOV.ini", kovIni_);
  }

  /// The shell command that runs the folder's kov from the test folder, without a display.
  std::string Command(const std::vector<std::string>& arguments, const std::string& errFile) const {
    std::string command = "cd " + Quoted(root_.Path()) + " && env -u DISPLAY -u WAYLAND_DISPLAY " +
                          Quoted(prog_ + "kov");
    for (const std::string& argument : arguments) command += " " + Quoted(argument);
    return command + " </dev/null 2>" + Quoted(errFile);
  }

  /// Runs the console batch: "/NoMainForm /NoProgress" and the arguments.
  ProgramRun Batch(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {"/NoMainForm", "/NoProgress"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const std::string errFile = root_.Path() + "stderr.txt";
    ProgramRun run;
    run.out = RunCommand(Command(all, errFile), &run.status);
    run.err = ReadFileBytes(errFile);
    std::filesystem::remove(errFile);
    return run;
  }

  /// Every file below the test folder (links not followed) with its bytes, but those below
  /// the given folders (relative, ending in "/").
  std::map<std::string, std::string> FilesOutside(const std::vector<std::string>& skipped) const {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator(root_.Path());
         it != fs::recursive_directory_iterator(); ++it) {
      const std::string relative = it->path().string().substr(root_.Path().size());
      const bool skip = std::any_of(skipped.begin(), skipped.end(), [&](const std::string& s) {
        return (relative + "/").rfind(s, 0) == 0;
      });
      if (skip) {
        if (it->is_directory()) it.disable_recursion_pending();
        continue;
      }
      if (it->is_symlink()) {
        files[relative] = "-> " + fs::read_symlink(it->path()).string();
      } else if (it->is_regular_file()) {
        files[relative] = ReadFileBytes(it->path().string());
      }
    }
    return files;
  }

  /// Whether the JAR is a sound archive that an adaptation wrote.
  static bool IsAdaptedJar(const std::string& jar) {
    int status = -1;
    RunCommand("unzip -tq " + Quoted(jar) + " >/dev/null 2>&1", &status);
    return status == 0 &&
           RunCommand("unzip -Z1 " + Quoted(jar)).find("Adapted-by-KOV.txt") != std::string::npos;
  }

  TempDir root_;
  std::string prog_ = root_.Path() + "prog/";
  std::string games_ = root_.Path() + "games/";
  std::string kovIni_;
};

}  // namespace kov::test

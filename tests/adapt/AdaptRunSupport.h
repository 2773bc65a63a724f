#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "adapt/AdaptJar.h"
#include "catalog/ApiCatalogue.h"
#include "catalog/Canvases.h"
#include "catalog/KeyLayouts.h"
#include "catalog/OpenJar.h"
#include "platform/Files.h"
#include "platform/Ini.h"
#include "platform/Progress.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

namespace kov::test {

/// The position of `text` in a list control, or -1.
inline int IndexOf(const ListControl& list, const std::string& text) {
  const auto at = std::find(list.entries.begin(), list.entries.end(), text);
  return at == list.entries.end() ? -1 : static_cast<int>(at - list.entries.begin());
}

/// The class entries of a JAR.
inline std::vector<std::string> ClassesIn(const std::string& jar) {
  int status = 0;
  const std::string listing = RunCommand("unzip -Z1 " + Quoted(jar), &status);
  std::vector<std::string> classes;
  for (const std::string& line : SplitLines(listing)) {
    if (line.ends_with(".class")) classes.push_back(line);
  }
  return classes;
}

/// javap's disassembly of every class of a JAR, extracted to `folder`; the status is set.
inline std::string RunJavapAll(const std::string& jar, const std::string& folder, int* status) {
  std::filesystem::create_directories(folder);
  RunCommand("unzip -qo " + Quoted(jar) + " -d " + Quoted(folder), status);
  if (*status != 0) return "unzip failed";
  return RunCommand("cd " + Quoted(folder) +
                        " && find . -name '*.class' -print0 | xargs -0 -r javap -c -p"
                        " >/dev/null 2>javap.err; s=$?; cat javap.err; exit $s",
                    status);
}

/// Fills a program folder below `root` with the shipped data and a language file that shows
/// each message's number and arguments, and sets the model up as the start-up does.
inline void PrepareProgramFolder(const TempDir& root, const std::string& prog, Context& ctx,
                                 WindowModel& model) {
  namespace fs = std::filesystem;
  fs::create_directories(prog);
  for (const char* entry : {"key", "map", "API", "touchmap", "IntMasks.ini", "Opcode.lst",
                            "KOV.ini"}) {
    fs::copy(ProgramDir() + entry, prog + entry, fs::copy_options::recursive);
  }
  std::string language = "[Strings]\r\n";
  for (int number = 0; number < 100; ++number) {
    language += std::to_string(number) + "=" + std::to_string(number) + " %s %s2 %s3\r\n";
  }
  root.Write("prog/lng/Test.lng", language);
  LoadCanvasCatalogue(model);
  LoadKeyLayouts(model);
  LoadApiPackages(model);
  FillKeyNames(model);
  LoadApiTable(model, prog + "KOV.ini");
  ctx.SetLanguageFile("/lng/Test.lng");
  const IniFile kov = IniFile::Load(prog + "KOV.ini");
  model.targetSizes.Clear();
  for (int j = 1; j <= kov.ReadInt("Screen", "n", 0); ++j) {
    model.targetSizes.entries.push_back(kov.ReadString("Screen", std::to_string(j), ""));
  }
  model.sourceSizes.entries = model.targetSizes.entries;
}

/// A program folder with the shipped data and a model set up as the start-up sets it.
class AdaptRunFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    PrepareProgramFolder(root_, prog_, ctx_, model_);
  }

  /// Copies `source` into a games folder of its own and chooses the phones and screens.
  void UseJar(const std::string& source, const std::string& target, const std::string& from,
              const std::string& targetSize, const std::string& sourceSize) {
    namespace fs = std::filesystem;
    ASSERT_TRUE(FileExists(source)) << source;
    ChooseTargetLayout(model_, IndexOf(model_.targetLayouts, target));
    ChooseSourceLayout(model_, IndexOf(model_.sourceLayouts, from));
    ASSERT_GE(model_.targetLayouts.selected, 0) << target;
    ASSERT_GE(model_.sourceLayouts.selected, 0) << from;
    ASSERT_TRUE(model_.targetSizes.SelectText(targetSize)) << targetSize;
    ASSERT_TRUE(model_.sourceSizes.SelectText(sourceSize)) << sourceSize;
    fs::create_directories(root_.Path() + "games");
    jar_ = root_.Path() + "games/" + fs::path(source).filename().string();
    fs::copy_file(source, jar_, fs::copy_options::overwrite_existing);
  }

  void Open() {
    ChooseJar(model_, jar_);
    ASSERT_TRUE(OpenJar(model_));
    ctx_.GetLog().Clear();
  }

  /// Log lines that report an error or a stop.
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> found;
    for (const std::string& line : ctx_.GetLog().Lines()) {
      if (line.find("!App Error") != std::string::npos || line.find("Error") == 0) {
        found.push_back(line);
      }
    }
    return found;
  }

  bool Logged(int number) const {
    const std::string prefix = std::to_string(number) + " ";
    for (const std::string& line : ctx_.GetLog().Lines()) {
      if (line.rfind(prefix, 0) == 0 || line == std::to_string(number)) return true;
    }
    return false;
  }

  TempDir root_;
  std::string prog_ = root_.Path() + "prog/";
  NullProgress progress_;
  RecordingNotifier notifier_;
  Context ctx_{prog_, progress_, notifier_};
  WindowModel model_{ctx_};
  std::string jar_;
};

}  // namespace kov::test

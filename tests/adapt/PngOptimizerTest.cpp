#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "AdaptFixture.h"
#include "adapt/PngOptimizer.h"
#include "catalog/Picture.h"
#include "platform/Files.h"
#include "platform/Process.h"

namespace kov::test {
namespace {

/// Sets PATH for the life of the object.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& path) {
    if (const char* old = std::getenv("PATH")) old_ = old;
    setenv("PATH", path.c_str(), 1);
  }
  ~ScopedPath() { setenv("PATH", old_.c_str(), 1); }
  ScopedPath(const ScopedPath&) = delete;
  ScopedPath& operator=(const ScopedPath&) = delete;

 private:
  std::string old_;
};

class PngOptimizerTest : public AdaptTest {
 protected:
  void AddImage(const std::string& entry, const std::string& png, bool checked) {
    WriteWork(entry.substr(1), png);
    images_.Add(entry);
    images_.checked.back() = checked;
  }

  /// An optimiser in the program folder: a shell script with the given body.
  void InstallOptimizer(const std::string& body) {
    const std::string path = root_.Write("prog/pngcrush", "#!/bin/sh\n" + body);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }

  std::string Work(const std::string& entry) const { return WorkPath() + entry.substr(1); }

  CheckListControl images_;
};

TEST_F(PngOptimizerTest, ShrinksEveryPictureWithPngcrush) {
  if (FindProgram("pngcrush").empty()) GTEST_SKIP() << "pngcrush is not installed";
  std::vector<std::uint32_t> pixels(64 * 64, 0xFF336699);
  pixels[0] = 0x00000000;
  const std::string stored = RgbaPng(64, 64, pixels, 0);  // uncompressed: pngcrush shrinks it
  AddImage("/img/a.png", stored, true);
  AddImage("/b.png", stored, false);

  OptimizePngs(ctx_, images_);

  EXPECT_TRUE(LinesOf(73).empty());
  for (const std::string entry : {"/img/a.png", "/b.png"}) {
    const std::string bytes = ReadFileBytes(Work(entry));
    EXPECT_LT(bytes.size(), stored.size()) << entry;
    const Picture picture = DecodePng(bytes, entry);
    EXPECT_EQ(picture.pixels, pixels) << entry;
    EXPECT_FALSE(FileExists(Work(entry) + "2")) << entry;
  }
}

TEST_F(PngOptimizerTest, RunsTheProgramFolderOptimizerWithRelativeArguments) {
  InstallOptimizer(
      "pwd > calls.txt\necho \"$#|$1|$2\" >> calls.txt\ncp \"$1\" \"$2\"\n"
      "printf x >> \"$2\"\n");
  const std::string png = PatternPng(4, 4);
  AddImage("/img/a.png", png, false);

  OptimizePngs(ctx_, images_);

  const std::string calls = ReadFileBytes(ProgramPath() + "calls.txt");
  const std::string folder = std::filesystem::canonical(ProgramPath()).string();
  EXPECT_EQ(calls, folder + "\n2|./temp/img/a.png|./temp/img/a.png2\n");
  // The output replaced the input (libpng reads past the appended byte).
  EXPECT_EQ(ReadFileBytes(Work("/img/a.png")), png + "x");
  EXPECT_FALSE(FileExists(Work("/img/a.png2")));
  EXPECT_TRUE(LinesOf(73).empty());
}

TEST_F(PngOptimizerTest, KeepsThePictureWhenThereIsNoUsableOutput) {
  struct Case {
    const char* name;
    const char* script;  // empty: no optimiser anywhere
  };
  const Case cases[] = {
      {"no optimiser", ""},
      {"no output", "exit 0\n"},
      {"empty output", ": > \"$2\"\n"},
      {"truncated output", "head -c 60 \"$1\" > \"$2\"\n"},
      {"fails", "exit 3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<ScopedPath> path;
    if (*c.script == '\0') path.emplace(root_.Path() + "empty-path");
    ctx_.GetLog().Clear();
    std::filesystem::remove(ProgramPath() + "pngcrush");
    if (*c.script != '\0') InstallOptimizer(c.script);
    images_.Clear();
    const std::string png = PatternPng(8, 8);
    AddImage("/a.png", png, true);
    AddImage("/sub/b.png", png, false);
    // A leftover from an earlier run is not taken for this run's output.
    WriteWork("a.png2", PatternPng(2, 2));

    OptimizePngs(ctx_, images_);

    EXPECT_EQ(LinesOf(73), (std::vector<std::string>{"73 /a.png", "73 /sub/b.png"}));
    EXPECT_EQ(ReadFileBytes(Work("/a.png")), png);
    EXPECT_EQ(ReadFileBytes(Work("/sub/b.png")), png);
    EXPECT_FALSE(FileExists(Work("/a.png2")));
    EXPECT_FALSE(FileExists(Work("/sub/b.png2")));
  }
}

}  // namespace
}  // namespace kov::test

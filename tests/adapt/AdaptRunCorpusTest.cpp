#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "AdaptRunSupport.h"

namespace fs = std::filesystem;

namespace kov::test {
namespace {

/// The corpus JARs, in name order.
std::vector<std::string> CorpusJars() {
  std::vector<std::string> jars;
  for (const auto& entry : fs::directory_iterator(CorpusDir())) {
    if (entry.path().extension() == ".jar") jars.push_back(entry.path().string());
  }
  std::sort(jars.begin(), jars.end());
  return jars;
}

enum class Method { kMasks, kFullDisassembly, kContext };

std::string MethodName(Method method) {
  switch (method) {
    case Method::kMasks:
      return "Masks";
    case Method::kFullDisassembly:
      return "FullDisassembly";
    case Method::kContext:
      return "Context";
  }
  return "?";
}

class AdaptRunCorpusTest : public AdaptRunFixture, public ::testing::WithParamInterface<Method> {};

// Each corpus game adapted for a Nokia phone from Siemens keys, by masks, by full
// disassembly and by context, comes out as a sound JAR whose every class javap reads.
TEST_P(AdaptRunCorpusTest, AdaptsEveryCorpusJarIntoASoundJar) {
  KOV_NEED_CORPUS();
  const bool fullAsm = GetParam() == Method::kFullDisassembly;
  const std::vector<std::string> jars = CorpusJars();
  ASSERT_FALSE(jars.empty()) << CorpusDir();
  for (const std::string& source : jars) {
    SCOPED_TRACE(source);
    UseJar(source, "Nokia Series 40/60", "Siemens x65/x75", "176x208", "132x176");
    Open();
    model_.options.Asm = fullAsm;
    model_.options.FullAsm = fullAsm;
    model_.options.Context = GetParam() == Method::kContext;
    bool adapted = false;
    EXPECT_NO_THROW(adapted = AdaptJar(model_)) << ctx_.GetLog().Text();
    EXPECT_TRUE(adapted) << ctx_.GetLog().Text();
    EXPECT_THAT(ErrorLines(), ::testing::IsEmpty());
    EXPECT_TRUE(Logged(23)) << ctx_.GetLog().Text();
    if (!adapted) {
      if (model_.workDirClaim) ReleaseWorkDir(model_);
      continue;
    }
    int status = -1;
    const std::string test = RunCommand("unzip -tq " + Quoted(jar_) + " 2>&1", &status);
    EXPECT_EQ(status, 0) << test;
    ASSERT_FALSE(ClassesIn(jar_).empty());
    const std::string folder =
        root_.Path() + "x/" + fs::path(source).stem().string() + "-" + MethodName(GetParam());
    const std::string errors = RunJavapAll(jar_, folder, &status);
    EXPECT_EQ(status, 0) << errors;
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, AdaptRunCorpusTest,
                         ::testing::Values(Method::kMasks, Method::kFullDisassembly,
                                           Method::kContext),
                         [](const ::testing::TestParamInfo<Method>& info) {
                           return MethodName(info.param);
                         });

// The studio's AirBoil for the Siemens M55 (101x80), adapted by context for a 128x128
// screen, fills the new screen and centres its title where the studio's own 128x128 build
// does; everything it draws lies on the screen.
TEST_F(AdaptRunCorpusTest, ContextFitsASmallScreenBuildToALargerScreen) {
  KOV_NEED_CORPUS();
  UseJar(CorpusDir() + "/AirBoil_m55.jar", "Nokia Series 40/60", "Siemens x65/x75", "128x128",
         "101x80");
  Open();
  model_.options.Context = true;
  ASSERT_TRUE(AdaptJar(model_)) << ctx_.GetLog().Text();
  int status = -1;
  // The game draws its title from its own thread, when it gets there.
  const std::string script = root_.Write("s.txt", "wait-for drawImage /cc.png\npaint\n");
  const std::string out = RunOnPhone(jar_, "128x128", script, &status, "Nokia", "siemens");
  ASSERT_EQ(status, 0) << out;
  EXPECT_THAT(out, ::testing::HasSubstr("[buffer1] fillRect 0 0 128 128\n"));
  EXPECT_THAT(out, ::testing::HasSubstr("[buffer1] drawImage /cc.png 36 39 0\n"));
  for (std::string line : SplitLines(out)) {
    if (line.starts_with("[buffer1] ")) line.erase(0, 10);
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(line.c_str(), "fillRect %d %d %d %d", &x, &y, &w, &h) == 4 ||
        std::sscanf(line.c_str(), "setClip %d %d %d %d", &x, &y, &w, &h) == 4 ||
        std::sscanf(line.c_str(), "drawImage /cc.png %d %d", &x, &y) == 2) {
      EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= 128 && y + h <= 128) << line;
    }
  }
}

}  // namespace
}  // namespace kov::test

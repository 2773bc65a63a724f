#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

class AdaptRunCorpusTest : public AdaptRunFixture, public ::testing::WithParamInterface<bool> {};

// Each corpus game adapted for a Nokia phone from Siemens keys, by masks and by full
// disassembly, comes out as a sound JAR whose every class javap reads.
TEST_P(AdaptRunCorpusTest, AdaptsEveryCorpusJarIntoASoundJar) {
  KOV_NEED_CORPUS();
  const bool fullAsm = GetParam();
  const std::vector<std::string> jars = CorpusJars();
  ASSERT_FALSE(jars.empty()) << CorpusDir();
  for (const std::string& source : jars) {
    SCOPED_TRACE(source);
    UseJar(source, "Nokia Series 40/60", "Siemens x65/x75", "176x208", "132x176");
    Open();
    model_.options.Asm = fullAsm;
    model_.options.FullAsm = fullAsm;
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
    const std::string folder = root_.Path() + "x/" + fs::path(source).stem().string() +
                               (fullAsm ? "-asm" : "-mask");
    const std::string errors = RunJavapAll(jar_, folder, &status);
    EXPECT_EQ(status, 0) << errors;
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, AdaptRunCorpusTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "FullDisassembly" : "Masks");
                         });

}  // namespace
}  // namespace kov::test

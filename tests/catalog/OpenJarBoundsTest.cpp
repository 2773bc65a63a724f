// The open empties the work folder first: a JAR inside it is refused before anything is
// touched, in the window as in the batch.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "CatalogFixture.h"
#include "catalog/OpenJar.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "workspace/WorkDirLock.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace kov {
namespace {

TEST(OpenJarBoundsTest, AJarInsideTheWorkFolderIsRefusedAndKept) {
  test::ModelFixture f;
  const std::string work = f.context.WorkDir();
  fs::create_directories(f.dir.Path() + "elsewhere");
  fs::create_symlink(work, f.dir.Path() + "elsewhere/work");
  for (const std::string& jar :
       {work + "game.jar", work + "sub/game.jar", f.dir.Path() + "elsewhere/work/linked.jar"}) {
    SCOPED_TRACE(jar);
    f.Write(jar.substr(f.dir.Path().size()), "the user's only copy");
    const std::string others = f.Write("temp/other/Run.class", "another file of the folder");
    ChooseJar(f.model, jar);
    try {
      OpenJar(f.model);
      ADD_FAILURE() << "the open went on";
    } catch (const KovError& error) {
      EXPECT_THAT(error.what(), HasSubstr("inside the work folder"));
    }
    EXPECT_EQ(ReadFileBytes(jar), "the user's only copy");
    EXPECT_EQ(ReadFileBytes(others), "another file of the folder");
    EXPECT_FALSE(f.model.open);
    EXPECT_FALSE(f.model.workDirClaim);
    EXPECT_NO_THROW(WorkDirLock(f.context, 0));
  }
}

}  // namespace
}  // namespace kov

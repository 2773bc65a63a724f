#include "workspace/WorkDirLock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "WorkspaceFixture.h"
#include "platform/Error.h"
#include "platform/Files.h"

using ::testing::HasSubstr;

namespace kov {
namespace {

class WorkDirLockTest : public test::WorkspaceTest {};

TEST_F(WorkDirLockTest, SecondRunStopsWithAClearMessageAndTouchesNothing) {
  const std::string file = WriteWork("a.class", "A");
  std::optional<WorkDirLock> first;
  first.emplace(ctx_);
  // The work folder goes and comes during a run; the claim must outlive it.
  DeleteTree(ctx_.WorkDir());
  WriteWork("a.class", "A");

  try {
    WorkDirLock second(ctx_, 100);
    FAIL() << "two runs shared the work folder";
  } catch (const KovError& error) {
    EXPECT_THAT(error.what(), HasSubstr("The work folder " + ctx_.WorkDir() +
                                        " is in use by another KOV PV run; try again when it "
                                        "has finished."));
  }
  EXPECT_EQ(ReadFileBytes(file), "A");

  first.reset();
  EXPECT_NO_THROW(WorkDirLock(ctx_, 0));
  EXPECT_EQ(WorkDirLock::LockPathFor(ctx_), ctx_.ProgramDir() + "temp.lock");
}

}  // namespace
}  // namespace kov

#include "platform/FileLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/Error.h"
#include "support/TestSupport.h"

namespace kov {
namespace {

TEST(FileLockTest, OneHolderAtATimeWithinAProcess) {
  test::TempDir dir;
  const std::string path = dir.Path() + "run.lock";
  auto first = FileLock::Acquire(path, 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Path(), path);
  EXPECT_FALSE(FileLock::Acquire(path, 0));
  EXPECT_FALSE(FileLock::Acquire(path, 120));
  first.reset();
  EXPECT_TRUE(FileLock::Acquire(path, 0));
}

TEST(FileLockTest, WaitsForTheHolderToLetGo) {
  test::TempDir dir;
  const std::string path = dir.Path() + "run.lock";
  auto first = FileLock::Acquire(path, 0);
  ASSERT_TRUE(first);
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    first.reset();
  });
  EXPECT_TRUE(FileLock::Acquire(path, 5000));
  releaser.join();
}

TEST(FileLockTest, ConflictsWithAnotherProcess) {
  test::TempDir dir;
  const std::string path = dir.Path() + "run.lock";
  auto lock = FileLock::Acquire(path, 0);
  ASSERT_TRUE(lock);
  int status = -1;
  test::RunCommand("flock -n -x " + path + " true", &status);
  EXPECT_EQ(status, 1) << "another process took the held lock";
  lock.reset();
  test::RunCommand("flock -n -x " + path + " true", &status);
  EXPECT_EQ(status, 0);
}

TEST(FileLockTest, LockFileThatCannotBeCreatedIsAnError) {
  test::TempDir dir;
  EXPECT_THROW(FileLock::Acquire(dir.Path() + "no/folder/run.lock", 0), KovError);
}

}  // namespace
}  // namespace kov

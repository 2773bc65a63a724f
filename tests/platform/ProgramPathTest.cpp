#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ProgramPath.h"

namespace kov {
namespace {

TEST(ProgramPathTest, ProgramFolderIsTheAbsoluteFolderOfTheRunningExecutable) {
  const std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.front(), '/');
  EXPECT_EQ(folder.back(), '/');
  EXPECT_NE(folder.substr(0, folder.size() - 1).back(), '/');
  EXPECT_TRUE(std::filesystem::is_regular_file(folder + "kov_platform_tests")) << folder;
}

}  // namespace
}  // namespace kov

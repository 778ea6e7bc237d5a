/*
 * Finds the running test binary by its name, platform_core_tests, in the program folder, and
 * checks that relative names resolve there and absolute ones stay unchanged.
 */
#include "platform/core/ProgramFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace bexa {
namespace {

TEST(ProgramFolderTest, IsTheFolderOfTheRunningExecutable)
{
    const auto folder = ProgramFolder::path();
    EXPECT_TRUE(std::filesystem::exists(folder / "platform_core_tests"));
    EXPECT_EQ(ProgramFolder::resolve("bexawiz.ini"), folder / "bexawiz.ini");
    EXPECT_EQ(ProgramFolder::resolve("/tmp/x.bwl"), std::filesystem::path("/tmp/x.bwl"));
}

} // namespace
} // namespace bexa

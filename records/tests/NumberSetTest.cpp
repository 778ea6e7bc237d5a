/*
 * Checks that NumberSet compares numbers exactly, case and spaces included, and counts a repeated
 * number once.
 */
#include "records/NumberSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bexa {
namespace {

TEST(NumberSetTest, NumbersAreComparedExactlyAndKeepTheirFirstPlace)
{
    const NumberSet numbers(std::vector<std::string>{"A-1", "a-1", "A-1", "A-1 ", ""});
    EXPECT_EQ(numbers.size(), 4u);
    EXPECT_EQ(numbers.find("A-1"), 0u);
    EXPECT_EQ(numbers.find("a-1"), 1u);
    // Third distinct number: the repeated "A-1" before it took no place.
    EXPECT_EQ(numbers.find("A-1 "), 2u);
    EXPECT_EQ(numbers.find(""), 3u);
    EXPECT_EQ(numbers.find(" A-1"), std::nullopt);
    EXPECT_EQ(numbers.find("A-"), std::nullopt);
}

} // namespace
} // namespace bexa

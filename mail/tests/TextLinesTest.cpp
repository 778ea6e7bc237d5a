/*
 * Checks that TextLines behaves like a list of separate strings: lines come back as pushed,
 * equality respects where the text is cut, and a cleared list can be filled again.
 */
#include "mail/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace bexa {
namespace {

TEST(TextLines, KeepsEveryLineApartIncludingEmptyOnes)
{
    const std::vector<std::string> source{"", "first", "", "", "a longer line than the rest", ""};
    TextLines lines;
    // Less than the six lines pushed below, so growing past a reservation is covered too.
    lines.reserve(2, 8);
    for (const auto& line : source)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), source.size());
    for (std::size_t i = 0; i < source.size(); ++i)
        EXPECT_EQ(lines[i], source[i]) << i;
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), source);

    // The same text cut elsewhere is a different list.
    EXPECT_EQ(lines, (TextLines{"", "first", "", "", "a longer line than the rest", ""}));
    // "fir" and "st" give the same characters and line count, so only the cut differs.
    EXPECT_NE(lines, (TextLines{"", "fir", "st", "", "a longer line than the rest", ""}));
    EXPECT_NE(lines, (TextLines{"", "first", "", "", "a longer line than the rest"}));

    lines.clear();
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(lines.begin(), lines.end());
    lines.push_back("again");
    EXPECT_EQ(lines, TextLines{"again"});
}

} // namespace
} // namespace bexa

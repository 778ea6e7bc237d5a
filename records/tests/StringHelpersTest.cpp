/*
 * Pins down the small text, number, font and hint helpers with tables of inputs and results. The
 * edge cases matter most here: empty text, trailing spaces, letters outside ASCII and indexes
 * outside a table. The two search functions are checked differently, by comparing them with a
 * plain byte-by-byte search over many generated blocks.
 */
#include "records/BottomMarginKeys.h"
#include "records/FontStyles.h"
#include "records/NumberHelpers.h"
#include "records/StepHints.h"
#include "records/StringHelpers.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace bexa {
namespace {

TEST(StringHelpers, LastWord)
{
    // The result keeps the space before the last word, and spaces at the end stay with it: "Ann
    // Lee " gives " Lee ". Where no space precedes the word the whole text comes back, so "a " is
    // unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"Ann Lee", " Lee"}, {"Acme", "Acme"}, {"A", "A"}, {"", ""},
        {"Ann Lee ", " Lee "}, {"Mary Ann Lee", " Lee"}, {" Lee", " Lee"}, {"a ", "a "},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(LastWord(text), expected) << '"' << text << '"';
}

TEST(StringHelpers, MakeInitials)
{
    // Three or more capitals give the first three, so a fourth word is ignored. With one capital
    // or none the first three characters are used, or fewer if the text is shorter, as with "ab".
    EXPECT_EQ(MakeInitials("Acme Widget Corporation"), "AWC");
    EXPECT_EQ(MakeInitials("Acme widgets"), "Acm");
    EXPECT_EQ(MakeInitials("ab"), "ab");
    EXPECT_EQ(MakeInitials("International Business Machines Group"), "IBM");
    EXPECT_EQ(MakeInitials("\xC9tude Acme"), "\xC9tu"); // one capital A-Z: accented ones do not count
}

TEST(StringHelpers, CaseChangesTouchOnlyAsciiLetters)
{
    EXPECT_EQ(ProperCase("mcDONALD"), "Mcdonald");
    EXPECT_EQ(ProperCase(""), "");
    EXPECT_EQ(UpCaseString("caf\xE9 x"), "CAF\xE9 X");
    EXPECT_EQ(RemoveSpaces(" a b\tc "), "ab\tc");
}

TEST(StringHelpers, LastPos)
{
    // Positions count from 1: the last "a" of "banana" has index 5 and gives 6. No match and an
    // empty search text both give -1, not 0.
    EXPECT_EQ(LastPos("a", "banana"), 6);
    EXPECT_EQ(LastPos("an", "banana"), 4);
    EXPECT_EQ(LastPos("x", "banana"), -1);
    EXPECT_EQ(LastPos("", "banana"), -1);
}

TEST(StringHelpers, DoubleAmpersandDoublesOnlyTheFirst)
{
    EXPECT_EQ(DoubleAmpersand("Smith & Sons & Co"), "Smith && Sons & Co");
    EXPECT_EQ(DoubleAmpersand("Smith"), "Smith");
}

TEST(StringHelpers, SameLines)
{
    using Lines = std::vector<std::string>;
    // Each line of the first list has to be found in the second at its own index, ignoring case.
    // Extra lines in the second list therefore do no harm, while a shorter or reordered one fails.
    // Two empty lists count as different.
    EXPECT_FALSE(SameLines({}, {}));
    EXPECT_TRUE(SameLines(Lines{"Ann", "Main St"}, Lines{"ANN", "main st", "ignored"}));
    EXPECT_FALSE(SameLines(Lines{"Ann", "Main St"}, Lines{"Ann"}));
    EXPECT_FALSE(SameLines(Lines{"Ann", "Main St"}, Lines{"Main St", "Ann"}));
    // The second "x" of a is found first at position 0.
    EXPECT_FALSE(SameLines(Lines{"x", "x"}, Lines{"x", "x"}));
}

// Where text first occurs at or after from, the letters of s seen through upper: one byte
// at a time, the plain way.
std::size_t firstOccurrence(std::string_view s, std::string_view text, std::size_t from, char (*upper)(char))
{
    // start < s.size() is tested before the subtraction, so the unsigned difference cannot wrap
    // round and a start beyond the end gives npos. An empty text is not found anywhere.
    for (std::size_t start = from; !text.empty() && start < s.size() && s.size() - start >= text.size(); ++start) {
        std::size_t at = 0;
        // Only the bytes of s go through upper. The term must already be in capitals, which is why
        // the test passes upperAscii and upperLetters.
        while (at < text.size() && upper(s[start + at]) == text[at])
            ++at;
        if (at == text.size())
            return start;
    }
    return std::string_view::npos;
}

TEST(StringHelpers, FindTextAndFindLettersFindTheFirstOccurrence)
{
    // Blocks long and short of common and rare bytes, Windows-1252 letters of both cases
    // among them (\xC0 and \xE0 are A and a grave, \x8A and \x9A S and s caron, \x9F and
    // \xFF Y and y diaeresis; \xDF, sharp s, has no capital), terms taken from the block or
    // made up.
    const std::string bytes("aAbBcC0123 .-\0\xE0\xC0\x9A\x8A\xFF\x9F\xDF", 20);
    const auto exact = [](char c) { return c; };
    const auto ascii = [](char c) { return UpCaseString(std::string(1, c)).front(); };
    const auto letters = [](char c) { return UpCaseLetters(std::string(1, c)).front(); };
    // The fixed seed draws the same blocks on each run, so a round number printed by a failure can
    // be reproduced.
    std::mt19937 random(1252);
    for (int round = 0; round < 20000; ++round) {
        std::string block;
        const std::size_t length = random() % 300;
        // About half the blocks use only the first six bytes, "aAbBcC", which makes repeats and
        // near matches frequent. The others use the whole set, including the null byte.
        const std::size_t kinds = random() % 2 == 0 ? bytes.size() : 6;
        for (std::size_t i = 0; i < length; ++i)
            block += bytes[random() % kinds];
        const std::size_t termLength = random() % 6 + 1;
        std::string term;
        // The strict comparison keeps length - termLength above zero, as a modulo by zero is
        // undefined.
        if (length > termLength && random() % 2 == 0) {
            term = block.substr(random() % (length - termLength), termLength);
        } else {
            for (std::size_t i = 0; i < termLength; ++i)
                term += bytes[random() % bytes.size()];
        }
        // The start runs up to two past the end of the block, so searches that begin outside it
        // are covered too.
        const std::size_t from = random() % (length + 3);
        const std::string upperAscii = UpCaseString(term);
        const std::string upperLetters = UpCaseLetters(term);
        ASSERT_EQ(FindText(block, term, from, false), firstOccurrence(block, term, from, exact)) << round;
        ASSERT_EQ(FindText(block, upperAscii, from, true), firstOccurrence(block, upperAscii, from, ascii)) << round;
        ASSERT_EQ(FindLetters(block, upperLetters, from), firstOccurrence(block, upperLetters, from, letters)) << round;
    }
}

TEST(NumberHelpers, PriceDecimals)
{
    // The smaller the price, the more decimals: 0.5 gives 1, 0.05 gives 2 and 0.005 gives 3. The
    // range ends there, since 0.0005 gives 0, as do zero, the negative value and amounts from 1
    // up.
    const std::pair<long double, int> cases[] = {{0.005L, 3}, {0.05L, 2}, {0.5L, 1}, {5, 0},
                                                 {0.0005L, 0}, {0.001L, 3}, {0.01L, 2}, {0.1L, 1},
                                                 {1, 0}, {0, 0}, {-0.5L, 0}};
    for (const auto& [value, decimals] : cases)
        EXPECT_EQ(PriceDecimals(value), decimals) << static_cast<double>(value);
}

TEST(NumberHelpers, MinimaAndMaxima)
{
    EXPECT_EQ(IntMax(3, -4), 3);
    EXPECT_EQ(IntMin(3, -4), -4);
    EXPECT_EQ(FloatMax(1.5L, 2.5L), 2.5L);
    EXPECT_EQ(FloatMin(1.5L, 2.5L), 1.5L);
    EXPECT_TRUE(IsNegative(-0.01L));
    EXPECT_FALSE(IsNegative(0));
}

TEST(FontStyles, IndexOfEachSet)
{
    // The eight indexes convert to a set and back, but not each combination of styles has an
    // index: bold with strikeOut falls back to 0. Index 8, one past the table, gives the empty
    // set.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(FontStyleIndex(FontStyleAt(i)), i);
    EXPECT_EQ(FontStyleIndex({.bold = true, .italic = true}), 4);
    EXPECT_EQ(FontStyleIndex({.italic = true, .underline = true}), 5);
    EXPECT_EQ(FontStyleIndex({.bold = true, .strikeOut = true}), 0);
    EXPECT_EQ(FontStyleAt(8), FontStyleSet{});
}

TEST(StepHints, TablesByIndex)
{
    // A step without a hint and an index outside the table, such as -1 or 11, both give an empty
    // text instead of an error.
    EXPECT_EQ(StepHints::back(2), "Click Back to change the customer data file.");
    EXPECT_EQ(StepHints::back(6), "Click back to edit the products being billed for in this invoice.");
    EXPECT_EQ(StepHints::back(10), "Click Back to edit notations and messages.");
    EXPECT_EQ(StepHints::back(1), "");
    EXPECT_EQ(StepHints::next(9), "Click Next to preview and/or print this invoice.");
    EXPECT_EQ(StepHints::next(10), "");
    EXPECT_EQ(StepHints::entryField(4), "Enter the payee's name (this is who will receive the bill).");
    EXPECT_EQ(StepHints::addressMemo(3), "Enter the customer's company name and full address.");
    EXPECT_EQ(StepHints::addressMemo(1), "");
    EXPECT_EQ(StepHints::next(11), "");
    EXPECT_EQ(StepHints::back(-1), "");
    EXPECT_EQ(BottomMarginKeys.size(), 6u);
    EXPECT_EQ(BottomMarginKeys[5], "Bottom6");
}

} // namespace
} // namespace bexa

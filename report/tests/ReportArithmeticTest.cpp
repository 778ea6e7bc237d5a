/*
 * Pins down two rounding rules: MulDiv takes halves away from zero, roundHalfEven takes them to
 * the even neighbour.
 */
#include "report/ReportArithmetic.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

struct MulDivCase {
    int a, b, c, expected;
};

TEST(ReportArithmeticTest, MulDivRoundsHalvesAwayFromZero)
{
    // -13 x 50 / 100 = -6.5 gives -7, and a zero divisor gives -1. The last product, 10^12,
    // exceeds 32 bits although its quotient fits.
    const MulDivCase cases[] = {
        {-13, 50, 100, -7}, {13, 50, 100, 7}, {15, 10, 100, 2}, {20, 10, 100, 2},
        {19, 10, 100, 2},   {14, 10, 100, 1}, {7, 1, 0, -1},    {-7, 72, 96, -5},
        {1000000, 1000000, 1000, 1000000000},
    };
    for (const MulDivCase& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
}

TEST(ReportArithmeticTest, RoundHalfEven)
{
    EXPECT_EQ(roundHalfEven(0.5L), 0);
    EXPECT_EQ(roundHalfEven(1.5L), 2);
    EXPECT_EQ(roundHalfEven(2.5L), 2);
    EXPECT_EQ(roundHalfEven(-2.5L), -2);
    EXPECT_EQ(roundHalfEven(11.52L), 12);
}

} // namespace
} // namespace bexa

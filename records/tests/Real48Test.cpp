/*
 * Checks the six-byte Real48 format in both directions: known values against known bytes,
 * rounding, and the limits of its range. Values are encoded and compared as hex text, or sent
 * through decode or round and compared as numbers.
 */
#include "records/Real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace bexa {
namespace {

std::string hex(const Real48::Bytes& bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    for (const std::byte b : bytes) {
        if (!text.empty())
            text += ' ';
        text += Digits[std::to_integer<int>(b) >> 4];
        text += Digits[std::to_integer<int>(b) & 15];
    }
    return text;
}

// Takes at most six values, the size of the array; bytes not given stay zero.
Real48::Bytes bytesOf(std::initializer_list<int> values)
{
    Real48::Bytes bytes{};
    std::size_t i = 0;
    for (const int v : values)
        bytes[i++] = static_cast<std::byte>(v);
    return bytes;
}

// The first byte is the exponent plus 129, the last holds the sign in its top bit and the highest
// fraction bits below it. 12.5 is 1.5625 * 2^3, so the exponent byte is 0x84 and the fraction
// 0.5625 gives 0x48.
struct Golden {
    long double value;
    const char* bytes;
};

// Written from the format's definition by hand and checked with an exact rational encoder.
constexpr Golden Goldens[] = {
    {1.0L, "81 00 00 00 00 00"},   {-1.0L, "81 00 00 00 00 80"},  {0.5L, "80 00 00 00 00 00"},
    {10.0L, "84 00 00 00 00 20"},  {12.5L, "84 00 00 00 00 48"},  {0.1L, "7d cd cc cc cc 4c"},
    {19.99L, "85 b8 1e 85 eb 1f"}, {-19.99L, "85 b8 1e 85 eb 9f"}, {100.0L, "87 00 00 00 00 48"},
    {0.01L, "7a 71 3d 0a d7 23"},  {0.0L, "00 00 00 00 00 00"},   {-0.0L, "00 00 00 00 00 00"},
};

TEST(Real48, EncodesGoldenBytes)
{
    for (const Golden& golden : Goldens)
        EXPECT_EQ(hex(Real48::encode(golden.value)), golden.bytes) << static_cast<double>(golden.value);
}

TEST(Real48, DecodesGoldenBytesBackToTheNearestValue)
{
    for (const Golden& golden : Goldens)
        EXPECT_EQ(Real48::decode(Real48::encode(golden.value)), Real48::round(golden.value));
    EXPECT_EQ(Real48::decode(bytesOf({0x81, 0, 0, 0, 0, 0x80})), -1.0L);
    EXPECT_EQ(Real48::decode(bytesOf({0x84, 0, 0, 0, 0, 0x48})), 12.5L);
}

TEST(Real48, ExponentByteZeroReadsAsZero)
{
    // The other bytes, sign bit included, are ignored once the exponent byte is 0.
    EXPECT_EQ(Real48::decode(bytesOf({0, 0xff, 0x12, 0x34, 0x56, 0xff})), 0.0L);
}

TEST(Real48, NineteenNinetyNineIsNotExact)
{
    // The stored unit cost that the log search prints with all 15 digits.
    EXPECT_NE(Real48::round(19.99L), 19.99L);
    EXPECT_NEAR(static_cast<double>(Real48::round(19.99L)), 19.9899999999907, 1e-13);
}

TEST(Real48, RoundsHalfwayFractionsToEven)
{
    // The format stores 39 fraction bits, so this is the step between neighbours from 1 up to 2.
    // Half a step above 1 falls to the even 1.0, one and a half steps rise to the even second
    // step, and a quarter step below 2 carries into the next exponent.
    const long double ulp = std::ldexp(1.0L, -39);
    EXPECT_EQ(Real48::round(1.0L + ulp / 2), 1.0L);
    EXPECT_EQ(Real48::round(1.0L + ulp + ulp / 2), 1.0L + 2 * ulp);
    EXPECT_EQ(Real48::round(2.0L - ulp / 4), 2.0L);
}

TEST(Real48, RefusesWhatItCannotHold)
{
    EXPECT_THROW(Real48::encode(std::numeric_limits<long double>::quiet_NaN()), Real48RangeError);
    EXPECT_THROW(Real48::encode(std::numeric_limits<long double>::infinity()), Real48RangeError);
    EXPECT_THROW(Real48::encode(-std::numeric_limits<long double>::infinity()), Real48RangeError);
    // The largest exponent byte, 255, stands for 2^126, so values end just below 2^127, about
    // 1.7014e38.
    EXPECT_THROW(Real48::encode(1.8e38L), Real48RangeError);
    EXPECT_NO_THROW(Real48::encode(1.7e38L));
}

TEST(Real48, TinyValuesBecomeZero)
{
    // The smallest exponent byte that is not zero, 1, stands for 2^-128, about 2.9e-39. Anything
    // as small as 1e-40 becomes zero without an exception, while 2^-128 itself survives.
    EXPECT_EQ(hex(Real48::encode(1e-40L)), "00 00 00 00 00 00");
    EXPECT_EQ(Real48::round(std::ldexp(1.0L, -128)), std::ldexp(1.0L, -128));
}

} // namespace
} // namespace bexa

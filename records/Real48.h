#pragma once

#include "platform/core/LocaleInfo.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bexa {

// A number too large for the 6-byte real (or not a number at all).
class Real48RangeError : public std::range_error {
public:
    using std::range_error::range_error;
};

// The 6-byte real of the item records and of the amounts kept in memory: byte 0 the
// exponent biased by 129 (0 means zero), bytes 1..5 a 39-bit fraction, least significant
// first, and the sign in bit 7 of byte 5.
namespace Real48 {

inline constexpr std::size_t Size = 6;
using Bytes = std::array<std::byte, Size>;
inline constexpr int Bias = 129;
inline constexpr int FractionBits = 39;

// Rounds to the nearest representable value (ties to even); magnitudes below the smallest
// one become 0. Throws Real48RangeError for NaN, infinities and values beyond about 1.7e38.
Bytes encode(long double value);
long double decode(std::span<const std::byte, Size> bytes);
// The value as it reads back after being stored in a 6-byte real.
long double round(long double value);
// A typed number as it reads back once stored; nothing when the text is no number or the
// number is too large to store.
std::optional<long double> parse(std::string_view text);
// The decimal a stored value stands for: the shortest plain decimal (at most 15
// significant digits, never an exponent) that stores as the same 6-byte real, so 19.99
// reads "19.99" and not the "19.9899999999907" of its binary value, and 20 reads "20".
// Values no 6-byte real holds print in the general format.
std::string decimalText(long double value, const LocaleInfo& locale = LocaleInfo::current());
// A whole number below 2^49 in magnitude (0 included), told from the bits alone: it
// prints as its digits, with a minus sign when negative. Inline, since a search asks it of
// every amount.
inline bool isSmallWhole(std::span<const std::byte, Size> bytes)
{
    constexpr int MaxExponent = 48;
    const auto biased = std::to_integer<int>(bytes[0]);
    if (biased == 0)
        return true;
    // The value is 1.fraction * 2^exponent: below 1 it has a fraction, from 2^FractionBits
    // on every fraction bit counts units.
    const int exponent = biased - Bias;
    if (exponent < 0 || exponent > MaxExponent)
        return false;
    if (exponent >= FractionBits)
        return true;
    // Joined in a register: five bytes copied into a word and read whole stall on store
    // forwarding.
    std::uint32_t low = 0;
    std::memcpy(&low, bytes.data() + 1, sizeof low);
    const std::uint64_t fraction = low | std::to_integer<std::uint64_t>(bytes[Size - 1]) << 32;
    return (fraction & ((std::uint64_t{1} << (FractionBits - exponent)) - 1)) == 0;
}

} // namespace Real48
} // namespace bexa

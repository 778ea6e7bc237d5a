#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>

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

// Rounds to the nearest representable value (ties to even); magnitudes below the smallest
// one become 0. Throws Real48RangeError for NaN, infinities and values beyond about 1.7e38.
Bytes encode(long double value);
long double decode(std::span<const std::byte, Size> bytes);
// The value as it reads back after being stored in a 6-byte real.
long double round(long double value);

} // namespace Real48
} // namespace bexa

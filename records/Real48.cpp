#include "records/Real48.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace bexa::Real48 {

namespace {

constexpr int Bias = 129;
constexpr int FractionBits = 39;
constexpr std::uint64_t FractionMask = (std::uint64_t{1} << FractionBits) - 1;
constexpr std::uint64_t SignBit = std::uint64_t{1} << FractionBits;

// 2^(biased - Bias - FractionBits) for every biased exponent: the 40-bit mantissa times it
// is the exact value, without a library call per amount.
constexpr std::array<long double, 256> Scales = [] {
    std::array<long double, 256> scales{};
    long double scale = 1;
    for (int i = 0; i < Bias + FractionBits; ++i)
        scale /= 2;
    for (long double& entry : scales) {
        entry = scale;
        scale *= 2;
    }
    return scales;
}();

} // namespace

Bytes encode(long double value)
{
    if (!std::isfinite(value))
        throw Real48RangeError("Not a number that a 6-byte real can hold");
    Bytes bytes{};
    if (value == 0.0L)
        return bytes;

    int exponent = 0;
    // frexpl gives 0.5 <= |m| < 1; the stored mantissa is 1.f, so twice that.
    const long double magnitude = std::frexp(std::fabs(value), &exponent) * 2.0L;
    --exponent;
    // Exact in the 64-bit mantissa of long double, so only nearbyintl rounds.
    auto fraction = static_cast<std::uint64_t>(
        std::nearbyint(std::ldexp(magnitude - 1.0L, FractionBits)));
    if (fraction > FractionMask) {
        fraction = 0;
        ++exponent;
    }
    const int biased = exponent + Bias;
    if (biased > 255)
        throw Real48RangeError("Number too large for a 6-byte real");
    if (biased < 1)
        return bytes;

    std::uint64_t bits = fraction | (value < 0.0L ? SignBit : 0);
    bytes[0] = static_cast<std::byte>(biased);
    for (std::size_t i = 1; i < Size; ++i) {
        bytes[i] = static_cast<std::byte>(bits & 0xFF);
        bits >>= 8;
    }
    return bytes;
}

long double decode(std::span<const std::byte, Size> bytes)
{
    const auto biased = std::to_integer<int>(bytes[0]);
    if (biased == 0)
        return 0.0L;
    std::uint64_t bits = 0;
    for (std::size_t i = Size - 1; i >= 1; --i)
        bits = (bits << 8) | std::to_integer<std::uint64_t>(bytes[i]);
    const long double magnitude =
        static_cast<long double>((bits & FractionMask) | (FractionMask + 1)) * Scales[biased];
    return (bits & SignBit) != 0 ? -magnitude : magnitude;
}

long double round(long double value)
{
    const Bytes bytes = encode(value);
    return decode(bytes);
}

} // namespace bexa::Real48

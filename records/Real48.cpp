#include "records/Real48.h"

#include "platform/core/Formatting.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace bexa::Real48 {

namespace {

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

// The x87 80-bit extended value as it lies in memory: a 64-bit mantissa with its integer
// bit, then the sign and the 15-bit exponent.
struct Extended {
    std::uint64_t mantissa;
    std::uint16_t signExponent;
};
static_assert(std::numeric_limits<long double>::digits == 64);
constexpr std::size_t ExtendedBytes = 10;
constexpr int ExtendedBias = 16383;
constexpr std::uint16_t ExtendedSign = 0x8000;
constexpr std::uint16_t ExtendedExponentMask = 0x7FFF;
// The 64-bit mantissa less the 40 bits of a 6-byte real (39 stored and the implicit one).
constexpr int DroppedBits = 64 - (FractionBits + 1);
constexpr std::uint64_t DroppedMask = (std::uint64_t{1} << DroppedBits) - 1;
constexpr std::uint64_t DroppedHalf = std::uint64_t{1} << (DroppedBits - 1);

Extended bitsOf(long double value)
{
    Extended bits{};
    std::memcpy(&bits, &value, ExtendedBytes);
    return bits;
}

// A value rounded to the nearest 6-byte real (ties to even), done on the bits: rounding
// is on the path of every amount, where library calls cost more than the rest.
struct Rounded {
    // 0 for zero and for magnitudes below the smallest 6-byte real.
    int biased = 0;
    // 40 bits with the implicit one.
    std::uint64_t mantissa = 0;
    bool negative = false;
};

Rounded roundedOf(long double value)
{
    const Extended bits = bitsOf(value);
    const int exponent = bits.signExponent & ExtendedExponentMask;
    if (exponent == ExtendedExponentMask)
        throw Real48RangeError("Not a number that a 6-byte real can hold");
    // Zero, or an extended subnormal far below the smallest 6-byte real.
    if (exponent == 0)
        return {};
    std::uint64_t mantissa = bits.mantissa >> DroppedBits;
    const std::uint64_t dropped = bits.mantissa & DroppedMask;
    if (dropped > DroppedHalf || (dropped == DroppedHalf && (mantissa & 1) != 0))
        ++mantissa;
    int biased = exponent - ExtendedBias + Bias;
    if (mantissa >> (FractionBits + 1) != 0) {
        mantissa >>= 1;
        ++biased;
    }
    if (biased > 255)
        throw Real48RangeError("Number too large for a 6-byte real");
    if (biased < 1)
        return {};
    return {biased, mantissa, (bits.signExponent & ExtendedSign) != 0};
}

} // namespace

Bytes encode(long double value)
{
    const Rounded rounded = roundedOf(value);
    Bytes bytes{};
    if (rounded.biased == 0)
        return bytes;
    std::uint64_t bits = (rounded.mantissa & FractionMask) | (rounded.negative ? SignBit : 0);
    bytes[0] = static_cast<std::byte>(rounded.biased);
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
    const Rounded rounded = roundedOf(value);
    if (rounded.biased == 0)
        return 0.0L;
    // Built by exact arithmetic, as decode builds it: assembling the extended value's bytes
    // in memory and loading them whole stalls on store forwarding, on the path of every amount.
    const long double magnitude = static_cast<long double>(static_cast<std::int64_t>(rounded.mantissa))
        * Scales[static_cast<std::size_t>(rounded.biased)];
    return rounded.negative ? -magnitude : magnitude;
}

std::optional<long double> parse(std::string_view text)
{
    const std::optional<long double> value = Format::tryStrToFloat(text);
    if (!value)
        return std::nullopt;
    try {
        return round(*value);
    } catch (const Real48RangeError&) {
        return std::nullopt;
    }
}

namespace {

// Whether a text read back stores as the given 6-byte real; a rounding up past the
// largest one does not.
bool storesAs(std::optional<long double> readBack, long double stored)
{
    try {
        return readBack && round(*readBack) == stored;
    } catch (const Real48RangeError&) {
        return false;
    }
}

} // namespace

std::string decimalText(long double value, const LocaleInfo& locale)
{
    constexpr int GeneralPrecision = 15;
    long double stored = 0;
    try {
        stored = round(value);
    } catch (const Real48RangeError&) {
        return Format::floatToStr(value, locale);
    }
    for (int precision = 1; precision < GeneralPrecision; ++precision) {
        std::string text = Format::plainDecimal(stored, precision, locale);
        if (storesAs(Format::tryStrToFloat(text, locale), stored))
            return text;
    }
    return Format::plainDecimal(stored, GeneralPrecision, locale);
}

} // namespace bexa::Real48

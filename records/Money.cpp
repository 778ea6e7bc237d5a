#include "records/Money.h"

#include "records/Real48.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace bexa {

Money::Money(long double amount)
    : m_value(Real48::round(amount))
{
}

namespace {

// The nearest whole number, an exact half to the even one, as nearbyintl gives it in the
// default rounding mode: adding 2^63 leaves no bits for a fraction, so the addition itself
// rounds. Far cheaper than the library call on every amount; exact below 2^63, and larger
// magnitudes are refused as counts of cents anyway.
long double roundHalfEven(long double value)
{
    constexpr long double NoFractionBits = 0x1p63L;
    return value >= 0 ? (value + NoFractionBits) - NoFractionBits : (value - NoFractionBits) + NoFractionBits;
}

std::int32_t countOfCents(long double amount)
{
    const long double cents = roundHalfEven(amount * 100.0L);
    constexpr auto Min = std::numeric_limits<std::int32_t>::min();
    constexpr auto Max = std::numeric_limits<std::int32_t>::max();
    if (!(cents >= Min && cents <= Max))
        throw InvalidFloatOperation(std::string(Money::tooLargeToComputeText));
    return static_cast<std::int32_t>(cents);
}

} // namespace

Money Money::centsOf(long double amount)
{
    return ofCents(countOfCents(amount));
}

std::int32_t Money::cents() const
{
    return countOfCents(m_value);
}

Money Money::ofCents(std::int32_t cents)
{
    return Money(cents * 0.01L);
}

bool Money::fits(long double amount)
{
    return sumsFit([amount] { static_cast<void>(Money(amount).roundedToCents()); });
}

bool Money::sumsFit(const std::function<void()>& sums)
{
    try {
        sums();
        return true;
    } catch (const InvalidFloatOperation&) {
        return false;
    } catch (const Real48RangeError&) {
        return false;
    }
}

Money Money::roundedToCents() const
{
    return centsOf(m_value);
}

Money operator+(Money a, Money b)
{
    return Money::centsOf(a.m_value + b.roundedToCents().m_value);
}

Money operator-(Money a, Money b)
{
    return Money::centsOf(a.m_value - b.roundedToCents().m_value);
}

Money Money::plusUnrounded(Money other) const
{
    return Money(m_value + other.m_value);
}

Money Money::abs() const
{
    return Money(std::fabs(m_value));
}

Money Money::percent(long double percent) const
{
    return Money(percent / 100 * m_value);
}

} // namespace bexa

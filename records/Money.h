#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string_view>

namespace bexa {

// An amount whose count of cents does not fit a signed 32-bit integer.
class InvalidFloatOperation : public std::domain_error {
public:
    using std::domain_error::domain_error;
};

// An amount of money as the suite keeps it: a 6-byte real, computed in 80-bit extended
// precision. Additions and subtractions round to cents (exact halves to the even cent),
// as every printed and filed amount does.
class Money {
public:
    // Said where an amount is typed that sums cannot hold.
    static constexpr std::string_view tooLargeText
        = "This amount is too large. Amounts and the sums they make must stay between "
          "-21,474,836.48 and 21,474,836.47.";
    // Said where amounts already kept make a sum past that limit (InvalidFloatOperation).
    static constexpr std::string_view tooLargeToComputeText
        = "The amounts are too large to compute. Amounts and the sums they make must stay between "
          "-21,474,836.48 and 21,474,836.47.";

    // Whether a typed amount can be kept and computed with: a number a 6-byte real holds
    // whose count of cents fits 32 bits.
    static bool fits(long double amount);
    // Whether every amount that sums works out can be held: false when one of them is no
    // number, too large for a 6-byte real or too large for its cents. Asked before a typed
    // value is kept, so nothing is stored that would fail when the invoice is computed.
    static bool sumsFit(const std::function<void()>& sums);

    constexpr Money() = default;
    // The nearest amount a 6-byte real holds. Throws Real48RangeError for values it cannot.
    explicit Money(long double amount);

    long double value() const { return m_value; }

    // Throws InvalidFloatOperation when the count of cents does not fit 32 bits.
    Money roundedToCents() const;
    // The count of cents that roundedToCents holds; throws as it does.
    std::int32_t cents() const;
    // The amount of a count of cents, as roundedToCents makes it.
    static Money ofCents(std::int32_t cents);
    // The right-hand amount is rounded to cents first, then the result.
    friend Money operator+(Money a, Money b);
    friend Money operator-(Money a, Money b);
    // The sum as a 6-byte real without rounding to cents: a running sum of amounts
    // already in cents, which has no 32-bit limit.
    Money plusUnrounded(Money other) const;

    Money abs() const;
    // The percentage of this amount.
    Money percent(long double percent) const;
    bool isNegative() const { return m_value < 0; }
    bool isPositive() const { return m_value > 0; }

    friend bool operator==(Money a, Money b) = default;

private:
    // Rounded from the 80-bit value, so a sum is rounded once.
    static Money centsOf(long double amount);

    long double m_value = 0;
};

} // namespace bexa

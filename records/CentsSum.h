#pragma once

#include "records/Money.h"

#include <cstdint>

namespace bexa {

// A running sum of amounts rounded to cents, kept as a count of cents. Adding an amount
// gives exactly what operator+ gives on such a sum (the amount rounded to cents first, a
// sum past the 32-bit limit refused), without rounding every step through a 6-byte real:
// the sums of many lines stay cheap.
class CentsSum {
public:
    // Throws InvalidFloatOperation as operator+ does.
    void add(Money amount) { add(amount.cents()); }
    void add(std::int32_t cents);

    Money value() const { return Money::ofCents(m_cents); }
    std::int32_t cents() const noexcept { return m_cents; }

private:
    std::int32_t m_cents = 0;
};

} // namespace bexa

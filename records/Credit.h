#pragma once

#include "records/Money.h"

namespace bexa {

// A deposit or credit against an invoice: an amount, or a percentage of the invoice's
// total. None is a percentage of 0.
class Credit {
public:
    constexpr Credit() = default;
    static Credit amount(Money amount);
    // The percentage without a sign.
    static Credit percentage(double percent);
    // As an invoice record stores it: positive an amount, negative a percentage, 0 none.
    static Credit fromStored(double stored);

    bool isAmount() const { return m_isAmount; }
    // What the credit takes off this total.
    Money against(Money total) const;

private:
    Credit(long double value, bool isAmount);

    long double m_value = 0;
    bool m_isAmount = false;
};

} // namespace bexa

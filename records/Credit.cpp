/*
 * Keeps a credit as one number and a flag that decides whether it is taken as it stands or as a
 * share of the total.
 */
#include "records/Credit.h"

#include <cmath>

namespace bexa {

Credit::Credit(long double value, bool isAmount)
    : m_value(value)
    , m_isAmount(isAmount)
{
}

Credit Credit::amount(Money amount)
{
    return Credit(amount.value(), true);
}

Credit Credit::percentage(double percent)
{
    return Credit(percent, false);
}

// A stored 150 becomes an amount of 150, a stored -10 a percentage of 10.
Credit Credit::fromStored(double stored)
{
    if (stored > 0)
        return amount(Money(stored));
    return percentage(std::fabs(stored));
}

Money Credit::against(Money total) const
{
    return m_isAmount ? Money(m_value) : total.percent(m_value);
}

} // namespace bexa

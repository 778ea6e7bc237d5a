/*
 * Adds counts of cents in 64 bits, so a sum past the 32-bit range is caught before it is stored
 * and the old sum survives the throw.
 */
#include "records/CentsSum.h"

#include <limits>
#include <string>

namespace bexa {

void CentsSum::add(std::int32_t cents)
{
    const std::int64_t sum = std::int64_t{m_cents} + cents;
    if (sum < std::numeric_limits<std::int32_t>::min() || sum > std::numeric_limits<std::int32_t>::max())
        throw InvalidFloatOperation(std::string(Money::tooLargeToComputeText));
    m_cents = static_cast<std::int32_t>(sum);
}

} // namespace bexa

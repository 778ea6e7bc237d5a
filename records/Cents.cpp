/*
 * Rounds amounts to whole cents and passes each result through Real48, so that sums and
 * differences start from operands already rounded.
 */
#include "records/Cents.h"

#include "records/Real48.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace bexa {

long double RoundToCents(long double amount)
{
    // nearbyintl rounds half to even in the default rounding mode.
    const long double cents = std::nearbyint(amount * 100.0L);
    // The test is negated so that NaN, for which both comparisons are false, is refused as well.
    if (!(cents >= std::numeric_limits<std::int32_t>::min()
          && cents <= std::numeric_limits<std::int32_t>::max()))
        throw InvalidFloatOperation("Invalid floating point operation");
    return Real48::round(cents * 0.01L);
}

void AddCents(long double& a, long double& b)
{
    b = RoundToCents(b);
    a = RoundToCents(a + b);
}

void SubtractCents(long double& a, long double& b)
{
    b = RoundToCents(b);
    a = RoundToCents(a - b);
}

} // namespace bexa

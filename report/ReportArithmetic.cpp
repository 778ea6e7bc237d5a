/*
 * Integer scaling and rounding for layout sizes.
 */
#include "report/ReportArithmetic.h"

#include <cmath>
#include <cstdlib>
#include <cstdint>

namespace bexa {

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    // The product of two ints can exceed 32 bits, so it is formed in 64.
    const std::int64_t product = std::int64_t{a} * b;
    const std::int64_t divisor = c;
    const bool negative = (product < 0) != (divisor < 0);
    // Half the divisor is added before truncating, on magnitudes: 7 x 1 / 2 gives (7 + 1) / 2 = 4,
    // and -7 gives -4.
    const std::int64_t magnitude = (std::llabs(product) + std::llabs(divisor) / 2) / std::llabs(divisor);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

int roundHalfEven(long double value)
{
    return static_cast<int>(std::nearbyintl(value));
}

} // namespace bexa

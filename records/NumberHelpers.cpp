/*
 * Small comparison helpers for numbers, and the decimals a price needs.
 */
#include "records/NumberHelpers.h"

namespace bexa {

int IntMax(int a, int b)
{
    return a >= b ? a : b;
}

int IntMin(int a, int b)
{
    return a <= b ? a : b;
}

long double FloatMax(long double a, long double b)
{
    return a >= b ? a : b;
}

long double FloatMin(long double a, long double b)
{
    return a <= b ? a : b;
}

bool IsNegative(long double x)
{
    return x < 0;
}

// Each range includes its lower bound: 0.005 gives 3, 0.01 gives 2 and 0.25 gives 1.
int PriceDecimals(long double x)
{
    if (x >= 0.001L && x < 0.01L)
        return 3;
    if (x >= 0.01L && x < 0.1L)
        return 2;
    if (x >= 0.1L && x < 1.0L)
        return 1;
    return 0;
}

} // namespace bexa

#pragma once

namespace bexa {

int IntMax(int a, int b);
int IntMin(int a, int b);
// Both return a when the two are equal.
long double FloatMax(long double a, long double b);
long double FloatMin(long double a, long double b);
bool IsNegative(long double x);
// Decimals needed to show a unit cost: 3 below 0.01, 2 below 0.1, 1 below 1, all from
// 0.001 up; 0 otherwise (also for 0, negatives and values under 0.001).
int PriceDecimals(long double x);

} // namespace bexa

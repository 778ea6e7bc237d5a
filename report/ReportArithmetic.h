#pragma once

namespace bexa {

// a x b / c rounded to the nearest integer, halves away from zero, as the Windows
// function; a zero divisor gives -1 as there.
int MulDiv(int a, int b, int c);

// Round to the nearest integer, halves to even.
int roundHalfEven(long double value);

} // namespace bexa

#pragma once

#include <string>

namespace bexa {

// A number as the original's floating-point formatting sees it: the value is
// 0.digits x 10^exponent, first read to 18 significant digits (the precision of the
// extended type) and then rounded half away from zero to the digits the format keeps.
struct DecimalDigits {
    enum class Kind { Finite, Infinite, NotANumber };

    Kind kind = Kind::Finite;
    bool negative = false;
    int exponent = 0;
    // Without trailing zeros; empty for zero.
    std::string digits;

    static constexpr int maxPrecision = 18;

    // Keeps at most precision significant digits and at most decimals digits after the
    // decimal point.
    static DecimalDigits of(long double value, int precision, int decimals);

    bool isZero() const { return kind == Kind::Finite && digits.empty(); }
    // Digit i (0 = the first significant one), '0' beyond those kept.
    char digit(int index) const;
};

} // namespace bexa

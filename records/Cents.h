#pragma once

#include <stdexcept>

namespace bexa {

// An amount whose count of cents does not fit a signed 32-bit integer.
class InvalidFloatOperation : public std::domain_error {
public:
    using std::domain_error::domain_error;
};

// Amounts are 6-byte reals: each function returns or stores values that a 6-byte real
// holds exactly. Rounding to cents goes half to even.
long double RoundToCents(long double amount);
// b := b rounded to cents, then a := a + b rounded to cents. On an error the amount of
// the failing step keeps its value.
void AddCents(long double& a, long double& b);
// b := b rounded to cents, then a := a - b rounded to cents.
void SubtractCents(long double& a, long double& b);

} // namespace bexa

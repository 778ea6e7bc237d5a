/*
 * Breaks a floating-point number into a sign, decimal digits and an exponent, rounded to what a
 * format will keep. The value is first written in scientific notation with 18 significant digits;
 * those digits are then cut and rounded as text, so the second rounding works on decimal digits
 * and not on the binary value.
 */
#include "platform/core/DecimalDigits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace bexa {

namespace {

// Rounds the digits to count digits, half away from zero; a negative count leaves nothing.
void roundTo(DecimalDigits& number, long long count)
{
    if (count < 0) {
        number.digits.clear();
        return;
    }
    if (count >= static_cast<long long>(number.digits.size()))
        return;
    // The first dropped digit alone decides. Rounding "9996" to 3 digits carries through all the
    // nines, giving "1000" with the exponent one higher; of() strips the zeros afterwards. With
    // count 0, a leading 6 becomes a single 1 one place higher, which is how 0.6 rounds to 1.
    const bool up = number.digits[count] >= '5';
    number.digits.resize(count);
    if (!up)
        return;
    long long i = count - 1;
    while (i >= 0 && number.digits[i] == '9')
        number.digits[i--] = '0';
    if (i >= 0) {
        ++number.digits[i];
    } else {
        number.digits.insert(number.digits.begin(), '1');
        ++number.exponent;
    }
}

// d.ddddddddddddddddde+x: the magnitude to 18 significant digits, correctly rounded
// (ties to even) either way. The double routine is many times faster than the extended
// one and serves every value a double holds exactly, as all 6-byte reals are.
std::to_chars_result writeScientific(char* first, char* last, long double magnitude)
{
    constexpr int decimals = DecimalDigits::maxPrecision - 1;
    // The range test comes first because converting a larger value to double is undefined.
    if (magnitude <= std::numeric_limits<double>::max()) {
        const auto narrow = static_cast<double>(magnitude);
        if (narrow == magnitude)
            return std::to_chars(first, last, narrow, std::chars_format::scientific, decimals);
    }
    return std::to_chars(first, last, magnitude, std::chars_format::scientific, decimals);
}

} // namespace

DecimalDigits DecimalDigits::of(long double value, int precision, int decimals)
{
    DecimalDigits number;
    if (std::isnan(value)) {
        number.kind = Kind::NotANumber;
        return number;
    }
    number.negative = std::signbit(value);
    if (std::isinf(value)) {
        number.kind = Kind::Infinite;
        return number;
    }
    if (value == 0) {
        number.negative = false;
        return number;
    }
    char text[64];
    const auto written = writeScientific(text, text + sizeof text, std::fabs(value));
    const std::string_view scientific(text, written.ptr - text);
    const std::size_t e = scientific.find('e');
    number.digits.push_back(scientific[0]);
    for (const char digit : scientific.substr(2, e - 2))
        number.digits.push_back(digit);
    int exponent = 0;
    const char* exponentStart = scientific.data() + e + 1;
    // from_chars doesn't accept a leading plus.
    if (*exponentStart == '+')
        ++exponentStart;
    std::from_chars(exponentStart, written.ptr, exponent);
    // Moving the point in front of the first digit adds one: 1234.5 is written 1.2345e+03 and gets
    // exponent 4.
    number.exponent = exponent + 1;

    precision = std::clamp(precision, 1, maxPrecision);
    // The exponent is the number of integer digits, so 1234.5678 with 2 decimals keeps 4 + 2
    // digits, 123457.
    const long long kept = std::min<long long>(precision, static_cast<long long>(number.exponent) + decimals);
    roundTo(number, kept);
    while (!number.digits.empty() && number.digits.back() == '0')
        number.digits.pop_back();
    if (number.digits.empty()) {
        // A value that rounds away to nothing loses its sign, so -0.004 with 2 decimals doesn't
        // print as -0.00.
        number.negative = false;
        number.exponent = 0;
    }
    return number;
}

char DecimalDigits::digit(int index) const
{
    // Negative indexes give '0' too, which supplies the zeros between the point and the first
    // digit of a small number.
    return index >= 0 && index < static_cast<int>(digits.size()) ? digits[index] : '0';
}

} // namespace bexa

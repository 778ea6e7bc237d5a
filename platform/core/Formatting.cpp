/*
 * Converts numbers and date-times to text and back by the rules of a locale. Floating-point output
 * first goes through DecimalDigits, which does the rounding, and the form helpers then only lay
 * out the digits they are given. Date and time functions hand over to DateTimeFormatter for
 * writing and DateTimeScanner for reading. Parsing accepts a text only when it is used up to the
 * end; the try functions return an empty optional for bad input, while strToFloat(), strToInt()
 * and strToDate() throw ConvertError quoting the text as it was passed.
 */
#include "platform/core/Formatting.h"

#include "platform/core/DateTimeFormatter.h"
#include "platform/core/DateTimeScanner.h"
#include "platform/core/DecimalDigits.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>

namespace bexa::Format {

namespace {

// The general and exponent forms are limited by the precision alone.
constexpr int unlimitedDecimals = 9999;
// Also the upper limit for the decimals a caller may ask of the fixed formats; larger requests are
// clamped.
constexpr int maxDecimals = 18;

std::string padded(unsigned value, int minimumDigits)
{
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    std::string result(text, end);
    if (static_cast<int>(result.size()) < minimumDigits)
        result.insert(0, minimumDigits - result.size(), '0');
    return result;
}

// Infinity keeps its sign, NaN doesn't show one. The locale plays no part in these words.
std::string special(const DecimalDigits& number)
{
    if (number.kind == DecimalDigits::Kind::NotANumber)
        return "NAN";
    return number.negative ? "-INF" : "INF";
}

// "E" and the exponent of the first digit; plusSign for the exponent format.
std::string exponentPart(const DecimalDigits& number, bool plusSign, int minimumDigits)
{
    // DecimalDigits puts the point before the first digit, scientific notation after it, hence the
    // minus one: 1234 has exponent 4 and prints E3. Zero is handled apart because it would
    // otherwise give E-1.
    const int exponent = number.isZero() ? 0 : number.exponent - 1;
    std::string result = "E";
    if (exponent < 0)
        result += '-';
    else if (plusSign)
        result += '+';
    return result + padded(static_cast<unsigned>(std::abs(exponent)), std::clamp(minimumDigits, 0, 4));
}

// The digits written out in full, without an exponent.
std::string plainForm(const DecimalDigits& number, char decimalSeparator)
{
    if (number.isZero())
        return "0";
    std::string result = number.negative ? "-" : "";
    const int count = static_cast<int>(number.digits.size());
    if (number.exponent <= 0) {
        // A negative exponent is the number of zeros right after the point: 0.05 has digits "5"
        // and exponent -1, giving "0", the separator, one zero and "5".
        result.append("0").append(1, decimalSeparator).append(-number.exponent, '0') += number.digits;
        return result;
    }
    // digit() fills in the trailing zeros that were stripped, so 1200, kept as "12" with exponent
    // 4, prints in full.
    for (int i = 0; i < number.exponent; ++i)
        result += number.digit(i);
    if (count > number.exponent)
        result.append(1, decimalSeparator).append(number.digits, number.exponent);
    return result;
}

std::string generalForm(const DecimalDigits& number, int precision, int exponentDigits, char decimalSeparator)
{
    // Numbers stay plain while the integer part fits the precision and at most three zeros follow
    // the point. 0.00012 has exponent -3 and stays plain; 0.000012 has -4 and becomes 1.2E-5.
    if (number.isZero() || (number.exponent <= precision && number.exponent >= -3))
        return plainForm(number, decimalSeparator);
    std::string result = number.negative ? "-" : "";
    result += number.digits.front();
    if (number.digits.size() > 1)
        result.append(1, decimalSeparator).append(number.digits, 1);
    return result + exponentPart(number, false, exponentDigits);
}

// precision is the total number of digits, one of them before the point. Stripped zeros are put
// back, so with precision 3 and 2 exponent digits 1234 gives 1.23E+03 and zero gives 0.00E+00.
std::string exponentForm(const DecimalDigits& number, int precision, int exponentDigits, char decimalSeparator)
{
    std::string result = number.negative ? "-" : "";
    result += number.digit(0);
    if (precision > 1) {
        result += decimalSeparator;
        for (int i = 1; i < precision; ++i)
            result += number.digit(i);
    }
    return result + exponentPart(number, true, exponentDigits);
}

// The unsigned digits of the fixed formats, with a thousands separator when asked for.
std::string fixedDigits(const DecimalDigits& number, int decimals, char thousandSeparator,
                        char decimalSeparator)
{
    std::string result;
    if (number.exponent <= 0) {
        result = "0";
    } else {
        for (int i = 0; i < number.exponent; ++i) {
            // A separator goes in wherever a multiple of three integer digits is still to come.
            // 1234567 has exponent 7, so they fall at i = 1 and i = 4; the i > 0 test keeps 123456
            // from starting with one.
            if (thousandSeparator != '\0' && i > 0 && (number.exponent - i) % 3 == 0)
                result += thousandSeparator;
            result += number.digit(i);
        }
    }
    if (decimals > 0) {
        result += decimalSeparator;
        // For numbers below 0.1 the index starts negative and yields zeros: 0.05 with 2 decimals
        // reads digit(-1) and digit(0), "0" and "5".
        for (int i = 0; i < decimals; ++i)
            result += number.digit(number.exponent + i);
    }
    return result;
}

// amount must come in without a sign, because the negative patterns place the minus or the
// parentheses themselves. Codes outside the listed cases fall back to the default pattern, which
// is also the one for code 0.
std::string withCurrency(const std::string& amount, bool negative, const LocaleInfo& locale)
{
    const std::string& symbol = locale.currencyString;
    if (!negative) {
        switch (locale.currencyFormat) {
        case 1: return amount + symbol;
        case 2: return symbol + " " + amount;
        case 3: return amount + " " + symbol;
        default: return symbol + amount;
        }
    }
    switch (locale.negCurrFormat) {
    case 1: return "-" + symbol + amount;
    case 2: return symbol + "-" + amount;
    case 3: return symbol + amount + "-";
    case 4: return "(" + amount + symbol + ")";
    case 5: return "-" + amount + symbol;
    case 6: return amount + "-" + symbol;
    case 7: return amount + symbol + "-";
    case 8: return "-" + amount + " " + symbol;
    case 9: return "-" + symbol + " " + amount;
    case 10: return amount + " " + symbol + "-";
    case 11: return symbol + " " + amount + "-";
    case 12: return symbol + " -" + amount;
    case 13: return amount + "- " + symbol;
    case 14: return "(" + symbol + " " + amount + ")";
    case 15: return "(" + amount + " " + symbol + ")";
    default: return "(" + symbol + amount + ")";
    }
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Strips spaces only, so a tab still makes the number invalid. The result is a view into the
// caller's text.
std::string_view trimmedBlanks(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The noreturn attribute lets the callers end on this call without a return statement.
[[noreturn]] void throwConvertError(std::string_view text, std::string_view what)
{
    throw ConvertError("'" + std::string(text) + "' is not a valid " + std::string(what));
}

} // namespace

// digits has two meanings: the number of decimals for the fixed kinds, and the minimum number of
// exponent digits for General and Exponent. Rounding happens before the form is chosen, so a carry
// that adds an integer digit is already counted when the exponent is compared with the precision.
// Fixed with precision 3 turns 1234.5 into 1.23E3.
std::string floatToStrF(long double value, FloatFormat format, int precision, int digits,
                        const LocaleInfo& locale)
{
    precision = std::clamp(precision, 1, DecimalDigits::maxPrecision);
    const bool fixedKind = format == FloatFormat::Fixed || format == FloatFormat::Number
        || format == FloatFormat::Currency;
    const int decimals = fixedKind ? std::clamp(digits, 0, maxDecimals) : unlimitedDecimals;
    const DecimalDigits number = DecimalDigits::of(value, precision, decimals);
    if (number.kind != DecimalDigits::Kind::Finite)
        return special(number);

    const char separator = locale.decimalSeparator;
    if (format == FloatFormat::General)
        return generalForm(number, precision, digits, separator);
    if (format == FloatFormat::Exponent)
        return exponentForm(number, precision, digits, separator);
    // More integer digits than the precision holds: the general format's exponent form.
    if (number.exponent > precision)
        return generalForm(number, precision, 0, separator);
    const char thousands = format == FloatFormat::Fixed ? '\0' : locale.thousandSeparator;
    const std::string amount = fixedDigits(number, decimals, thousands, separator);
    // Currency is settled before the general minus below because withCurrency() places the sign
    // itself.
    if (format == FloatFormat::Currency)
        return withCurrency(amount, number.negative, locale);
    return number.negative ? "-" + amount : amount;
}

// Unlike the general form this never switches to an exponent; 1E20 is written out with all its
// zeros.
std::string plainDecimal(long double value, int precision, const LocaleInfo& locale)
{
    const DecimalDigits number =
        DecimalDigits::of(value, std::clamp(precision, 1, DecimalDigits::maxPrecision), unlimitedDecimals);
    if (number.kind != DecimalDigits::Kind::Finite)
        return special(number);
    return plainForm(number, locale.decimalSeparator);
}

// Uses the full 18 digits of precision, so the exponent form appears only for amounts with more
// than 18 integer digits. A style that is neither Currency nor Number is written as Fixed.
std::string formatMoney(long double amount, int decimals, MoneyStyle style, const LocaleInfo& locale)
{
    const FloatFormat format = style == MoneyStyle::Currency ? FloatFormat::Currency
        : style == MoneyStyle::Number                        ? FloatFormat::Number
                                                             : FloatFormat::Fixed;
    return floatToStrF(amount, format, DecimalDigits::maxPrecision, decimals, locale);
}

// Fifteen significant digits hide the binary noise of a double: 0.1 + 0.2 computed in double
// prints as 0.3.
std::string floatToStr(long double value, const LocaleInfo& locale)
{
    return floatToStrF(value, FloatFormat::General, 15, 0, locale);
}

// Checks the grammar itself while copying into plain, so spellings that from_chars would take,
// such as "inf" or "nan", are refused. Thousands separators aren't skipped either.
std::optional<long double> tryStrToFloat(std::string_view text, const LocaleInfo& locale)
{
    const std::string_view number = trimmedBlanks(text);
    // Rewritten with "." for from_chars, which ignores the C locale.
    std::string plain;
    std::size_t i = 0;
    if (i < number.size() && (number[i] == '+' || number[i] == '-'))
        plain += number[i++];
    // Counts digits on both sides of the separator: "5." and ".5" pass, a lone separator doesn't.
    int mantissaDigits = 0;
    for (; i < number.size() && isDigit(number[i]); ++i, ++mantissaDigits)
        plain += number[i];
    if (i < number.size() && number[i] == locale.decimalSeparator) {
        plain += '.';
        for (++i; i < number.size() && isDigit(number[i]); ++i, ++mantissaDigits)
            plain += number[i];
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < number.size() && (number[i] == '+' || number[i] == '-'))
            plain += number[i++];
        int exponentDigits = 0;
        for (; i < number.size() && isDigit(number[i]); ++i, ++exponentDigits)
            plain += number[i];
        // An e must be followed by digits, so "1e" and "1e+" are refused.
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != number.size())
        return std::nullopt;

    // from_chars takes no "+".
    const std::size_t start = plain.front() == '+' ? 1 : 0;
    long double value = 0;
    const auto result = std::from_chars(plain.data() + start, plain.data() + plain.size(), value);
    // This also turns away well-formed numbers outside the range of long double, which from_chars
    // reports as an error.
    if (result.ec != std::errc() || result.ptr != plain.data() + plain.size())
        return std::nullopt;
    return value;
}

long double strToFloat(std::string_view text, const LocaleInfo& locale)
{
    if (const auto value = tryStrToFloat(text, locale))
        return *value;
    throwConvertError(text, "floating point value");
}

std::string intToStr(long long value)
{
    // The longest value, the most negative one, takes 20 characters.
    char text[24];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Skips leading spaces but refuses trailing ones. The sign comes before the base prefix: "-$10" is
// -16, while "$-10" fails because from_chars takes no minus for an unsigned type.
long long strToInt(std::string_view text)
{
    std::string_view rest = text;
    while (!rest.empty() && rest.front() == ' ')
        rest.remove_prefix(1);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    int base = 10;
    if (rest.starts_with('$')) {
        base = 16;
        rest.remove_prefix(1);
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        base = 16;
        rest.remove_prefix(2);
    }
    unsigned long long magnitude = 0;
    const auto result = std::from_chars(rest.data(), rest.data() + rest.size(), magnitude, base);
    // The negative range reaches one further than the positive, so the limit is
    // 9223372036854775807, or one more after a minus. Hexadecimal input obeys the same limit:
    // "$FFFFFFFFFFFFFFFF" is refused, not read as -1.
    const unsigned long long limit = static_cast<unsigned long long>(std::numeric_limits<long long>::max())
        + (negative ? 1 : 0);
    if (rest.empty() || result.ec != std::errc() || result.ptr != rest.data() + rest.size()
        || magnitude > limit)
        throwConvertError(text, "integer value");
    if (!negative)
        return static_cast<long long>(magnitude);
    // The smallest value is returned directly because its magnitude doesn't fit in a long long and
    // couldn't be negated.
    return magnitude == limit ? std::numeric_limits<long long>::min() : -static_cast<long long>(magnitude);
}

// Only a conversion error leads to the fallback; other exceptions pass through.
long long strToIntDef(std::string_view text, long long fallback)
{
    try {
        return strToInt(text);
    } catch (const ConvertError&) {
        return fallback;
    }
}

// An empty format means "c", the short date followed by the long time unless it is midnight. A
// value outside the years 1 to 9999 makes the formatter's constructor throw std::invalid_argument.
std::string formatDateTime(std::string_view format, DateTimeValue value, const LocaleInfo& locale)
{
    return DateTimeFormatter(value, locale).format(format.empty() ? "c" : format);
}

std::string dateToStr(DateTimeValue value, const LocaleInfo& locale)
{
    // Five d stand for the locale's short date format.
    return formatDateTime("ddddd", value, locale);
}

std::string timeToStr(DateTimeValue value, const LocaleInfo& locale)
{
    // Two t stand for the locale's long time format.
    return formatDateTime("tt", value, locale);
}

std::string dateTimeToStr(DateTimeValue value, const LocaleInfo& locale)
{
    return formatDateTime("c", value, locale);
}

std::optional<DateTimeValue> tryStrToDate(std::string_view text, const LocaleInfo& locale)
{
    DateTimeScanner scanner(text, locale);
    const auto date = scanner.scanDate();
    // scanDate() has already skipped trailing spaces, so only real leftovers, such as a time, fail
    // here.
    if (!date || !scanner.atEnd())
        return std::nullopt;
    return date;
}

DateTimeValue strToDate(std::string_view text, const LocaleInfo& locale)
{
    if (const auto date = tryStrToDate(text, locale))
        return *date;
    throwConvertError(text, "date");
}

std::optional<DateTimeValue> tryStrToDateTime(std::string_view text, const LocaleInfo& locale)
{
    DateTimeScanner scanner(text, locale);
    const auto date = scanner.scanDate();
    if (!date)
        return std::nullopt;
    // A date alone is enough and means midnight. Anything after it must be a complete time that
    // reaches the end of the text.
    if (scanner.atEnd())
        return date;
    const auto time = scanner.scanTime();
    if (!time || !scanner.atEnd())
        return std::nullopt;
    // A plain sum would be wrong before 1899-12-30: day -1 at 06:00 is -1.25, not -0.75.
    return DateTime::combine(*date, *time);
}

} // namespace bexa::Format

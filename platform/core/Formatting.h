#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/LocaleInfo.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace bexa {

// Number and date texts as the original class library produced and parsed them.
// Never printf, strtod or iostreams: those follow the C locale, which Qt changes.

enum class FloatFormat { General, Exponent, Fixed, Number, Currency };

// How an amount of money is shown: "$1,234.50", "1,234.50" or "1234.50".
enum class MoneyStyle { Currency, Number, Plain };

// A text that does not convert.
class ConvertError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

namespace Format {

// FloatToStrF: precision is the number of significant digits (at most 18); past it the
// value prints in exponent form. digits is the decimals for Fixed, Number and Currency.
std::string floatToStrF(long double value, FloatFormat format, int precision, int digits,
                        const LocaleInfo& locale = LocaleInfo::current());
// The general format never in exponent form: at most precision significant digits, the
// rest of the whole part written as zeros ("20", "50000", "0.00001").
std::string plainDecimal(long double value, int precision, const LocaleInfo& locale = LocaleInfo::current());
// Money as a user reads it: every digit of the whole part and the given decimals,
// whatever the amount's size (a precision in significant digits would cut large amounts).
// Currency and Number put the locale's thousands separators in; Currency adds the symbol
// and the locale's negative form.
std::string formatMoney(long double amount, int decimals = 2, MoneyStyle style = MoneyStyle::Currency,
                        const LocaleInfo& locale = LocaleInfo::current());
// FloatToStr: General with 15 significant digits.
std::string floatToStr(long double value, const LocaleInfo& locale = LocaleInfo::current());
// StrToFloat: optional blanks, sign, digits with the locale's decimal separator, exponent.
long double strToFloat(std::string_view text, const LocaleInfo& locale = LocaleInfo::current());
std::optional<long double> tryStrToFloat(std::string_view text,
                                         const LocaleInfo& locale = LocaleInfo::current());

std::string intToStr(long long value);
// StrToInt: decimal or "$"/"0x" hex; ConvertError when not an integer.
long long strToInt(std::string_view text);
long long strToIntDef(std::string_view text, long long fallback);

// FormatDateTime with the original's letters: d dd ddd dddd ddddd dddddd, m mm mmm mmmm
// (minutes right after h or hh), yy yyyy, h hh, n nn, s ss, z zzz, t tt, am/pm a/p ampm,
// c, / and :, quoted text '...' and "...". An empty format prints as "c".
// Throw std::invalid_argument for a value outside the years 1 to 9999.
std::string formatDateTime(std::string_view format, DateTimeValue value,
                           const LocaleInfo& locale = LocaleInfo::current());
std::string dateToStr(DateTimeValue value, const LocaleInfo& locale = LocaleInfo::current());
std::string timeToStr(DateTimeValue value, const LocaleInfo& locale = LocaleInfo::current());
std::string dateTimeToStr(DateTimeValue value, const LocaleInfo& locale = LocaleInfo::current());

// StrToDate for the locale's short date order and separator; two-digit years by the window.
DateTimeValue strToDate(std::string_view text, const LocaleInfo& locale = LocaleInfo::current());
std::optional<DateTimeValue> tryStrToDate(std::string_view text,
                                          const LocaleInfo& locale = LocaleInfo::current());
// A date followed by an optional time ("12/15/98 23:58", "12/15/98 11:58 PM").
std::optional<DateTimeValue> tryStrToDateTime(std::string_view text,
                                              const LocaleInfo& locale = LocaleInfo::current());

} // namespace Format
} // namespace bexa

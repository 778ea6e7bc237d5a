// Date, time and number texts from arbitrary bytes: the parsers must refuse or convert
// without fault, and what they accept must print and read back the same.
#include "platform/core/Clock.h"
#include "platform/core/Formatting.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

using namespace bexa;

namespace {

// A failed check stops the process at once, so the fuzzer keeps the input that caused it.
void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The locales the parsers meet: US, and one with day-first dates and decimal commas.
const LocaleInfo& locale(std::uint8_t selector)
{
    static const LocaleInfo us = LocaleInfo::us();
    static const LocaleInfo european = [] {
        LocaleInfo locale = LocaleInfo::us();
        locale.shortDateFormat = "dd.MM.yyyy";
        locale.dateSeparator = '.';
        locale.decimalSeparator = ',';
        locale.thousandSeparator = '.';
        locale.negCurrFormat = 8;
        locale.currencyFormat = 3;
        return locale;
    }();
    // Only bit 0 picks the locale, which leaves the higher bits free to pick the test in the entry
    // point.
    return selector & 1 ? european : us;
}

void parseTexts(std::string_view text, const LocaleInfo& locale)
{
    if (const auto date = Format::tryStrToDate(text, locale)) {
        const std::string printed = Format::formatDateTime("dd/mm/yyyy", *date, locale);
        // The text was printed day first, so it must be read that way. Under the US order 5 April,
        // printed as day 05 and month 04, would come back as 4 May.
        LocaleInfo dayFirst = locale;
        dayFirst.shortDateFormat = "d/M/yyyy";
        check(Format::tryStrToDate(printed, dayFirst) == date);
    }
    // The short date form carries no time, so only the whole days are compared. trunc drops the
    // fraction towards zero: -1.25 gives -1, where floor would give -2.
    if (const auto value = Format::tryStrToDateTime(text, locale))
        check(Format::tryStrToDate(Format::formatDateTime("ddddd", *value, locale), locale)
              == std::trunc(*value));
    if (const auto number = Format::tryStrToFloat(text, locale))
        check(std::isfinite(*number));
    // The result is of no interest; the call only has to return for any text.
    Format::strToIntDef(text, 0);
}

void formatWith(std::string_view format, const std::uint8_t* bytes, const LocaleInfo& base)
{
    double value = 0;
    std::memcpy(&value, bytes, sizeof value);
    LocaleInfo locale = base;
    // Fuzzed formats nested inside the locale's own.
    locale.shortDateFormat = std::string(format);
    // The first call takes the fuzzed format directly, the second reaches it through the locale's
    // short date format.
    try {
        Format::formatDateTime(format, value, locale);
        Format::dateTimeToStr(value, locale);
    } catch (const std::invalid_argument&) {
        // A refusal is accepted only for a value outside the range. The range test is negated as a
        // whole so that NaN, which fails both comparisons, counts as outside.
        check(!(value > -693594 && value < 2958466));
    }
}

void printNumber(const std::uint8_t* bytes, const LocaleInfo& locale)
{
    double value = 0;
    std::memcpy(&value, bytes, sizeof value);
    const auto format = static_cast<FloatFormat>(bytes[8] % 5);
    // The signed cast lets precision and digits go negative as well: a byte of 200 becomes -56.
    const int precision = static_cast<std::int8_t>(bytes[9]);
    const int digits = static_cast<std::int8_t>(bytes[10]);
    Format::floatToStrF(value, format, precision, digits, locale);
    if (std::isfinite(value)) {
        // 18 significant digits bring every double back.
        const auto text = Format::floatToStrF(value, FloatFormat::General, 18, 0, locale);
        const auto back = Format::tryStrToFloat(text, locale);
        // The value read back is narrowed to double first, since the comparison is about the
        // double that was printed.
        check(back && static_cast<double>(*back) == value);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Byte 0 holds the choices and bytes 1 to 11 the raw value, format, precision and digits that
    // printNumber reads. Text starts at byte 12, so a shorter input would be read past its end.
    if (size < 12)
        return 0;
    Clock::setForTesting(DateTime::encodeDate(2025, 6, 15));
    const LocaleInfo& chosen = locale(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data + 12), size - 12);
    // The shift binds before the mask, so bits 1 and 2 choose the test, and both 2 and 3 print a
    // number. A first byte of 5 takes the European locale and printNumber.
    switch (data[0] >> 1 & 3) {
    case 0: parseTexts(text, chosen); break;
    case 1: formatWith(text, data + 1, chosen); break;
    default: printNumber(data + 1, chosen); break;
    }
    return 0;
}

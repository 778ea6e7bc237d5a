/*
 * Turns amounts, quantities, dates and page numbers into the strings a report prints. Numbers and
 * dates are formatted by the platform's Format routines and then pass through text, so the
 * conversion to QString sits in one place.
 */
#include "invoice/LayoutText.h"

#include "platform/core/Formatting.h"
#include "platform/gui/AnsiText.h"

#include <stdexcept>

namespace bexa::LayoutText {

namespace {

// Enough significant digits for any amount a 6-byte real holds to the cent.
constexpr int AmountPrecision = 15;
constexpr int MaxQuantityDecimals = 3;

} // namespace

QString text(std::string_view ansi)
{
    return AnsiText::toQString(ansi);
}

QString amount(long double value, int decimals)
{
    return text(Format::floatToStrF(value, FloatFormat::Currency, AmountPrecision, decimals));
}

QString amount(Money value)
{
    return amount(value.value());
}

QString quantity(long double value)
{
    std::string digits =
        Format::floatToStrF(value, FloatFormat::Fixed, AmountPrecision, MaxQuantityDecimals);
    const char separator = LocaleInfo::current().decimalSeparator;
    // Zeros are stripped only behind a decimal separator, so the zeros of a whole number such as
    // 100 stay. 2.500 becomes 2.5; 2.000 loses its zeros, then the bare separator, and prints as
    // 2.
    if (digits.find(separator) != std::string::npos) {
        while (digits.back() == '0')
            digits.pop_back();
        if (digits.back() == separator)
            digits.pop_back();
    }
    return text(digits);
}

QString date(std::string_view format, DateTimeValue value)
{
    try {
        return text(Format::formatDateTime(format, value));
    } catch (const std::invalid_argument&) {
        return {};
    }
}

QString integer(long long value)
{
    return text(Format::intToStr(value));
}

QString twoPlaces(int value)
{
    QString digits = integer(value);
    // 7 becomes a blank and 7; -5 already fills both places.
    if (digits.size() < 2)
        digits.prepend(QLatin1Char(' '));
    return digits;
}

QString pageOf(int page, int pages)
{
    return QStringLiteral("Page ") + twoPlaces(page) + QStringLiteral(" of ") + twoPlaces(pages);
}

} // namespace bexa::LayoutText

#pragma once

#include "platform/core/DateTime.h"
#include "records/Money.h"

#include <QString>

#include <string>
#include <string_view>

namespace bexa {

// The texts of printed numbers and dates. Amounts always show their decimals and never
// an exponent, so an amount reads the same at any size.
namespace LayoutText {

// Windows-1252 to the report's text.
QString text(std::string_view ansi);
// Currency with the given decimals.
QString amount(long double value, int decimals = 2);
// Currency to the cent.
QString amount(Money value);
// As many decimals as the fraction needs, at most three: 2, 2.5, 1.25, 0.125.
QString quantity(long double value);
// The value in the date format; empty for a value that is no date.
QString date(std::string_view format, DateTimeValue value);
QString integer(long long value);
// An integer right-aligned in two places, as "%2d" prints it.
QString twoPlaces(int value);
// "Page  2 of  3".
QString pageOf(int page, int pages);

} // namespace LayoutText
} // namespace bexa

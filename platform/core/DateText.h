#pragma once

#include "platform/core/DateTime.h"

#include <string>
#include <string_view>

namespace bexa {

// A date of a record formatted for a title or status text; a damaged date (outside the
// years 1 to 9999) gives an empty text instead of ending the operation.
std::string DateText(std::string_view format, DateTimeValue value);
// The month-and-year form of a date format: its day letters left out with the separator
// that follows them (or, at the end, precedes them), so "mmm dd, yyyy" gives "mmm yyyy"
// and "dd/mm/yy" gives "mm/yy".
std::string MonthFormatOf(std::string_view dateFormat);

} // namespace bexa

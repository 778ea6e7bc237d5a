#pragma once

#include "platform/core/DateTime.h"

#include <string>
#include <string_view>

namespace bexa {

// A date-time the viewer keeps and prints; starts as now.
class DateTimeRec {
public:
    DateTimeRec();

    // Formatted with the date letters of the original ("mm/dd/yyyy", "mmm, dd yyyy").
    std::string FormatAs(std::string_view format) const;

    DateTimeValue Value;
};

} // namespace bexa

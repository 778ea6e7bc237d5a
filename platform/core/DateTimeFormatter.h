#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/LocaleInfo.h"

#include <string>
#include <string_view>

namespace bexa {

// Writes a date-time in a format of the original's letters (see Format::formatDateTime).
class DateTimeFormatter {
public:
    // Throws std::invalid_argument for a value outside the years 1 to 9999.
    DateTimeFormatter(DateTimeValue value, const LocaleInfo& locale);

    std::string format(std::string_view format);

private:
    // The locale's own formats nest at most this deep, as in the original.
    static constexpr int maxNesting = 2;

    void append(std::string_view format, int nesting);
    void appendNested(std::string_view format, int nesting);
    void appendNumber(int value, int minimumDigits);
    bool uses12HourClock(std::string_view rest) const;
    // Handles am/pm, a/p and ampm at the start of rest; returns the characters used, 0 if none.
    std::size_t appendAmPm(std::string_view rest);

    DateTimeValue m_value;
    CalendarDate m_date;
    TimeOfDay m_time;
    const LocaleInfo& m_locale;
    std::string m_result;
};

} // namespace bexa

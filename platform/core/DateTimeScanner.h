#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/LocaleInfo.h"

#include <optional>
#include <string_view>

namespace bexa {

// Reads a date in the locale's short date order and an optional time from the front of a
// text, as the original's StrToDate and StrToDateTime did. Blanks around the parts are skipped.
class DateTimeScanner {
public:
    DateTimeScanner(std::string_view text, const LocaleInfo& locale);

    // Day, month and year in the short date order with the date separator; a missing year
    // is this year, a year of one or two digits falls in the locale's window around it.
    std::optional<DateTimeValue> scanDate();
    // Hours with optional minutes, seconds and milliseconds, and AM/PM before or after.
    std::optional<DateTimeValue> scanTime();
    bool atEnd() const { return m_position == m_text.size(); }

private:
    enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

    struct Number {
        int value = 0;
        int length = 0;
    };

    DateOrder dateOrder() const;
    int expandYear(int year, int length) const;
    void scanBlanks();
    std::optional<Number> scanNumber();
    bool scanChar(char c);
    bool scanString(std::string_view symbol);

    std::string_view m_text;
    std::size_t m_position = 0;
    const LocaleInfo& m_locale;
};

} // namespace bexa

/*
 * Formats record dates without letting an out-of-range value throw, and derives a month format by
 * cutting day letters out of a date format.
 */
#include "platform/core/DateText.h"

#include "platform/core/Formatting.h"

#include <stdexcept>

namespace bexa {

std::string DateText(std::string_view format, DateTimeValue value)
{
    try {
        return Format::formatDateTime(format, value);
    } catch (const std::invalid_argument&) {
        return {};
    }
}

namespace {

bool isDayLetter(char c)
{
    return c == 'd' || c == 'D';
}

bool isSeparator(char c)
{
    return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && c != '"' && c != '\'';
}

} // namespace

std::string MonthFormatOf(std::string_view dateFormat)
{
    std::string format(dateFormat);
    // start stays put after an erase, because the rest of the text has moved up to it.
    for (std::size_t start = 0; (start = format.find_first_of("dD", start)) != std::string::npos;) {
        std::size_t end = start;
        while (end < format.size() && isDayLetter(format[end]))
            ++end;
        while (end < format.size() && isSeparator(format[end]))
            ++end;
        // With nothing after the day, the separator before it goes instead: "mm/dd" gives "mm".
        if (end == format.size()) {
            while (start > 0 && isSeparator(format[start - 1]))
                --start;
        }
        format.erase(start, end - start);
    }
    return format;
}

} // namespace bexa

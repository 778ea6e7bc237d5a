/*
 * Turns a date-time into text by walking a format string one run of equal letters at a time. The
 * constructor decodes the value once; format() then clears the shared result buffer and append()
 * adds to it piece by piece. Runs that stand for a whole locale format go back into append()
 * through appendNested(), which counts the depth. Whether m means month or minute, and whether an
 * hour is on the 12-hour clock, depends on neighbouring letters, so the walk remembers the last
 * letter and looks ahead.
 */
#include "platform/core/DateTimeFormatter.h"

#include <algorithm>
#include <charconv>

namespace bexa {

namespace {

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool isLetter(char c)
{
    return upper(c) >= 'A' && upper(c) <= 'Z';
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return upper(a) == upper(b); });
}

} // namespace

// Keeps a reference to the locale, not a copy, so the locale must outlive the formatter.
DateTimeFormatter::DateTimeFormatter(DateTimeValue value, const LocaleInfo& locale)
    : m_value(value)
    , m_date(DateTime::decodeDate(value))
    , m_time(DateTime::decodeTime(value))
    , m_locale(locale)
{
}

std::string DateTimeFormatter::format(std::string_view format)
{
    m_result.clear();
    append(format, 0);
    return m_result;
}

// At nesting 2 the text is dropped instead of expanded, so a short date format that itself
// contains ddddd stops there rather than recursing forever.
void DateTimeFormatter::appendNested(std::string_view format, int nesting)
{
    if (nesting < maxNesting)
        append(format, nesting + 1);
}

void DateTimeFormatter::appendNumber(int value, int minimumDigits)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const int count = static_cast<int>(end - digits);
    if (count < minimumDigits)
        m_result.append(minimumDigits - count, '0');
    m_result.append(digits, end);
}

// rest is the format after the h run, so a marker standing before the hour has no effect. At 13:05
// "h:nn ampm" prints hour 1, while "h:nn" prints 13.
bool DateTimeFormatter::uses12HourClock(std::string_view rest) const
{
    // The nearest a (outside quotes) before the next h decides.
    bool quoted = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '\'' || c == '"') {
            quoted = !quoted;
        } else if (!quoted && upper(c) == 'A') {
            const std::string_view tail = rest.substr(i);
            return startsWithNoCase(tail, "am/pm") || startsWithNoCase(tail, "a/p")
                || startsWithNoCase(tail, "ampm");
        } else if (!quoted && upper(c) == 'H') {
            return false;
        }
    }
    return false;
}

std::size_t DateTimeFormatter::appendAmPm(std::string_view rest)
{
    const bool afternoon = m_time.hour >= 12;
    // am/pm and a/p print in the letters' own case.
    if (startsWithNoCase(rest, "am/pm")) {
        m_result += rest.substr(afternoon ? 3 : 0, 2);
        return 5;
    }
    if (startsWithNoCase(rest, "a/p")) {
        m_result += rest[afternoon ? 2 : 0];
        return 3;
    }
    if (startsWithNoCase(rest, "ampm")) {
        m_result += afternoon ? m_locale.timePMString : m_locale.timeAMString;
        return 4;
    }
    // Zero tells append() that this a is an ordinary letter.
    return 0;
}

void DateTimeFormatter::append(std::string_view format, int nesting)
{
    char lastLetter = '\0';
    std::size_t i = 0;
    while (i < format.size()) {
        const char starter = format[i];
        const char token = upper(starter);
        std::size_t count = 1;
        if (isLetter(starter)) {
            // The comparison is case-sensitive, so "MMmm" counts as two runs of two.
            while (i + count < format.size() && format[i + count] == starter)
                ++count;
        }
        switch (token) {
        case 'Y':
            if (count <= 2)
                appendNumber(m_date.year % 100, 2);
            else
                appendNumber(m_date.year, 4);
            break;
        case 'M':
            // One or two m are minutes only when the last letter run was h: "hh:mm" works because
            // the colon leaves lastLetter alone, but in "hh:nn mm" the n comes between and mm is
            // the month.
            if (count <= 2 && lastLetter == 'H')
                appendNumber(m_time.minute, static_cast<int>(count));
            else if (count <= 2)
                appendNumber(m_date.month, static_cast<int>(count));
            else if (count == 3)
                m_result += m_locale.shortMonthNames[m_date.month - 1];
            else
                m_result += m_locale.longMonthNames[m_date.month - 1];
            break;
        case 'D':
            if (count <= 2)
                appendNumber(m_date.day, static_cast<int>(count));
            else if (count == 3)
                m_result += m_locale.shortDayNames[DateTime::dayOfWeek(m_value) - 1];
            else if (count == 4)
                m_result += m_locale.longDayNames[DateTime::dayOfWeek(m_value) - 1];
            else if (count == 5)
                appendNested(m_locale.shortDateFormat, nesting);
            else
                appendNested(m_locale.longDateFormat, nesting);
            break;
        case 'H': {
            int hour = m_time.hour;
            if (uses12HourClock(format.substr(i + count))) {
                // Hour 0 becomes 12, 12 stays 12 and 13 becomes 1.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            appendNumber(hour, static_cast<int>(std::min<std::size_t>(count, 2)));
            break;
        }
        case 'N':
            appendNumber(m_time.minute, static_cast<int>(std::min<std::size_t>(count, 2)));
            break;
        case 'S':
            appendNumber(m_time.second, static_cast<int>(std::min<std::size_t>(count, 2)));
            break;
        case 'Z':
            appendNumber(m_time.millisecond, static_cast<int>(std::min<std::size_t>(count, 3)));
            break;
        case 'T':
            appendNested(count == 1 ? m_locale.shortTimeFormat : m_locale.longTimeFormat, nesting);
            break;
        case 'C':
            appendNested(m_locale.shortDateFormat, nesting);
            // At midnight only the date is printed. Milliseconds don't count here, so 00:00:00.500
            // also prints without a time.
            if (m_time.hour != 0 || m_time.minute != 0 || m_time.second != 0) {
                m_result += ' ';
                appendNested(m_locale.longTimeFormat, nesting);
            }
            break;
        case 'A':
            count = appendAmPm(format.substr(i));
            if (count == 0) {
                m_result += starter;
                // Only one letter is consumed, not the whole run, so in "aam/pm" the second a
                // still gets its chance to start a marker.
                count = 1;
            }
            break;
        case '/':
            m_result += m_locale.dateSeparator;
            break;
        case ':':
            m_result += m_locale.timeSeparator;
            break;
        case '\'':
        case '"': {
            // Quoted text is copied without its quotes, and only the same quote character closes
            // it. Without a closing quote it runs to the end of the format. For 'at' at i = 0, end
            // is 3 and count is 4, which steps over both quotes.
            const std::size_t close = format.find(starter, i + 1);
            const std::size_t end = close == std::string_view::npos ? format.size() : close;
            m_result += format.substr(i + 1, end - i - 1);
            count = end - i + (close == std::string_view::npos ? 0 : 1);
            break;
        }
        default:
            m_result.append(format.substr(i, count));
            break;
        }
        // Separators and quoted text must not reset this, or the m in "hh:mm" would turn into the
        // month.
        if (isLetter(starter))
            lastLetter = token;
        i += count;
    }
}

} // namespace bexa

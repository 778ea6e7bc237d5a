/*
 * Reads dates and times from a text with one cursor that moves forward through it. scanDate() and
 * scanTime() are built from small steps that skip blanks, then consume a number, a character or a
 * word if it is there. Bad input gives an empty optional, but the cursor isn't moved back, so a
 * failed scan can't be retried on the same scanner. Both scans may stop before the end of the
 * text, so callers that want the whole text used must ask atEnd() afterwards. The text and the
 * locale are only referred to and must outlive the scanner.
 */
#include "platform/core/DateTimeScanner.h"

#include "platform/core/Clock.h"

#include <algorithm>

namespace bexa {

namespace {

char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

int currentYear()
{
    return DateTime::decodeDate(Clock::today()).year;
}

} // namespace

DateTimeScanner::DateTimeScanner(std::string_view text, const LocaleInfo& locale)
    : m_text(text)
    , m_locale(locale)
{
}

// The first y, m or d outside quotes decides, so "dd.mm.yyyy" gives day, month, year. A format
// with none of them counts as month first.
DateTimeScanner::DateOrder DateTimeScanner::dateOrder() const
{
    bool quoted = false;
    for (const char c : m_locale.shortDateFormat) {
        if (c == '\'' || c == '"')
            quoted = !quoted;
        if (quoted)
            continue;
        switch (upper(c)) {
        case 'Y': return DateOrder::YearMonthDay;
        case 'M': return DateOrder::MonthDayYear;
        case 'D': return DateOrder::DayMonthYear;
        default: break;
        }
    }
    return DateOrder::MonthDayYear;
}

// Only years written with one or two digits are expanded; "0024" stays the year 24. With this year
// 2024 and a window of 50, centuryBase is 1974: 74 becomes 1974, while 73 first becomes 1973, lies
// before the base and moves to 2073. A window of zero or less picks the current century.
int DateTimeScanner::expandYear(int year, int length) const
{
    if (year > 99 || length > 2)
        return year;
    const int thisYear = currentYear();
    const int window = m_locale.twoDigitYearCenturyWindow;
    if (window <= 0)
        return thisYear / 100 * 100 + year;
    const int centuryBase = thisYear - window;
    year += centuryBase / 100 * 100;
    return year < centuryBase ? year + 100 : year;
}

std::optional<DateTimeValue> DateTimeScanner::scanDate()
{
    const auto first = scanNumber();
    if (!first || !scanChar(m_locale.dateSeparator))
        return std::nullopt;
    const auto second = scanNumber();
    if (!second)
        return std::nullopt;
    const DateOrder order = dateOrder();
    int year = 0;
    int month = 0;
    int day = 0;
    // A second separator commits to a third number, so "5/6/" is refused, while "5/6" takes the
    // current year.
    if (scanChar(m_locale.dateSeparator)) {
        const auto third = scanNumber();
        if (!third)
            return std::nullopt;
        if (order == DateOrder::YearMonthDay) {
            year = expandYear(first->value, first->length);
            month = second->value;
            day = third->value;
        } else {
            year = expandYear(third->value, third->length);
            month = order == DateOrder::MonthDayYear ? first->value : second->value;
            day = order == DateOrder::MonthDayYear ? second->value : first->value;
        }
    } else {
        year = currentYear();
        // Without a year, the year-first order also reads month and then day.
        month = order == DateOrder::DayMonthYear ? second->value : first->value;
        day = order == DateOrder::DayMonthYear ? first->value : second->value;
    }
    scanBlanks();
    // Checked first because encodeDate() throws on an impossible date, and bad input should give
    // an empty result here.
    if (!DateTime::isValidDate(year, month, day))
        return std::nullopt;
    return DateTime::encodeDate(year, month, day);
}

std::optional<DateTimeValue> DateTimeScanner::scanTime()
{
    // Returns the hours to add, 0 for AM and 12 for PM, or -1 when there is no marker. The
    // locale's own strings are tried before the plain AM and PM.
    const auto scanAmPm = [this]() -> int {
        if (scanString(m_locale.timeAMString) || scanString("AM"))
            return 0;
        if (scanString(m_locale.timePMString) || scanString("PM"))
            return 12;
        return -1;
    };
    int baseHour = scanAmPm();
    const auto hour = scanNumber();
    if (!hour)
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    const char separators[3] = {m_locale.timeSeparator, m_locale.timeSeparator, m_locale.decimalSeparator};
    // The first missing separator ends the time, leaving the remaining parts zero, but a separator
    // without a number after it is an error.
    for (int i = 0; i < 3; ++i) {
        if (!scanChar(separators[i]))
            break;
        const auto part = scanNumber();
        if (!part)
            return std::nullopt;
        parts[i] = part->value;
    }
    if (baseHour < 0)
        baseHour = scanAmPm();
    int hours = hour->value;
    if (baseHour >= 0) {
        if (hours == 0 || hours > 12)
            return std::nullopt;
        // The modulo makes 12 AM hour 0 and 12 PM hour 12; 1 PM becomes 13.
        hours = hours % 12 + baseHour;
    }
    scanBlanks();
    if (hours > 23 || parts[0] > 59 || parts[1] > 59 || parts[2] > 999)
        return std::nullopt;
    return DateTime::encodeTime(hours, parts[0], parts[1], parts[2]);
}

void DateTimeScanner::scanBlanks()
{
    while (m_position < m_text.size() && m_text[m_position] == ' ')
        ++m_position;
}

// "12345" yields 1234 and leaves the 5 unread. length counts leading zeros too, which is how
// expandYear() tells "24" from "0024".
std::optional<DateTimeScanner::Number> DateTimeScanner::scanNumber()
{
    scanBlanks();
    Number number;
    std::size_t i = m_position;
    // At most four digits count, as the original read them (leading zeros aside).
    while (i < m_text.size() && m_text[i] >= '0' && m_text[i] <= '9' && number.value < 1000) {
        number.value = number.value * 10 + (m_text[i] - '0');
        ++i;
    }
    if (i == m_position)
        return std::nullopt;
    number.length = static_cast<int>(i - m_position);
    m_position = i;
    return number;
}

bool DateTimeScanner::scanChar(char c)
{
    scanBlanks();
    if (m_position < m_text.size() && m_text[m_position] == c) {
        ++m_position;
        return true;
    }
    return false;
}

bool DateTimeScanner::scanString(std::string_view symbol)
{
    scanBlanks();
    const std::string_view rest = m_text.substr(m_position);
    // An empty symbol must not match: it would fit anywhere and make every time look marked.
    if (symbol.empty() || rest.size() < symbol.size()
        || !std::equal(symbol.begin(), symbol.end(), rest.begin(),
                       [](char a, char b) { return upper(a) == upper(b); }))
        return false;
    m_position += symbol.size();
    return true;
}

} // namespace bexa

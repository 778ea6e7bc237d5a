/*
 * Converts between calendar dates, times and a floating-point value whose whole part counts days
 * from 1899-12-30 and whose fraction is the time of day. Dates pass through a day count from 1970
 * that epochDays shifts to that origin. Encoding validates its parts and decoding goes through
 * dayNumber(), so both throw std::invalid_argument outside the years 1 to 9999. Below zero the
 * fraction still counts forward in the day, which is why its sign is dropped when read.
 */
#include "platform/core/DateTime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace bexa::DateTime {

namespace {

constexpr long long millisecondsPerDay = 24LL * 60 * 60 * 1000;

// Days from 1970-01-01 in the proleptic Gregorian calendar (H. Hinnant's civil algorithm).
long long daysFromCivil(long long year, int month, int day)
{
    // Years are counted from March, so a leap day falls at the end of its year and shifts no later
    // month.
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    // The 153/5 term sums the lengths of the months since March: 0 for March, (153 + 2) / 5 = 31
    // for April.
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

CalendarDate civilFromDays(long long days)
{
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    // The divisions take out the leap days before dividing by 365. Without the last one, day
    // 146096, the final day of the 400-year era, would come out as year 400 instead of 399.
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), month, day};
}

// These are initialised in order of declaration, and the next two subtract epochDays, so it has to
// stay first.
const long long epochDays = daysFromCivil(1899, 12, 30);
const long long firstDay = daysFromCivil(1, 1, 1) - epochDays;
const long long lastDay = daysFromCivil(9999, 12, 31) - epochDays;

// The day number of a value: its whole part, truncated toward zero.
long long dayNumber(DateTimeValue value)
{
    if (!isInCalendar(value))
        throw std::invalid_argument("date-time value out of range");
    return static_cast<long long>(std::trunc(value));
}

} // namespace

bool isInCalendar(DateTimeValue value)
{
    // Truncating first admits any time on the last day; NaN fails both comparisons and is refused.
    const double day = std::trunc(value);
    return day >= static_cast<double>(firstDay) && day <= static_cast<double>(lastDay);
}

bool isLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A length of 0 makes isValidDate() refuse any day of a month that does not exist.
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

bool isValidDate(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && day >= 1 && day <= daysInMonth(year, month);
}

DateTimeValue encodeDate(int year, int month, int day)
{
    if (!isValidDate(year, month, day))
        throw std::invalid_argument("invalid date");
    return static_cast<DateTimeValue>(daysFromCivil(year, month, day) - epochDays);
}

DateTimeValue encodeTime(int hour, int minute, int second, int millisecond)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59
        || millisecond < 0 || millisecond > 999)
        throw std::invalid_argument("invalid time");
    const long long ms = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
    // The cast makes this a floating-point division: noon is 43,200,000 of 86,400,000 ms, or 0.5.
    return static_cast<DateTimeValue>(ms) / millisecondsPerDay;
}

DateTimeValue combine(DateTimeValue date, DateTimeValue time)
{
    const double day = std::trunc(date);
    const double fraction = std::fabs(time - std::trunc(time));
    // On a negative day the time is subtracted, so truncation still finds the day: day -2 at 06:00
    // is -2.25, where adding would give -1.75 and read as day -1.
    return day >= 0 ? day + fraction : day - fraction;
}

CalendarDate decodeDate(DateTimeValue value)
{
    return civilFromDays(dayNumber(value) + epochDays);
}

TimeOfDay decodeTime(DateTimeValue value)
{
    dayNumber(value); // refuses values outside the calendar
    const double fraction = std::fabs(value - std::trunc(value));
    // A time a hair before midnight stays on its day rather than reading 24:00.
    const long long ms = std::min(static_cast<long long>(std::nearbyint(fraction * millisecondsPerDay)),
                                  millisecondsPerDay - 1);
    return {static_cast<int>(ms / 3'600'000), static_cast<int>(ms / 60'000 % 60),
            static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000)};
}

// Sunday is 1 and Saturday 7: day 0 gives 693594 % 7 = 6, plus 1. The offset keeps the sum
// positive, as % would otherwise return negative remainders.
int dayOfWeek(DateTimeValue value)
{
    // 1899-12-30 was a Saturday; every valid day number is above -693594.
    return static_cast<int>((dayNumber(value) + 693594) % 7) + 1;
}

DateTimeValue incMonth(DateTimeValue value, int months)
{
    const CalendarDate date = decodeDate(value);
    const long long monthIndex = date.year * 12LL + (date.month - 1) + months;
    // Rounds down for negative indexes too: -1 gives year -1 and month 12, so the range check
    // below sees a proper year.
    const long long year = (monthIndex >= 0 ? monthIndex : monthIndex - 11) / 12;
    const int month = static_cast<int>(monthIndex - year * 12) + 1;
    if (year < 1 || year > 9999)
        throw std::invalid_argument("date out of range");
    // A day the new month lacks becomes its last day: 31 January plus one month is 28 or 29
    // February.
    const int day = std::min(date.day, daysInMonth(static_cast<int>(year), month));
    return combine(encodeDate(static_cast<int>(year), month, day), value);
}

} // namespace bexa::DateTime

#pragma once

namespace bexa {

// Date-times as the original class library keeps them: days since 1899-12-30 with the
// time of day as the fraction.
using DateTimeValue = double;

struct CalendarDate {
    int year = 1899;
    int month = 12;
    int day = 30;
    friend bool operator==(const CalendarDate&, const CalendarDate&) = default;
};

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

namespace DateTime {

bool isLeapYear(int year);
int daysInMonth(int year, int month);
bool isValidDate(int year, int month, int day);
// Throws std::invalid_argument for an impossible date or time.
DateTimeValue encodeDate(int year, int month, int day);
DateTimeValue encodeTime(int hour, int minute, int second, int millisecond = 0);
// A date plus a time of day; before 1899-12-30 the time is subtracted, so that the whole
// part stays the day and the fraction's absolute value the time.
DateTimeValue combine(DateTimeValue date, DateTimeValue time);
// The value is a day of the years 1 to 9999 (not NaN, not beyond the calendar).
bool isInCalendar(DateTimeValue value);
// Days before 1899-12-30 count backwards with a positive time fraction, as in the original.
// Throw std::invalid_argument for a value outside the years 1 to 9999 (or not a number).
CalendarDate decodeDate(DateTimeValue value);
TimeOfDay decodeTime(DateTimeValue value);
// 1 = Sunday .. 7 = Saturday.
int dayOfWeek(DateTimeValue value);
// The same day n months later (clamped to the month's last day), time kept.
DateTimeValue incMonth(DateTimeValue value, int months);

} // namespace DateTime
} // namespace bexa

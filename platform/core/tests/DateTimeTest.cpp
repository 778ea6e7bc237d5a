/*
 * Converts between serial day numbers and calendar values and checks the results, then checks the
 * clock that hands out such serials. A serial is a double whose whole part counts days from
 * 1899-12-30 and whose fraction is the time of day. The calendar functions are tested with plain
 * values, while the clock tests change a process-wide fixed time and the TZ variable, so their
 * fixture resets both after each test.
 */
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

namespace bexa {
namespace {

using namespace DateTime;

TEST(DateTimeTest, EncodesAndDecodesCalendarDates)
{
    struct Case {
        int year, month, day;
        double serial;
    };
    // Serials grow by one a day through zero into the negatives. 1900-01-01 is 2, so 1900-02-28 is
    // 60 and 1900-03-01 is 61, which leaves no number for a 29 February.
    const Case cases[] = {
        {1899, 12, 30, 0},     {1899, 12, 31, 1},      {1900, 1, 1, 2},       {1899, 12, 29, -1},
        {1900, 3, 1, 61},      {1998, 12, 5, 36134},   {2000, 2, 29, 36585},  {2025, 6, 15, 45823},
        {1, 1, 1, -693593},    {9999, 12, 31, 2958465}, {1600, 2, 29, -109512},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encodeDate(c.year, c.month, c.day), c.serial) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(decodeDate(c.serial), (CalendarDate{c.year, c.month, c.day})) << c.serial;
    }
}

TEST(DateTimeTest, RefusesImpossibleDatesAndTimes)
{
    // 1900 divides by 100 but not by 400, so it has no leap day.
    EXPECT_THROW(encodeDate(1900, 2, 29), std::invalid_argument);
    EXPECT_THROW(encodeDate(2023, 2, 29), std::invalid_argument);
    EXPECT_THROW(encodeDate(1998, 13, 1), std::invalid_argument);
    EXPECT_THROW(encodeDate(1998, 4, 31), std::invalid_argument);
    EXPECT_THROW(encodeDate(0, 1, 1), std::invalid_argument);
    EXPECT_THROW(encodeDate(10000, 1, 1), std::invalid_argument);
    EXPECT_THROW(encodeTime(24, 0, 0), std::invalid_argument);
    EXPECT_THROW(encodeTime(12, 60, 0), std::invalid_argument);
    EXPECT_THROW(encodeTime(12, 0, 60), std::invalid_argument);
    EXPECT_THROW(encodeTime(12, 0, 0, 1000), std::invalid_argument);
}

TEST(DateTimeTest, LeapYearsAndMonthLengths)
{
    EXPECT_TRUE(isLeapYear(2000));
    EXPECT_TRUE(isLeapYear(1996));
    EXPECT_FALSE(isLeapYear(1900));
    EXPECT_FALSE(isLeapYear(1999));
    EXPECT_EQ(daysInMonth(2000, 2), 29);
    EXPECT_EQ(daysInMonth(1900, 2), 28);
    EXPECT_EQ(daysInMonth(1998, 12), 31);
    EXPECT_EQ(daysInMonth(1998, 11), 30);
    // A month outside 1 to 12 yields zero days instead of an exception.
    EXPECT_EQ(daysInMonth(1998, 0), 0);
    EXPECT_TRUE(isValidDate(2024, 2, 29));
    EXPECT_FALSE(isValidDate(2024, 2, 30));
}

TEST(DateTimeTest, TimeIsTheFractionsAbsoluteValue)
{
    // Before 1899-12-30 the whole part is still the day and the time counts forward.
    EXPECT_EQ(decodeDate(-1.25), (CalendarDate{1899, 12, 29}));
    // The serial is cut toward zero, giving day -1, and the remaining -0.25 counts as 0.25 of a
    // day, which is 6:00.
    EXPECT_EQ(decodeTime(-1.25), (TimeOfDay{6, 0, 0, 0}));
    // The whole part of -0.5 is 0, so it names the same day and time as 0.5.
    EXPECT_EQ(decodeDate(-0.5), (CalendarDate{1899, 12, 30}));
    EXPECT_EQ(decodeTime(-0.5), (TimeOfDay{12, 0, 0, 0}));
    EXPECT_EQ(decodeTime(36134.75), (TimeOfDay{18, 0, 0, 0}));
    // For a negative day the time is subtracted: -1 and 0.25 give -1.25, where adding would give
    // -0.75 and the wrong day.
    EXPECT_EQ(combine(-1, 0.25), -1.25);
    EXPECT_EQ(combine(36134, 0.75), 36134.75);
    // A time already in the first argument is dropped, not added to.
    EXPECT_EQ(combine(36134.9, encodeTime(6, 0, 0)), 36134.25);
    const double time = encodeTime(23, 59, 58, 123);
    EXPECT_EQ(decodeTime(combine(-700, time)), (TimeOfDay{23, 59, 58, 123}));
    EXPECT_EQ(decodeTime(combine(700, time)), (TimeOfDay{23, 59, 58, 123}));
}

TEST(DateTimeTest, TimeJustBeforeMidnightStaysOnItsDay)
{
    // 1e-10 of a day is about 9 microseconds. Rounding to the nearest millisecond would give
    // 24:00, so the time is cut to 23:59:59.999.
    const double value = 36134 + (1 - 1e-10);
    EXPECT_EQ(decodeDate(value), (CalendarDate{1998, 12, 5}));
    EXPECT_EQ(decodeTime(value), (TimeOfDay{23, 59, 59, 999}));
}

TEST(DateTimeTest, ValuesOutsideTheCalendarAreRefused)
{
    // The first two values lie one day outside 0001-01-01 and 9999-12-31.
    for (const double value : {-693594.0, 2958466.0, 1e300, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(decodeDate(value), std::invalid_argument) << value;
        EXPECT_THROW(decodeTime(value), std::invalid_argument) << value;
        EXPECT_THROW(dayOfWeek(value), std::invalid_argument) << value;
        EXPECT_FALSE(isInCalendar(value)) << value;
    }
    // The first and last days of the calendar, with their times.
    for (const double value : {-693593.75, 2958465.99, 0.0, -0.5})
        EXPECT_TRUE(isInCalendar(value)) << value;
}

TEST(DateTimeTest, DayOfWeekStartsOnSunday)
{
    EXPECT_EQ(dayOfWeek(0), 7);                       // 1899-12-30, a Saturday
    // Cutting -1.9 toward zero gives -1, a Friday; rounding down would give the Thursday before.
    EXPECT_EQ(dayOfWeek(-1.9), 6);                    // 1899-12-29, a Friday
    EXPECT_EQ(dayOfWeek(encodeDate(1998, 12, 6)), 1); // Sunday
    EXPECT_EQ(dayOfWeek(encodeDate(2024, 1, 1) + 0.99), 2);
    EXPECT_EQ(dayOfWeek(encodeDate(1, 1, 1)), 2);
}

TEST(DateTimeTest, IncMonthClampsToTheMonthsLastDayAndKeepsTheTime)
{
    struct Case {
        CalendarDate from;
        int months;
        CalendarDate to;
    };
    // Thirteen months back from 1998-03-31 is February 1997, so day 31 becomes 28. The last two
    // cases cross serial zero, where the time has to change from subtracted to added or back.
    const Case cases[] = {
        {{1998, 1, 31}, 1, {1998, 2, 28}},  {{2000, 1, 31}, 1, {2000, 2, 29}},
        {{1998, 12, 15}, 1, {1999, 1, 15}}, {{1998, 1, 15}, -1, {1997, 12, 15}},
        {{1998, 3, 31}, -13, {1997, 2, 28}}, {{1998, 5, 10}, 24, {2000, 5, 10}},
        {{1899, 12, 10}, 1, {1900, 1, 10}},  {{1900, 1, 10}, -1, {1899, 12, 10}},
    };
    const double time = encodeTime(18, 30, 0);
    for (const Case& c : cases) {
        const double from = combine(encodeDate(c.from.year, c.from.month, c.from.day), time);
        const double to = incMonth(from, c.months);
        EXPECT_EQ(decodeDate(to), c.to) << c.from.year << "-" << c.from.month << " + " << c.months;
        EXPECT_EQ(decodeTime(to), (TimeOfDay{18, 30, 0, 0}));
    }
    EXPECT_THROW(incMonth(encodeDate(9999, 12, 1), 1), std::invalid_argument);
}

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Without this the fixed time would leak into later tests of the process.
        Clock::setForTesting(std::nullopt);
        setenv("TZ", "UTC", 1);
    }
};

TEST_F(ClockTest, FixedTimeForTests)
{
    const double fixed = encodeDate(1998, 12, 15) + encodeTime(23, 58, 0);
    Clock::setForTesting(fixed);
    EXPECT_EQ(Clock::now(), fixed);
    EXPECT_EQ(Clock::today(), encodeDate(1998, 12, 15));
    Clock::setForTesting(std::nullopt);
    EXPECT_GT(Clock::now(), encodeDate(2024, 1, 1));
}

TEST_F(ClockTest, SystemClockFollowsTheTimeZone)
{
    setenv("TZ", "UTC", 1);
    const double utc = Clock::now();
    // EST5 is five hours behind UTC with no summer time. The change has to reach the next reading
    // of the clock without any other call.
    setenv("TZ", "EST5", 1);
    const double eastern = Clock::now();
    const double oneMinute = 1.0 / 24 / 60;
    EXPECT_NEAR(utc - eastern, 5.0 / 24, oneMinute);
    EXPECT_EQ(Clock::today(), std::trunc(Clock::now()));
}

} // namespace
} // namespace bexa

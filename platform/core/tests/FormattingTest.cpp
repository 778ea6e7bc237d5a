/*
 * Checks the conversions between numbers, dates and their texts in both directions, mostly through
 * tables of input and expected text. Calls without a locale argument use the process-wide current
 * locale, and dates with a missing or two-digit year depend on the clock, so the fixture pins both
 * before each test. Tests of other conventions change a copy of the US locale and pass it along,
 * which leaves the shared one alone.
 */
#include "platform/core/Clock.h"
#include "platform/core/Formatting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace bexa {
namespace {

using namespace Format;

// US conventions and a clock fixed on 2025-06-15 12:00.
class FormattingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocaleInfo::setCurrent(LocaleInfo::us());
        // The year 2025 is what completes "12/15" and places two-digit years; with the real clock
        // those expectations would change from year to year.
        Clock::setForTesting(DateTime::encodeDate(2025, 6, 15) + 0.5);
    }
    void TearDown() override
    {
        Clock::setForTesting(std::nullopt);
        LocaleInfo::setCurrent(LocaleInfo::us());
    }

    // Goes through combine, so that dates before 1899-12-30 get their time with the right sign.
    static double at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
    {
        return DateTime::combine(DateTime::encodeDate(year, month, day),
                                 DateTime::encodeTime(hour, minute, second, ms));
    }
};

// 19.99 as a 6-byte real holds it: 40 significant bits.
const long double sixByte1999 = std::ldexp(686851169976.0L, -35);

TEST_F(FormattingTest, GeneralFormatWith15Digits)
{
    struct Case {
        long double value;
        const char* text;
    };
    // The value is rounded to 15 significant digits and trailing zeros are dropped. Plain notation
    // holds up to 15 integer digits, so 999999999999999 stays as it is and 1e15 turns into 1E15.
    // On the small side 0.0001 is still plain and 0.00001 becomes 1E-5. Negative zero prints
    // without its sign.
    const Case cases[] = {
        {12.5L, "12.5"},
        {0, "0"},
        {-0.0L, "0"},
        {sixByte1999, "19.9899999999907"},
        {19.99, "19.99"},
        {0.1, "0.1"},
        {-2.25L, "-2.25"},
        {100, "100"},
        {1234567.0L, "1234567"},
        {1e15L, "1E15"},
        {999999999999999.0L, "999999999999999"},
        {1.5e20L, "1.5E20"},
        {123456789012345678.0L, "1.23456789012346E17"},
        {0.0001L, "0.0001"},
        {0.00001L, "1E-5"},
        {-0.000123L, "-0.000123"},
        {1.0L / 3, "0.333333333333333"},
        {2.0L / 3, "0.666666666666667"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(floatToStr(c.value), c.text) << static_cast<double>(c.value);
}

TEST_F(FormattingTest, FixedNumberAndCurrencyCountSignificantDigits)
{
    struct Case {
        long double value;
        FloatFormat format;
        // Significant digits kept from the value: 1234.56 with 5 becomes 1234.6 and is then padded
        // to 1,234.60.
        int precision;
        // Decimals for Currency, Fixed and Number. For Exponent it is the least number of exponent
        // digits: 2 gives E+03, 0 gives E-4.
        int digits;
        const char* text;
    };
    // Halves round away from zero, so 0.125 gives 0.13 and -0.125 gives -0.13. A carry may add a
    // digit and a separator, as 999.5 becoming 1,000 shows. A negative value that rounds to zero
    // loses its sign and its parentheses: -0.004 prints as $0.00. The exponent fallback for too
    // many integer digits also drops the currency sign and the separators.
    const Case cases[] = {
        {1234.56L, FloatFormat::Currency, 8, 2, "$1,234.56"},
        // Digits past the precision print as zeros; more integer digits than it holds give
        // the general format's exponent form.
        {1234.56L, FloatFormat::Currency, 5, 2, "$1,234.60"},
        {123456.78L, FloatFormat::Currency, 5, 2, "1.2346E5"},
        {-123456.78L, FloatFormat::Currency, 5, 2, "-1.2346E5"},
        {12345678.9L, FloatFormat::Currency, 9, 2, "$12,345,678.90"},
        {-25, FloatFormat::Currency, 8, 2, "($25.00)"},
        {12.5L, FloatFormat::Currency, 8, 2, "$12.50"},
        {0, FloatFormat::Currency, 8, 2, "$0.00"},
        {-0.004L, FloatFormat::Currency, 8, 2, "$0.00"},
        {0.00765L, FloatFormat::Currency, 15, 2, "$0.01"},
        {0.00765L, FloatFormat::Currency, 15, 3, "$0.008"},
        {0.00765L, FloatFormat::Currency, 15, 4, "$0.0077"},
        {0.00765L, FloatFormat::Currency, 15, 5, "$0.00765"},
        {7.5L, FloatFormat::Fixed, 3, 0, "8"},
        {7, FloatFormat::Fixed, 4, 2, "7.00"},
        {0.125L, FloatFormat::Fixed, 15, 2, "0.13"},
        {-0.125L, FloatFormat::Fixed, 15, 2, "-0.13"},
        {2.675L, FloatFormat::Fixed, 15, 2, "2.68"},
        {99.995L, FloatFormat::Fixed, 15, 2, "100.00"},
        {0.006L, FloatFormat::Fixed, 15, 2, "0.01"},
        {0.004L, FloatFormat::Fixed, 15, 2, "0.00"},
        {1234567.5L, FloatFormat::Fixed, 6, 4, "1.23457E6"},
        {123456.5L, FloatFormat::Fixed, 6, 4, "123457.0000"},
        {1234567.891L, FloatFormat::Number, 15, 2, "1,234,567.89"},
        {-1234.5L, FloatFormat::Number, 15, 0, "-1,235"},
        {999.5L, FloatFormat::Number, 15, 0, "1,000"},
        {1234.5L, FloatFormat::Exponent, 4, 2, "1.235E+03"},
        {0.000123L, FloatFormat::Exponent, 3, 0, "1.23E-4"},
        {0, FloatFormat::Exponent, 5, 2, "0.0000E+00"},
        {-5, FloatFormat::Exponent, 1, 1, "-5E+0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(floatToStrF(c.value, c.format, c.precision, c.digits), c.text)
            << static_cast<double>(c.value) << " format " << static_cast<int>(c.format) << " precision "
            << c.precision << " digits " << c.digits;
}

TEST_F(FormattingTest, NotFiniteValues)
{
    EXPECT_EQ(floatToStr(std::numeric_limits<long double>::infinity()), "INF");
    // Values that are not finite skip the layout, so there is no currency sign and no parentheses.
    EXPECT_EQ(floatToStrF(-std::numeric_limits<long double>::infinity(), FloatFormat::Currency, 8, 2), "-INF");
    EXPECT_EQ(floatToStr(std::numeric_limits<long double>::quiet_NaN()), "NAN");
}

TEST_F(FormattingTest, EveryCurrencyForm)
{
    LocaleInfo locale = LocaleInfo::us();
    locale.currencyString = "DM";
    // The index is the form number, so the order of both tables matters.
    const char* const positive[] = {"DM1,234.50", "1,234.50DM", "DM 1,234.50", "1,234.50 DM"};
    for (int form = 0; form < 4; ++form) {
        locale.currencyFormat = form;
        EXPECT_EQ(floatToStrF(1234.5L, FloatFormat::Currency, 15, 2, locale), positive[form]) << form;
    }
    const char* const negative[] = {
        "(DM1,234.50)", "-DM1,234.50", "DM-1,234.50", "DM1,234.50-", "(1,234.50DM)",  "-1,234.50DM",
        "1,234.50-DM",  "1,234.50DM-", "-1,234.50 DM", "-DM 1,234.50", "1,234.50 DM-", "DM 1,234.50-",
        "DM -1,234.50", "1,234.50- DM", "(DM 1,234.50)", "(1,234.50 DM)",
    };
    for (int form = 0; form < 16; ++form) {
        // currencyFormat still has the value 3 from the loop above. The expected texts show that
        // the negative form alone places the sign, the symbol and the blank.
        locale.negCurrFormat = form;
        EXPECT_EQ(floatToStrF(-1234.5L, FloatFormat::Currency, 15, 2, locale), negative[form]) << form;
    }
}

TEST_F(FormattingTest, SeparatorsComeFromTheLocale)
{
    LocaleInfo locale = LocaleInfo::us();
    locale.decimalSeparator = ',';
    locale.thousandSeparator = '.';
    EXPECT_EQ(floatToStrF(1234.5L, FloatFormat::Number, 15, 2, locale), "1.234,50");
    EXPECT_EQ(floatToStrF(1234.5L, FloatFormat::Fixed, 15, 2, locale), "1234,50");
    EXPECT_EQ(floatToStr(12.5L, locale), "12,5");
    EXPECT_EQ(strToFloat("1,5", locale), 1.5L);
    // With a comma as decimal separator the point is only the thousand separator, which is not
    // accepted in input.
    EXPECT_FALSE(tryStrToFloat("1.5", locale));
    // A zero character as separator turns grouping off.
    locale.thousandSeparator = '\0';
    EXPECT_EQ(floatToStrF(1234567.0L, FloatFormat::Number, 15, 0, locale), "1234567");
}

TEST_F(FormattingTest, StrToFloatAcceptsWhatTheOriginalAccepted)
{
    struct Case {
        const char* text;
        long double value;
    };
    // Blanks around the number are skipped, and digits may be missing on one side of the separator
    // but not on both.
    const Case cases[] = {
        {"1.5", 1.5L},        {"  -2.25  ", -2.25L}, {"+3", 3},          {".5", 0.5L},
        {"5.", 5},            {"1e3", 1000},         {"1.5E-2", 0.015L}, {"007", 7},
        {"19.99", 19.99L},    {"-0", 0},             {"2E+2", 200},      {"0.1", 0.1L},
    };
    for (const Case& c : cases) {
        const auto value = tryStrToFloat(c.text);
        ASSERT_TRUE(value) << c.text;
        // The comparison is exact, so where long double is wider than double the text must not be
        // parsed through a double: 19.99 would then differ from 19.99L.
        EXPECT_EQ(*value, c.value) << c.text;
    }
    // A tab is not skipped as a blank is, an exponent needs digits, and a value too large is
    // refused instead of becoming infinite. INF and NAN can be printed but not read back.
    for (const char* bad : {"", " ", "abc", "1,000", "0x10", "$5", "1.2.3", "1e", "1e+", "--1", "1 2", "e5", ".",
                            "-", "1.5%", "\t1", "1e99999", "inf", "nan"}) {
        EXPECT_FALSE(tryStrToFloat(bad)) << '"' << bad << '"';
        EXPECT_THROW(strToFloat(bad), ConvertError) << '"' << bad << '"';
    }
}

TEST_F(FormattingTest, Integers)
{
    EXPECT_EQ(intToStr(0), "0");
    EXPECT_EQ(intToStr(-1001), "-1001");
    // The smallest value has no positive counterpart in long long, so negating it first would
    // overflow.
    EXPECT_EQ(intToStr(std::numeric_limits<long long>::min()), "-9223372036854775808");
    struct Case {
        const char* text;
        long long value;
    };
    // Hexadecimal takes a $ or 0x prefix, with the sign in front of it: -$10 is -16.
    const Case cases[] = {
        {"123", 123},   {"  -45", -45}, {"+7", 7},      {"$FF", 255},   {"0x1a", 26},
        {"-$10", -16},  {"000", 0},     {"9223372036854775807", std::numeric_limits<long long>::max()},
        {"-9223372036854775808", std::numeric_limits<long long>::min()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strToInt(c.text), c.value) << c.text;
    // Blanks are skipped before the number only, so "12 " fails although "  -45" is read.
    // 9223372036854775808 is one more than the largest value.
    for (const char* bad : {"", "-", "12a", "1.0", "12 ", "0x", "$", "9223372036854775808", "1e3", "--1"}) {
        EXPECT_THROW(strToInt(bad), ConvertError) << '"' << bad << '"';
        EXPECT_EQ(strToIntDef(bad, 101), 101) << '"' << bad << '"';
    }
}

TEST_F(FormattingTest, FormatDateTimeLetters)
{
    const double value = at(1998, 12, 5, 14, 7, 9, 45); // a Saturday afternoon
    struct Case {
        const char* format;
        const char* text;
    };
    // The meaning of mm depends on what precedes it: right after an hour it is minutes, so hh:mm
    // gives 14:07, but in "hh:nn mm" the minutes are already given and mm is month 12. A clock
    // marker later in the format turns the hour before it to the 12-hour clock, so 14 becomes 2. A
    // lone "am" is no marker: the a is copied and the m is the month. An empty format works like
    // "c".
    const Case cases[] = {
        {"mmmm dd, yyyy", "December 05, 1998"},
        {"mmm dd, yyyy", "Dec 05, 1998"},
        {"mmm d, yyyy", "Dec 5, 1998"},
        {"mmmm d, yyyy", "December 5, 1998"},
        {"dd mmm yyyy", "05 Dec 1998"},
        {"mm/dd/yyyy", "12/05/1998"},
        {"dd.mm.yyyy", "05.12.1998"},
        {"mm/dd/yy", "12/05/98"},
        {"mm-dd-yy", "12-05-98"},
        {"mm-yyyy", "12-1998"},
        {"mmddyyyy-hhnnss", "12051998-140709"},
        {"yyyymmdd-hhnn-", "19981205-1407-"},
        {"m/d/y", "12/5/98"},
        {"yyy", "1998"},
        {"hh:mm", "14:07"},
        {"h mm", "14 07"},
        {"hh:nn mm", "14:07 12"},
        {"h:mm am/pm", "2:07 pm"},
        {"h:mm AM/PM", "2:07 PM"},
        {"h a/p", "2 p"},
        {"hh:nn:ss ampm", "02:07:09 PM"},
        {"h:nn:ss.zzz", "14:07:09.045"},
        {"z", "45"},
        {"ddd dddd", "Sat Saturday"},
        {"ddddd", "12/5/1998"},
        {"dddddd", "Saturday, December 05, 1998"},
        {"c", "12/5/1998 2:07:09 PM"},
        {"", "12/5/1998 2:07:09 PM"},
        {"t", "2:07 PM"},
        {"tt", "2:07:09 PM"},
        {"'Date:' yyyy", "Date: 1998"},
        {"\"mm\" mm", "mm 12"},
        {"'unclosed", "unclosed"},
        {"x# yyyy!", "x# 1998!"},
        {"am", "a12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatDateTime(c.format, value), c.text) << '"' << c.format << '"';
}

TEST_F(FormattingTest, TwelveHourClockAroundMidnightAndNoon)
{
    // Hour 0 and hour 12 both print as 12; only the marker tells them apart.
    EXPECT_EQ(formatDateTime("h:nn AM/PM", at(1998, 12, 5, 0, 30)), "12:30 AM");
    EXPECT_EQ(formatDateTime("h:nn AM/PM", at(1998, 12, 5, 12, 0)), "12:00 PM");
    EXPECT_EQ(formatDateTime("h:nn AM/PM", at(1998, 12, 5, 11, 59)), "11:59 AM");
    // The clock letter after the next hour does not apply to this one.
    EXPECT_EQ(formatDateTime("h h am/pm", at(1998, 12, 5, 13, 0)), "13 1 pm");
}

TEST_F(FormattingTest, LocaleSeparatorsAndNames)
{
    LocaleInfo locale = LocaleInfo::us();
    // The slash and colon in a format are placeholders for these separators, so yy/mm/dd prints as
    // 98-12-05.
    locale.dateSeparator = '-';
    locale.timeSeparator = '.';
    // The names are counted from zero, so index 11 is December.
    locale.longMonthNames[11] = "Dezember";
    EXPECT_EQ(formatDateTime("yy/mm/dd hh:nn mmmm", at(1998, 12, 5, 9, 5), locale), "98-12-05 09.05 Dezember");
}

TEST_F(FormattingTest, DateAndTimeTexts)
{
    EXPECT_EQ(dateToStr(at(1998, 12, 5, 14, 7)), "12/5/1998");
    EXPECT_EQ(timeToStr(at(1998, 12, 5, 14, 7, 9)), "2:07:09 PM");
    EXPECT_EQ(dateTimeToStr(at(1998, 12, 5, 14, 7, 9)), "12/5/1998 2:07:09 PM");
    // At midnight exactly the time is left out.
    EXPECT_EQ(dateTimeToStr(at(1998, 12, 5)), "12/5/1998");
    // The serial here is -1.25, so the time has to be read from the absolute fraction.
    EXPECT_EQ(dateTimeToStr(DateTime::combine(-1, DateTime::encodeTime(6, 0, 0))), "12/29/1899 6:00:00 AM");
    EXPECT_THROW(formatDateTime("yyyy", std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(formatDateTime("yyyy", 1e12), std::invalid_argument);
}

TEST_F(FormattingTest, StrToDateInTheShortDateOrder)
{
    struct Case {
        // Only the order of day, month and year is taken from it. The number of letters does not
        // bind the input: yyyy accepts 98 and yy would not stop a longer year.
        const char* shortDateFormat;
        const char* text;
        int year, month, day;
    };
    // Quoted text in the format must be skipped, or the y of 'year' would put the year first. A
    // year typed with four digits is taken literally, so 0098 is the year 98 and not 1998.
    const Case cases[] = {
        {"M/d/yyyy", "12/15/98", 1998, 12, 15},
        {"M/d/yyyy", "12/15/1998", 1998, 12, 15},
        {"M/d/yyyy", "1/2/03", 2003, 1, 2},
        {"M/d/yyyy", " 12 / 15 / 98 ", 1998, 12, 15},
        {"M/d/yyyy", "12/15", 2025, 12, 15},
        {"M/d/yyyy", "2/29/2024", 2024, 2, 29},
        {"M/d/yyyy", "12/15/0098", 98, 12, 15},
        {"M/d/yyyy", "12/15/00", 2000, 12, 15},
        // The window: 50 years either side of 2025.
        {"M/d/yyyy", "12/15/75", 1975, 12, 15},
        {"M/d/yyyy", "12/15/74", 2074, 12, 15},
        {"dd/MM/yyyy", "15/12/98", 1998, 12, 15},
        {"dd/MM/yyyy", "15/12", 2025, 12, 15},
        {"yyyy/MM/dd", "98/12/15", 1998, 12, 15},
        {"yyyy/MM/dd", "1998/12/15", 1998, 12, 15},
        {"'year' M/d/yy", "12/15/98", 1998, 12, 15},
    };
    for (const Case& c : cases) {
        LocaleInfo locale = LocaleInfo::us();
        locale.shortDateFormat = c.shortDateFormat;
        const auto date = tryStrToDate(c.text, locale);
        ASSERT_TRUE(date) << c.shortDateFormat << " " << c.text;
        EXPECT_EQ(DateTime::decodeDate(*date), (CalendarDate{c.year, c.month, c.day}))
            << c.shortDateFormat << " " << c.text;
        EXPECT_EQ(strToDate(c.text, locale), *date);
    }
}

TEST_F(FormattingTest, StrToDateRefusesWhatIsNoDate)
{
    // The separator has to be the locale's, the year must not be zero or have five digits, and a
    // time after the date is an error here, though tryStrToDateTime accepts it.
    for (const char* bad : {"", "12", "12/", "12/15/", "2/29/2023", "13/1/98", "0/1/98", "12/32/98", "12-15-98",
                            "12/15/98x", "12/15/98 10:00", "a12/15/98", "12/15/0000",
                            "12/15/98765", "December 5, 1998"}) {
        EXPECT_FALSE(tryStrToDate(bad)) << '"' << bad << '"';
        EXPECT_THROW(strToDate(bad), ConvertError) << '"' << bad << '"';
    }
}

TEST_F(FormattingTest, TwoDigitYearWindow)
{
    LocaleInfo locale = LocaleInfo::us();
    // A window of 0 keeps two-digit years in the clock's century, so 98 is 2098.
    locale.twoDigitYearCenturyWindow = 0;
    EXPECT_EQ(DateTime::decodeDate(strToDate("12/15/98", locale)).year, 2098);
    // The hundred years now start at 2025 - 10 = 2015: 15 is 2015, and 14 falls before it and
    // moves to 2114.
    locale.twoDigitYearCenturyWindow = 10;
    EXPECT_EQ(DateTime::decodeDate(strToDate("12/15/15", locale)).year, 2015);
    EXPECT_EQ(DateTime::decodeDate(strToDate("12/15/14", locale)).year, 2114);
}

TEST_F(FormattingTest, DateFollowedByAnOptionalTime)
{
    struct Case {
        const char* text;
        double value;
    };
    // The marker may stand before or after the time, and 12:05 am is five minutes past midnight.
    // Missing minutes and seconds count as zero.
    const Case cases[] = {
        {"12/15/98", at(1998, 12, 15)},
        {"12/15/98 23:58", at(1998, 12, 15, 23, 58)},
        {"12/15/98 00:00", at(1998, 12, 15)},
        {"12/15/98 11:58 PM", at(1998, 12, 15, 23, 58)},
        {"12/15/98 12:05 am", at(1998, 12, 15, 0, 5)},
        {"12/15/98 PM 11:58", at(1998, 12, 15, 23, 58)},
        {"12/15/98 10:30:15", at(1998, 12, 15, 10, 30, 15)},
        {"12/15/98 10:30:15.250", at(1998, 12, 15, 10, 30, 15, 250)},
        {"12/15/98 10", at(1998, 12, 15, 10)},
        {"  12/15/98   7:05  ", at(1998, 12, 15, 7, 5)},
        {"12/29/1899 06:00", -1.25},
    };
    for (const Case& c : cases) {
        const auto value = tryStrToDateTime(c.text);
        ASSERT_TRUE(value) << c.text;
        // The tolerance of 1e-9 days is below a tenth of a millisecond, enough for rounding but
        // not for a wrong millisecond.
        EXPECT_NEAR(*value, c.value, 1e-9) << c.text;
    }
    // The date is required even if a time is given. With a marker the hour runs from 1 to 12, so
    // both 13:00 PM and 0:30 AM fail.
    for (const char* bad : {" 00:00", "23:58", "", "12/15/98 24:00", "12/15/98 13:00 PM", "12/15/98 0:30 AM",
                            "12/15/98 10:60", "12/15/98 10:00 xyz", "12/15/98 10:", "12/15/98 :30",
                            "12/15/98 10:30:15:10"}) {
        EXPECT_FALSE(tryStrToDateTime(bad)) << '"' << bad << '"';
    }
}

TEST_F(FormattingTest, DateRangeEndsAtTheLastMinute)
{
    LocaleInfo locale = LocaleInfo::us();
    locale.shortDateFormat = "M/d/yy";
    const auto start = tryStrToDateTime("12/01/98 00:00", locale);
    const auto end = tryStrToDateTime("12/15/98 23:59", locale);
    ASSERT_TRUE(start && end);
    const double filedAt2358 = at(1998, 12, 15, 23, 58);
    // The end of the range is 23:59:00, so a value half a minute later on the same day lies
    // outside it.
    const double filedAt235930 = at(1998, 12, 15, 23, 59, 30);
    EXPECT_TRUE(*start <= filedAt2358 && filedAt2358 <= *end);
    EXPECT_FALSE(filedAt235930 <= *end);
}

} // namespace
} // namespace bexa

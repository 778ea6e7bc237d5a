/*
 * Checks how money, stored reals and dates turn into text. Unit costs and reals go through
 * Real48::round first, so the expected text is that of the rounded value and not of the exact
 * decimal. The money tests share a fixture that puts the US locale in place around each test,
 * since formatMoney uses the current locale when none is passed. The date tests set that locale
 * themselves and go through SettingsCatalogue, which takes its date format from an ini file in the
 * test's own folder.
 */
#include "platform/core/DateTime.h"
#include "platform/core/Formatting.h"
#include "records/Money.h"
#include "records/Real48.h"
#include "records/SettingsCatalogue.h"
#include "records/tests/RecordTestFolder.h"
#include "tests/MoneyTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace bexa {
namespace {

// The current locale outlives a single test, so it is set both before and after: a test starts
// from US settings whatever ran earlier, and leaves them behind for the tests that follow.
class MoneyTextTest : public ::testing::Test {
protected:
    void SetUp() override { LocaleInfo::setCurrent(LocaleInfo::us()); }
    void TearDown() override { LocaleInfo::setCurrent(LocaleInfo::us()); }
};

TEST_F(MoneyTextTest, EveryAmountShowsEveryDigitAndItsCents)
{
    // The amounts are whole cents, so the expected text can be built from integers, without the
    // floating point arithmetic under test. 123456 cents become 1234.56 and must read "$1,234.56",
    // "1,234.56" as Number, "1234.56" as Plain and "($1,234.56)" when negated. The first failing
    // amount ends the test, which keeps a broken formatter from flooding the output.
    for (const std::int64_t cents : MoneyTable::cents(99'999'999'99LL, 100'000, 100'000)) {
        const Money amount(static_cast<long double>(cents) / 100);
        ASSERT_EQ(Format::formatMoney(amount.value()), "$" + MoneyTable::expectedText(cents, true)) << cents;
        ASSERT_EQ(Format::formatMoney(amount.value(), 2, MoneyStyle::Number), MoneyTable::expectedText(cents, true))
            << cents;
        ASSERT_EQ(Format::formatMoney(amount.value(), 2, MoneyStyle::Plain), MoneyTable::expectedText(cents, false))
            << cents;
        ASSERT_EQ(Format::formatMoney(-amount.value()), "($" + MoneyTable::expectedText(cents, true) + ")")
            << cents;
    }
}

TEST_F(MoneyTextTest, SignificantDigitFormatsLoseTheCentsOfLargeAmounts)
{
    // Eight significant digits of 1234567.89 are 1234567.9, so Currency with precision 8 pads the
    // lost cent to ".90". formatMoney takes a number of decimals instead of significant digits and
    // keeps ".89".
    const long double amount = Money(1234567.89L).value();
    EXPECT_EQ(Format::floatToStrF(amount, FloatFormat::Currency, 8, 2), "$1,234,567.90");
    EXPECT_EQ(Format::formatMoney(amount), "$1,234,567.89");
}

TEST_F(MoneyTextTest, UnitCostsKeepTheirDecimals)
{
    struct Case {
        long double cost;
        int decimals;
        MoneyStyle style;
        const char* expected;
    };
    const Case cases[] = {
        {0.00765L, 5, MoneyStyle::Currency, "$0.00765"},
        {0.005L, 3, MoneyStyle::Currency, "$0.005"},
        {19.99L, 2, MoneyStyle::Currency, "$19.99"},
        {123456.789L, 4, MoneyStyle::Plain, "123456.7890"},
        {1234567.89L, 4, MoneyStyle::Plain, "1234567.8900"},
        {12345678.99L, 2, MoneyStyle::Number, "12,345,678.99"},
        {0, 2, MoneyStyle::Currency, "$0.00"},
    };
    // Rounding to a Real48 first leaves a small error, as 19.99 becomes about 19.98999999999. The
    // requested decimals must round that error away and still keep small costs such as 0.00765
    // whole.
    for (const Case& c : cases)
        EXPECT_EQ(Format::formatMoney(Real48::round(c.cost), c.decimals, c.style), c.expected) << c.expected;
}

TEST_F(MoneyTextTest, FollowsTheLocalesSymbolSeparatorsAndNegativeForm)
{
    // A changed copy is passed with each call, so the current locale stays as the fixture set it.
    // Currency format 3 puts the symbol after the number with a space, and negative format 8 does
    // the same behind a leading minus.
    LocaleInfo german = LocaleInfo::us();
    german.currencyString = "EUR";
    german.currencyFormat = 3;
    german.negCurrFormat = 8;
    german.thousandSeparator = '.';
    german.decimalSeparator = ',';
    const long double amount = Money(1234567.89L).value();
    EXPECT_EQ(Format::formatMoney(amount, 2, MoneyStyle::Currency, german), "1.234.567,89 EUR");
    EXPECT_EQ(Format::formatMoney(-amount, 2, MoneyStyle::Currency, german), "-1.234.567,89 EUR");
    // Plain drops the symbol and the grouping but still uses the locale's decimal separator.
    EXPECT_EQ(Format::formatMoney(-amount, 2, MoneyStyle::Plain, german), "-1234567,89");
}

TEST_F(MoneyTextTest, AStoredRealShowsTheDecimalItStandsFor)
{
    struct Case {
        long double value;
        const char* expected;
    };
    const Case cases[] = {
        {19.99L, "19.99"},     {0.1L, "0.1"},         {81704.855L, "81704.855"},
        {1234567.89L, "1234567.89"}, {0, "0"},       {-2.5L, "-2.5"},
        {1234567L, "1234567"}, {0.00765L, "0.00765"}, {2.5L, "2.5"},
        // Round numbers are written out, never as "2E1" or "1.5E3".
        {20, "20"},            {10, "10"},            {100, "100"},
        {1000, "1000"},        {1'000'000, "1000000"}, {1500, "1500"},
        {50'000, "50000"},     {-10, "-10"},          {12'345'678.99L, "12345678.99"},
        {200, "200"},          {-120, "-120"},        {1.5e14L, "150000000000000"},
        {0.00001L, "0.00001"}, {1e20L, "100000000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Real48::decimalText(Real48::round(c.value)), c.expected) << c.expected;
    // The contrast to decimalText: floatToStr prints the stored value to 15 digits and so shows
    // the rounding error that decimalText hides.
    EXPECT_EQ(Format::floatToStr(Real48::round(19.99L)), "19.9899999999907");
}

TEST_F(MoneyTextTest, ADecimalTextStoresAsTheSameReal)
{
    // A fixed seed gives the same 20,000 values on each run, so a failure can be repeated. The
    // multiplication wraps modulo 2^64, which is well defined for unsigned integers.
    std::uint64_t state = 99;
    for (int i = 0; i < 20'000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 53 bits of the state are divided by a power of two from 2^0 to 2^59, which
        // spreads the values over many magnitudes. With state % 60 equal to 50, for example, the
        // value lies below 2^53 / 2^50 = 8.
        const long double value = Real48::round(static_cast<long double>(state >> 11) / (1ULL << (state % 60)));
        const std::string text = Real48::decimalText(value);
        // The text need not equal the stored value exactly; it must lie close enough that parsing
        // and rounding it again gives the same Real48.
        ASSERT_EQ(Real48::round(Format::strToFloat(text)), value) << text;
        ASSERT_EQ(text.find('E'), std::string::npos) << text;
        // Significant digits: from the first to the last that is not 0.
        const auto first = text.find_first_of("123456789");
        const auto last = text.find_last_of("123456789");
        // The decimal point is skipped and the end is one past the last non-zero digit. "0.00765"
        // runs from the 7 to the 5 and counts 3; "1000" counts 1. A text of zeros has no such
        // digit, and using npos as an offset would leave the string, hence the separate 0.
        const auto digits = first == std::string::npos ? 0
            : std::count_if(text.begin() + static_cast<std::ptrdiff_t>(first),
                            text.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                            [](char c) { return c >= '0' && c <= '9'; });
        ASSERT_LE(digits, 15) << text;
    }
}

TEST_F(MoneyTextTest, NumbersNoRealHoldsPrintInFull)
{
    // Both values are passed without Real48::round, because Real48::encode throws for NaN and for
    // numbers this large.
    EXPECT_EQ(Real48::decimalText(1e300L), "1E300");
    EXPECT_EQ(Real48::decimalText(std::numeric_limits<long double>::quiet_NaN()), "NAN");
}

TEST(DateTextTest, DatesFollowTheFormatsDateSetting)
{
    LocaleInfo::setCurrent(LocaleInfo::us());
    RecordTestFolder folder;
    const auto date = DateTime::encodeDate(2026, 12, 17);
    // Nothing has been written to the ini file yet, so this shows the default format of the Viewer
    // reader.
    const SettingsCatalogue unset(IniFile(folder.file("bexawiz.ini")), SettingsReader::Viewer);
    EXPECT_EQ(unset.dateText(date), "Dec 17, 2026");
    struct Case {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {{"dd mmm yyyy", "17 Dec 2026"}, {"mm/dd/yy", "12/17/26"},
                          {"mmmm d, yyyy", "December 17, 2026"}, {"dd.mm.yyyy", "17.12.2026"}};
    for (const Case& c : cases) {
        // The cases share one ini file, and each setDateFormat replaces the format the case before
        // it stored.
        SettingsCatalogue settings(IniFile(folder.file("bexawiz.ini")), SettingsReader::Viewer);
        settings.setDateFormat(c.format);
        EXPECT_EQ(settings.dateText(date), c.expected);
    }
    // A day number this far below zero gives an empty text instead of an exception.
    EXPECT_EQ(unset.dateText(-700000), "");
}

// A chart that sums by month labels the month in the order and with the separators of
// the date setting.
TEST(DateTextTest, MonthsFollowTheFormatsDateSettingWithoutTheirDay)
{
    LocaleInfo::setCurrent(LocaleInfo::us());
    RecordTestFolder folder;
    // A one-digit day, so that a day left behind would show as "7" or "07" and could not pass for
    // the month 12.
    const auto date = DateTime::encodeDate(2026, 12, 7);
    struct Case {
        const char* format;
        const char* expected;
    };
    // The day goes together with the separator that belonged to it: "mmmm d, yyyy" loses "d," and
    // "dd.mm.yyyy" loses "dd.". A comma that follows the month itself stays, as in "Dec, 2026",
    // and a two-digit year stays two digits.
    const Case cases[] = {
        {"mmmm d, yyyy", "December 2026"}, {"mmm d, yyyy", "Dec 2026"}, {"mmm dd, yyyy", "Dec 2026"},
        {"dd mmm yyyy", "Dec 2026"},       {"mm/dd/yyyy", "12/2026"},   {"dd/mm/yyyy", "12/2026"},
        {"dd.mm.yyyy", "12.2026"},         {"mm.dd.yyyy", "12.2026"},   {"dd/mm/yy", "12/26"},
        {"mm/dd/yy", "12/26"},             {"yyyy-mm-dd", "2026-12"},   {"mmm, dd yyyy", "Dec, 2026"},
    };
    for (const Case& c : cases) {
        SettingsCatalogue settings(IniFile(folder.file("bexawiz.ini")), SettingsReader::Viewer);
        settings.setDateFormat(c.format);
        EXPECT_EQ(settings.monthText(date), c.expected) << c.format;
    }
}

// Every day of a year offers ten samples that read differently.
TEST(DateTextTest, TheDateFormatSamplesAreDistinct)
{
    LocaleInfo::setCurrent(LocaleInfo::us());
    // Adding 1 to a date value moves it on by one day; the end date is included.
    for (DateTimeValue day = DateTime::encodeDate(2026, 1, 1); day <= DateTime::encodeDate(2026, 12, 31); ++day) {
        const std::vector<std::string> samples = SettingsCatalogue::dateFormatSamples(day);
        ASSERT_EQ(samples.size(), SettingsCatalogue::dateFormats.size());
        // A count of 1 means that the sample matches itself and no other.
        for (std::size_t i = 0; i < samples.size(); ++i)
            ASSERT_EQ(std::count(samples.begin(), samples.end(), samples[i]), 1) << samples[i];
    }
    const std::vector<std::string> samples = SettingsCatalogue::dateFormatSamples(DateTime::encodeDate(2026, 12, 17));
    // On a two-digit day the formats with "d" and "dd" read the same, so a second date with a
    // one-digit day is added in brackets to tell them apart. On the 5th they already differ and
    // the addition is left out.
    EXPECT_EQ(samples[1], "Dec 17, 2026 (Jan 2, 2026)");
    EXPECT_EQ(samples[2], "Dec 17, 2026 (Jan 02, 2026)");
    EXPECT_EQ(samples[3], "17 Dec 2026");
    EXPECT_EQ(SettingsCatalogue::dateFormatSamples(DateTime::encodeDate(2026, 12, 5))[1], "Dec 5, 2026");
}

} // namespace
} // namespace bexa

/*
 * Checks how the environment's POSIX locale becomes a LocaleInfo and how Format then uses one.
 * Fixed US conventions serve as the baseline: the tests compare the built-in US set, and what
 * unusable or plain C locale names produce, against the same expectations. A table covers the
 * translation of strftime patterns into the program's own date codes, and a compiled German locale
 * runs the whole path from environment variables to formatted text. Environment variables and the
 * current locale are process-wide, so tests that change them put them back.
 */
#include "platform/core/Formatting.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/PosixLocale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

// glibc's newlocale never frees the search path it builds from LOCPATH (the frame is
// __argz_add_sep or argz_add_sep, by build), which the German
// locale test sets; the suite itself never sets LOCPATH.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer matches this as a substring, so the one pattern covers both spellings of the
    // frame.
    return "leak:argz_add_sep\n";
}

namespace bexa {
namespace {

// Sets environment variables for one test and puts the old values back.
class ScopedEnvironment {
public:
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    void set(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        // The old value is copied before setenv, which may invalidate the pointer getenv returned.
        // An empty optional records that the variable was unset, so it is later removed rather
        // than restored as an empty string.
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

void expectUsConventions(const LocaleInfo& locale)
{
    EXPECT_EQ(locale.shortDateFormat, "M/d/yyyy");
    EXPECT_EQ(locale.dateSeparator, '/');
    EXPECT_EQ(locale.timeSeparator, ':');
    EXPECT_EQ(locale.timeAMString, "AM");
    EXPECT_EQ(locale.timePMString, "PM");
    // The name arrays count from zero: months run from January at 0 to December at 11, days from
    // Sunday at 0 to Saturday at 6.
    EXPECT_EQ(locale.longMonthNames[0], "January");
    EXPECT_EQ(locale.shortMonthNames[11], "Dec");
    EXPECT_EQ(locale.longDayNames[0], "Sunday");
    EXPECT_EQ(locale.shortDayNames[6], "Sat");
    EXPECT_EQ(locale.currencyString, "$");
    EXPECT_EQ(locale.currencyFormat, 0);
    EXPECT_EQ(locale.negCurrFormat, 0);
    EXPECT_EQ(locale.currencyDecimals, 2);
    EXPECT_EQ(locale.thousandSeparator, ',');
    EXPECT_EQ(locale.decimalSeparator, '.');
}

TEST(LocaleInfoTest, UsConventions)
{
    expectUsConventions(LocaleInfo::us());
}

TEST(LocaleInfoTest, CurrentCanBeReplaced)
{
    LocaleInfo german = LocaleInfo::us();
    german.decimalSeparator = ',';
    LocaleInfo::setCurrent(german);
    EXPECT_EQ(Format::floatToStr(2.5L), "2,5");
    // floatToStr without a locale argument follows the current one, so US is set again for the
    // tests that run after this one.
    LocaleInfo::setCurrent(LocaleInfo::us());
    EXPECT_EQ(Format::floatToStr(2.5L), "2.5");
}

TEST(LocaleInfoTest, CAndUnknownLocalesGiveUsConventions)
{
    for (const char* name : {"C", "POSIX", "C.UTF-8", "C.utf8", "xx_NOWHERE.UTF-8"}) {
        // Declared inside the loop, so each name is undone before the next is tried. LC_ALL
        // overrides LANG and the other LC_ variables.
        ScopedEnvironment environment;
        environment.set("LC_ALL", name);
        SCOPED_TRACE(name);
        expectUsConventions(PosixLocale::fromEnvironment());
    }
}

TEST(LocaleInfoTest, TranslatesPosixFormats)
{
    struct Case {
        const char* posix;
        const char* translated;
    };
    // Minutes become nn because MM is the month. A literal letter is quoted, as in %Hh%M, so it
    // isn't read as a code; an E modifier is ignored, an unknown code such as %Q vanishes, and a
    // lone % stays.
    const Case cases[] = {
        {"%m/%d/%Y", "MM/dd/yyyy"},
        {"%d.%m.%Y", "dd.MM.yyyy"},
        {"%Y-%m-%d", "yyyy-MM-dd"},
        {"%e/%m/%y", "d/MM/yy"},
        {"%-d/%-m/%Y", "d/M/yyyy"},
        {"%D", "MM/dd/yy"},
        {"%F", "yyyy-MM-dd"},
        {"%d %b %Y", "dd MMM yyyy"},
        {"%A %d %B %Y", "dddd dd MMMM yyyy"},
        {"%H:%M:%S", "hh:nn:ss"},
        {"%I:%M:%S %p", "hh:nn:ss AMPM"},
        {"%r", "hh:nn:ss AMPM"},
        {"%T", "hh:nn:ss"},
        {"%Hh%M", "hh\"h\"nn"},
        {"%Y年%m月%d日", "yyyy年MM月dd日"},
        {"%Ey", "yy"},
        {"100%%", "100%"},
        {"%Q%d", "dd"},
        {"%", "%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PosixLocale::translateFormat(c.posix), c.translated) << c.posix;
}

// A German locale compiled into a private folder, when the machine has the locale sources.
TEST(LocaleInfoTest, ReadsASystemLocale)
{
    const std::filesystem::path folder = std::filesystem::path(std::getenv("HOME")) / "locales";
    std::filesystem::create_directories(folder);
    const std::string command = "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string()
        + "' >/dev/null 2>&1";
    // A locale compiled by an earlier run is reused, since the folder is not removed afterwards.
    if (!std::filesystem::exists(folder / "de_DE.UTF-8" / "LC_TIME") && std::system(command.c_str()) != 0)
        GTEST_SKIP() << "localedef or the de_DE locale source is not installed";

    ScopedEnvironment environment;
    // Both variables must be set before fromEnvironment runs: LOCPATH tells glibc where to look,
    // LC_ALL which locale to load.
    environment.set("LOCPATH", folder.string());
    environment.set("LC_ALL", "de_DE.UTF-8");
    const LocaleInfo locale = PosixLocale::fromEnvironment();
    EXPECT_EQ(locale.shortDateFormat, "dd.MM.yyyy");
    EXPECT_EQ(locale.dateSeparator, '.');
    EXPECT_EQ(locale.longTimeFormat, "hh:nn:ss");
    EXPECT_EQ(locale.shortTimeFormat, "hh:nn");
    // Although the locale is UTF-8, its text arrives as single Windows-1252 bytes: E4 is ä, and 80
    // below is the euro sign.
    EXPECT_EQ(locale.longMonthNames[2], "M\xe4rz");
    EXPECT_EQ(locale.longDayNames[0], "Sonntag");
    EXPECT_EQ(locale.currencyString, "\x80");
    EXPECT_EQ(locale.decimalSeparator, ',');
    EXPECT_EQ(locale.thousandSeparator, '.');
    EXPECT_EQ(Format::floatToStrF(-1234.5L, FloatFormat::Currency, 15, 2, locale), "-1.234,50 \x80");
    EXPECT_EQ(Format::floatToStrF(1234.5L, FloatFormat::Currency, 15, 2, locale), "1.234,50 \x80");
    const auto date = Format::tryStrToDate("15.12.1998", locale);
    // Stops the test here on failure, because the lines below dereference the date.
    ASSERT_TRUE(date);
    EXPECT_EQ(DateTime::decodeDate(*date), (CalendarDate{1998, 12, 15}));
    EXPECT_EQ(Format::formatDateTime("dddddd", *date, locale), "Dienstag 15 Dezember 1998");
}

} // namespace
} // namespace bexa

/*
 * Keeps one locale for the whole process, built from the environment on first use and replaced
 * whole by setCurrent. The US set only fills in the names, because the struct's defaults already
 * hold the US formats.
 */
#include "platform/core/LocaleInfo.h"

#include "platform/core/PosixLocale.h"

namespace bexa {

namespace {

LocaleInfo& currentLocale()
{
    static LocaleInfo locale = PosixLocale::fromEnvironment();
    return locale;
}

} // namespace

LocaleInfo LocaleInfo::us()
{
    LocaleInfo locale;
    locale.shortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    locale.longMonthNames = {"January", "February", "March",     "April",   "May",      "June",
                             "July",    "August",   "September", "October", "November", "December"};
    locale.shortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    locale.longDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return locale;
}

const LocaleInfo& LocaleInfo::current()
{
    return currentLocale();
}

void LocaleInfo::setCurrent(const LocaleInfo& locale)
{
    // Assigns in place, so references handed out by current() stay valid and show the new values.
    currentLocale() = locale;
}

} // namespace bexa

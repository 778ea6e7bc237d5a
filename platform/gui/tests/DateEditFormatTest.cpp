/*
 * Feeds date formats as the settings spell them to DateEditFormat and lets QLocale print one date
 * with the result, comparing it with the expected text.
 */
#include "platform/gui/DateEditFormat.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

namespace bexa {
namespace {

// Every date format of the settings shows a picker's date as the formatted text would.
TEST(DateEditFormatTest, PickersShowTheSettingsDateFormat)
{
    // Day 7 tells d from dd, and month 12 shows up a swap of day and month.
    const QDate date(2026, 12, 7);
    // A fixed locale keeps the month names independent of the machine.
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    struct Case {
        const char* format;
        const char* shown;
    };
    // Qt reads a small m as minutes, so month letters have to be converted, while the m inside
    // quotes in the last two rows must stay literal.
    const Case cases[] = {
        {"mmmm d, yyyy", "December 7, 2026"}, {"mmm d, yyyy", "Dec 7, 2026"}, {"mmm dd, yyyy", "Dec 07, 2026"},
        {"dd mmm yyyy", "07 Dec 2026"},       {"mm/dd/yyyy", "12/07/2026"},   {"dd/mm/yyyy", "07/12/2026"},
        {"dd.mm.yyyy", "07.12.2026"},         {"mm.dd.yyyy", "12.07.2026"},   {"dd/mm/yy", "07/12/26"},
        {"mm/dd/yy", "12/07/26"},             {"\"month\" m", "month 12"},    {"'mm' mm", "mm 12"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(us.toString(date, DateEditFormat(c.format)), QString::fromLatin1(c.shown)) << c.format;
}

} // namespace
} // namespace bexa

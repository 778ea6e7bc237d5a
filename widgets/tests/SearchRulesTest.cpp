/*
 * Checks for which data the current date is offered and how a search term is prepared for
 * comparison. Both rules are plain functions, and the current date is passed in, so the results do
 * not depend on the clock.
 */
#include "widgets/SearchRules.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

struct TodayCase {
    CalendarDate data;
    bool offered;
};

class TodayOffered : public ::testing::TestWithParam<TodayCase> {};

TEST_P(TodayOffered, OnlyForDataOfTheCurrentMonthAndYear)
{
    const auto& [data, offered] = GetParam();
    const DateTimeValue today = DateTime::encodeDate(2026, 12, 17);
    EXPECT_EQ(SearchRules::isTodayOffered(DateTime::encodeDate(data.year, data.month, data.day), today),
              offered);
}

// Measured against 17 December 2026: the first and last day of that month pass, even though the
// 31st is still to come. The day before the month, the day after it and the same day a year
// earlier fail.
INSTANTIATE_TEST_SUITE_P(Dates, TodayOffered,
                         ::testing::Values(TodayCase{{2026, 12, 1}, true}, TodayCase{{2026, 12, 31}, true},
                                           TodayCase{{2026, 11, 30}, false},
                                           TodayCase{{2025, 12, 17}, false},
                                           TodayCase{{2027, 1, 1}, false},
                                           TodayCase{{1899, 12, 30}, false}));

TEST(SearchRules, TermIsUpperCasedOnlyWhenCaseDoesNotCount)
{
    EXPECT_EQ(SearchRules::searchTerm(QStringLiteral("Acme"), true), QStringLiteral("Acme"));
    EXPECT_EQ(SearchRules::searchTerm(QStringLiteral("Acme"), false), QStringLiteral("ACME"));
    // The é stays as it is while the unaccented letters around it are raised, so "é" and "É"
    // remain different even when case does not count.
    EXPECT_EQ(SearchRules::searchTerm(QStringLiteral(u"café 7-up"), false), QStringLiteral(u"CAFé 7-UP"));
}

} // namespace
} // namespace bexa

/*
 * Tests how a typed search text is read: as an aging term, as two day numbers with a separator, or
 * as plain text. For plain text it also checks when a match in a number or a date can be ruled
 * out.
 */
#include "platform/core/LocaleInfo.h"
#include "viewer/SearchTerm.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

TEST(SearchTerm, RecognisesSpecialTerms)
{
    LocaleInfo::setCurrent(LocaleInfo::us());
    const SearchTerm aging("Aging:  45 ");
    // Mixed letter case and extra blanks around the number do not matter.
    ASSERT_TRUE(aging.agingDays());
    EXPECT_EQ(*aging.agingDays(), 45.0L);
    EXPECT_FALSE(aging.days());

    const SearchTerm list("dates: 5 , 20");
    ASSERT_TRUE(list.days());
    EXPECT_EQ(list.days()->separator, SearchTerm::DaySeparator::List);
    EXPECT_EQ(list.days()->first, 5.0L);
    EXPECT_EQ(list.days()->second, 20.0L);

    const SearchTerm range("DATES: 1 - 15");
    ASSERT_TRUE(range.days());
    EXPECT_EQ(range.days()->separator, SearchTerm::DaySeparator::Range);
    EXPECT_FALSE(range.dateRange()); // "DATES: 1 " is not a date

    // A single day without a separator, a missing colon and a number as large as 1e99 each leave
    // the text an ordinary search.
    for (const char* plain : {"DATES: 7", "AGING 30", "AGING: 1e99", "DATES-: 1", ":", "", "12/15/1998"})
        EXPECT_FALSE(SearchTerm(plain).isSpecial()) << plain;
}

TEST(SearchTerm, CutsTheTextTo255Characters)
{
    const SearchTerm term(std::string(300, 'x'));
    EXPECT_EQ(term.text().size(), 255u);
}

TEST(SearchTerm, KnowsWhereTheTextCannotOccur)
{
    LocaleInfo::setCurrent(LocaleInfo::us());
    EXPECT_TRUE(SearchTerm("-12.5").mayOccurInNumber());
    EXPECT_TRUE(SearchTerm("1E-5").mayOccurInNumber());
    EXPECT_FALSE(SearchTerm("12 5").mayOccurInNumber());
    EXPECT_TRUE(SearchTerm("December 05, 1998").mayOccurInDate());
    EXPECT_FALSE(SearchTerm("12/05").mayOccurInDate());
    EXPECT_FALSE(SearchTerm("Widget!").mayOccurInDate());
}

} // namespace
} // namespace bexa

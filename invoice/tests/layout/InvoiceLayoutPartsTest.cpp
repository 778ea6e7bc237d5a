/*
 * Calls the helpers behind an invoice page directly and compares what they return, without
 * printing anything: splitting notations into titled pairs, deciding whether these form a table,
 * writing amounts, quantities and page references, and turning a stored number into a colour. The
 * tests are independent of each other. The one on amounts sets the current locale first, because
 * the expected texts are in US style.
 */
#include "invoice/InvoiceLayout.h"
#include "invoice/InvoicePageHead.h"
#include "invoice/LayoutContext.h"
#include "invoice/LayoutText.h"
#include "platform/core/LocaleInfo.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

using Parts = std::vector<std::pair<std::string, std::string>>;

TEST(NotationParts, SplitAtAmpersandThenAtTheFirstEquals)
{
    // Pieces are trimmed and blank ones dropped, and a piece without an equals sign gets an empty
    // title. In Job=a=b only the first sign separates, so a=b is the value.
    const struct {
        const char* text;
        Parts parts;
    } cases[] = {
        {"PO=1234&Job=Roof", {{"PO", "1234"}, {"Job", "Roof"}}},
        {" PO = 12 & & Job=a=b &", {{"PO", "12"}, {"Job", "a=b"}}},
        {"plain&PO=1", {{"", "plain"}, {"PO", "1"}}},
        {"&&", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InvoicePageHead::NotationParts(c.text), c.parts) << c.text;
}

TEST(NotationParts, OnlyTitledPairsMakeATable)
{
    // A single untitled piece rules the table out: "1 + 1 = 2 & more" fails on "more".
    const struct {
        const char* text;
        bool table;
    } cases[] = {
        {"Account No.=1234&Order No.=99&Ship Date=03/15/2024", true},
        {"Ship Date=03/15/2024", true},
        {"Terms & conditions = see our web site", false},
        {"Call Smith & Sons before delivering", false},
        {"1 + 1 = 2 & more", false},
        {"=5&x=1", false},
        {"Please visit our web site", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InvoicePageHead::IsNotationTable(c.text), c.table) << c.text;
}

TEST(LayoutText, AmountsAndQuantities)
{
    LocaleInfo::setCurrent(LocaleInfo::us());
    EXPECT_EQ(LayoutText::amount(1234.56L), QStringLiteral("$1,234.56"));
    EXPECT_EQ(LayoutText::amount(123456789012.34L), QStringLiteral("$123,456,789,012.34"));
    EXPECT_EQ(LayoutText::amount(-2), QStringLiteral("($2.00)"));
    EXPECT_EQ(LayoutText::amount(0.125L, 3), QStringLiteral("$0.125"));
    // At most three decimals, rounded and without trailing zeros: 1.2345 becomes 1.235.
    const struct {
        long double quantity;
        const char* text;
    } quantities[] = {{2, "2"}, {2.5L, "2.5"}, {1.25L, "1.25"}, {0.125L, "0.125"}, {1.2345L, "1.235"}, {10, "10"}};
    for (const auto& q : quantities)
        EXPECT_EQ(LayoutText::quantity(q.quantity), QString::fromLatin1(q.text));
    EXPECT_EQ(LayoutText::pageOf(2, 13), QStringLiteral("Page  2 of 13"));
}

TEST(ForwardPageList, ListsThePagesBefore)
{
    EXPECT_EQ(InvoiceLayout::ForwardPageList(2), QStringLiteral("Page 1"));
    EXPECT_EQ(InvoiceLayout::ForwardPageList(3), QStringLiteral("Page 1, 2"));
    EXPECT_EQ(InvoiceLayout::ForwardPageList(4), QStringLiteral("Page 1, 2, 3"));
}

TEST(ColorFromWindows, ReadsBlueGreenRed)
{
    // Red is the lowest byte, so 0x00336699 has red 0x99.
    EXPECT_EQ(colorFromWindows(0), QColor(Qt::black));
    EXPECT_EQ(colorFromWindows(255), QColor(255, 0, 0));
    EXPECT_EQ(colorFromWindows(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(colorFromWindows(0x00336699), QColor(0x99, 0x66, 0x33));
}

} // namespace
} // namespace bexa

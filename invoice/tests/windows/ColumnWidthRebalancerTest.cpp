/*
 * Tests how a typed column width changes the stored widths of an invoice table, where Description
 * receives what the other printed columns leave of 100 percent. Each row of a case table names the
 * widths stored beforehand, the column and text typed, and the expected outcome. One parameterised
 * test seeds the settings, applies the text and reads the widths back; a separate test checks
 * which columns each width set prints.
 */
#include "invoice/ColumnWidthRebalancer.h"

#include "platform/gui/tests/ProgramFolderTest.h"

#include <map>

namespace bexa {
namespace {

using Outcome = ColumnWidthRebalancer::Outcome;

// The typed width is text, so that input which is no number can be a case too. Description needs
// -1 as its mark for "not written" because 0 is a real result, as in ExactlyFull.
struct RebalanceCase {
    const char* name;
    WidthSet set;
    std::map<Heading, int> stored; // widths in the file before
    Heading column;
    const char* typed;
    Outcome outcome;
    int shown;
    int description; // Description afterwards; -1 when nothing may be written
};

class ColumnWidthRebalancerTest : public testsupport::ProgramFolderTest,
                                  public ::testing::WithParamInterface<RebalanceCase> {};

TEST_P(ColumnWidthRebalancerTest, DescriptionTakesWhatThePrintedColumnsLeave)
{
    const RebalanceCase& c = GetParam();
    LayoutSettings layout(settings(), SettingsReader::Customize);
    for (const auto& [column, width] : c.stored)
        layout.setColumnWidth(column, c.set, width);
    // Read after the stored widths are set and before the rebalancer runs. The default "none"
    // tells a missing entry from a written one, so a value written where there was none is noticed
    // as well.
    const std::string before = testsupport::ProgramFolderTest::settings().readString(
        "editDescription", LayoutSettings::widthSetName(c.set), "none");

    ColumnWidthRebalancer rebalancer(layout);
    const ColumnWidthRebalancer::Result result = rebalancer.apply(c.set, c.column, c.typed);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.shownWidth, c.shown);
    if (c.description < 0) {
        EXPECT_EQ(settings().readString("editDescription", LayoutSettings::widthSetName(c.set), "none"),
                  before);
    } else {
        // Read back through the settings, so the test covers what was stored and not only what
        // apply() returned.
        EXPECT_EQ(layout.columnWidth(Heading::Description, c.set), c.description);
        EXPECT_EQ(layout.columnWidth(c.column, c.set), c.shown);
    }
}

// With nothing stored, the Even set starts from 7 for quantity, 10 for part number, 20 for product
// name, 13 for unit cost and 11 for total. Typing 59 as product name gives 7 + 10 + 59 + 13 + 11 =
// 100 and leaves Description 0; 60 would make 101. In NothingFits the other columns take 7 + 60 +
// 20 + 10 = 97, so the fallback of 10 cannot fit either and the total keeps its 11. The case names
// become parts of the test names, so they must be unique and use only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnWidthRebalancerTest,
    ::testing::Values(
        // 10 + 10 + 20 + 13 + 11
        RebalanceCase{"EvenQuantity", WidthSet::Even, {}, Heading::Qty, "10", Outcome::Written, 10, 36},
        // The odd set prints no product ID: 7 + 27 + 14 + 20
        RebalanceCase{"OddTotal", WidthSet::Odd, {}, Heading::Total, "20", Outcome::Written, 20, 32},
        // The custom set prints the discount but no product ID: 7 + 20 + 13 + 15 + 11
        RebalanceCase{"CustomDiscount", WidthSet::Custom, {}, Heading::Discount, "15", Outcome::Written, 15, 34},
        // A stored discount does not count where the set does not print it.
        RebalanceCase{"EvenIgnoresDiscount", WidthSet::Even, {{Heading::Discount, 30}}, Heading::Total, "11",
                      Outcome::Written, 11, 39},
        RebalanceCase{"StoredWidthsCount", WidthSet::Even, {{Heading::ProductName, 40}}, Heading::Qty, "5",
                      Outcome::Written, 5, 21},
        RebalanceCase{"ZeroIsAWidth", WidthSet::Even, {}, Heading::UnitCost, "0", Outcome::Written, 0, 52},
        RebalanceCase{"ExactlyFull", WidthSet::Even, {}, Heading::ProductName, "59", Outcome::Written, 59, 0},
        RebalanceCase{"AboveHundred", WidthSet::Even, {}, Heading::Qty, "150", Outcome::OutOfRange, 10, 36},
        RebalanceCase{"Negative", WidthSet::Odd, {}, Heading::Qty, "-3", Outcome::OutOfRange, 10, 35},
        // 60 would leave Description at -1: refused, 10 stored instead.
        RebalanceCase{"DescriptionBelowZero", WidthSet::Even, {}, Heading::ProductName, "60",
                      Outcome::OutOfRange, 10, 49},
        // Even 10 does not fit beside 95 percent of other columns: nothing is written.
        RebalanceCase{"NothingFits", WidthSet::Even,
                      {{Heading::PartNumber, 60}, {Heading::ProductName, 20}, {Heading::UnitCost, 10}},
                      Heading::Total, "12", Outcome::OutOfRange, 11, -1},
        RebalanceCase{"NotANumber", WidthSet::Even, {}, Heading::Qty, "7a", Outcome::NotANumber, 10, -1},
        RebalanceCase{"Empty", WidthSet::Even, {}, Heading::Qty, "", Outcome::NotANumber, 10, -1}),
    [](const ::testing::TestParamInfo<RebalanceCase>& info) { return std::string(info.param.name); });

// A plain test is enough here, as prints() is static and needs no settings. The sums in the cases
// above rest on these answers: Discount counts in the Custom set alone, and PartNumber in the Even
// set but not in the other two.
TEST(ColumnWidthRebalancerSets, KnowWhichColumnsTheyPrint)
{
    EXPECT_TRUE(ColumnWidthRebalancer::prints(WidthSet::Even, Heading::PartNumber));
    EXPECT_FALSE(ColumnWidthRebalancer::prints(WidthSet::Even, Heading::Discount));
    EXPECT_FALSE(ColumnWidthRebalancer::prints(WidthSet::Odd, Heading::PartNumber));
    EXPECT_FALSE(ColumnWidthRebalancer::prints(WidthSet::Odd, Heading::Discount));
    EXPECT_FALSE(ColumnWidthRebalancer::prints(WidthSet::Custom, Heading::PartNumber));
    EXPECT_TRUE(ColumnWidthRebalancer::prints(WidthSet::Custom, Heading::Discount));
}

} // namespace
} // namespace bexa

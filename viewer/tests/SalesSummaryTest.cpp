/*
 * Tests the figures behind the digest and the charts. A SalesSummary is built from a model's
 * snapshot, a list of invoice numbers and the settings, and from then on answers with rows, day
 * bars, totals by product and customer, titles and the invoices it had to leave out. The expected
 * values are worked out from the fixture log, and slices, which needs no log, is tested by itself
 * at the end.
 */
#include "viewer/SalesSummary.h"

#include "viewer/LogModel.h"
#include "viewer/tests/FixtureLogs.h"

namespace bexa {
namespace {

using Bar = SalesSummary::DayBar;
using Named = SalesSummary::NamedTotal;

class SalesSummaryTest : public FixtureLogs {
protected:
    void SetUp() override
    {
        write("main");
        ASSERT_EQ(model.open("12-1998.bwl").outcome, LogModel::OpenOutcome::Opened);
    }
    LogModel model;
};

TEST_F(SalesSummaryTest, OnePassGivesRowsBarsAndSlices)
{
    // Makes the list that model.numbers() hands to the summary, so it has to come first.
    model.listAll(false);
    const SalesSummary summary(model.snapshot(), model.numbers(), settings());

    // The estimate A-1004 gives no row; shipping and credits are not part of the totals.
    struct Row {
        const char* number;
        int items;
        const char* customer;
        const char* status;
        long double total;
    };
    // The status of A-1006 contains the letters VOID and A-1007 totals 0, yet both have a row.
    const Row expected[] = {
        {"A-1001", 2, "Ann Lee", "NET 30", 135},   {"A-1002", 1, "Bob Roe", "PAID", 22.5},
        {"A-1005", 1, "Cy Doe", "NET 60", 50},     {"A-1006", 1, "Dee Fox", "AVOID LATE FEES", 13.5},
        {"A-1007", 1, "Dee Fox", "NET 30", 0},     {"A-1008", 1, "Gus Hill", "NET 30", 40},
    };
    // Stops the test on a wrong count, since the loop reads the rows by the index of the expected
    // ones.
    ASSERT_EQ(summary.rows().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const TDigestRow& row = summary.rows()[i];
        EXPECT_EQ(row.InvoiceNumber, expected[i].number);
        EXPECT_EQ(row.ItemCount, expected[i].items) << row.InvoiceNumber;
        EXPECT_EQ(row.CustomerName, expected[i].customer) << row.InvoiceNumber;
        EXPECT_EQ(row.Status, expected[i].status) << row.InvoiceNumber;
        EXPECT_EQ(row.Total, Money(expected[i].total)) << row.InvoiceNumber;
    }
    // The rows give 135 + 22.5 + 50 + 13.5 + 0 + 40 = 261, and the bars below come to the same:
    // 157.5 + 50 + 13.5 + 40.
    EXPECT_EQ(summary.grandTotal(), Money(261));
    // A day group closes when the date changes; the first group is the log's first day.
    EXPECT_EQ(summary.bars(), (std::vector<Bar>{{1, 157.5L, "Dec 01, 1998"}, {2, 50, "Nov 20, 1998"}, {3, 13.5L, "Dec 20, 1998"},
                                                {4, 40, "Dec 28, 1998"}}));
    // "widget" and "Widget" are one product, named as first met; "Zero" sold nothing.
    EXPECT_EQ(summary.products(), (std::vector<Named>{{"Widget", 75}, {"Gadget", 110}, {"Paint", 36}, {"Zero", 0}, {"Hammer", 40}}));
    // Slices drop the product that sold nothing; the summary itself keeps it.
    EXPECT_EQ(SalesSummary::slices(summary.products()),
              (std::vector<Named>{{"Widget", 75}, {"Gadget", 110}, {"Paint", 36}, {"Hammer", 40}}));
    EXPECT_EQ(summary.customers(),
              (std::vector<Named>{{"Ann Lee", 135}, {"Bob Roe", 22.5}, {"Cy Doe", 50}, {"Dee Fox", 13.5}, {"Gus Hill", 40}}));

    const std::string title = model.listing().title;
    // The range is made from the two dates passed in, so the bar of Nov 20 does not widen it.
    EXPECT_EQ(summary.byDateTitle(title, model.firstDate(), model.lastDate()),
              "Invoice Totals $261.00 without shipping matching \"Month of December, 1998\" (Dec 01, 1998 to Dec 28, 1998)");
    EXPECT_EQ(summary.byProductTitle(title),
              "Invoice Totals $261.00 without shipping matching \"Month of December, 1998\" (Listed by Product)");
    EXPECT_EQ(summary.byCustomerTitle(title),
              "Invoice Totals $261.00 without shipping matching \"Month of December, 1998\" (Listed by Customer)");
}

TEST_F(SalesSummaryTest, ADayWithoutSalesLeavesAGap)
{
    // The numbers are given directly here, so no list has to be made in the model.
    const SalesSummary summary(model.snapshot(), {"A-1002", "A-1007", "A-1008"}, settings());
    // A-1007 (12/20) totals 0: no bar, but the later day still counts it.
    EXPECT_EQ(summary.bars(), (std::vector<Bar>{{1, 22.5L, "Dec 01, 1998"}, {3, 40, "Dec 28, 1998"}}));
}

// Four invoices no 32-bit count of cents can total are named, and the digest and charts
// are those of the others, as if the four were not filed.
TEST_F(SalesSummaryTest, InvoicesThatCannotBeComputedAreNamedAndTheOthersSummed)
{
    model.listAll(false);
    // Built while the files still hold the first fixture, as the measure for the second.
    const SalesSummary whole(model.snapshot(), model.numbers(), settings());
    write("uncomputable");
    ASSERT_EQ(model.open("12-1998.bwl").outcome, LogModel::OpenOutcome::Opened);
    model.listAll(false);
    const SalesSummary summary(model.snapshot(), model.numbers(), settings());

    std::vector<std::string> leftOut;
    for (const UncomputableInvoice& invoice : summary.leftOut()) {
        leftOut.push_back(invoice.number);
        EXPECT_TRUE(invoice.text().starts_with("Could not show invoice " + invoice.number + ": ")) << invoice.text();
        EXPECT_FALSE(invoice.reason.empty());
    }
    EXPECT_EQ(leftOut, (std::vector<std::string>{"B-1", "B-2", "B-3", "B-4"}));
    std::vector<std::string> rows;
    for (const TDigestRow& row : summary.rows())
        rows.push_back(row.InvoiceNumber);
    EXPECT_EQ(rows, (std::vector<std::string>{"A-1001", "A-1002", "A-1005", "A-1006", "A-1007", "A-1008"}));
    // Equal totals show that not even a single line of a left out invoice was counted.
    EXPECT_EQ(summary.grandTotal(), whole.grandTotal());
    EXPECT_EQ(summary.bars(), whole.bars());
    EXPECT_EQ(summary.products(), whole.products());
    EXPECT_EQ(summary.customers(), whole.customers());
}

TEST_F(SalesSummaryTest, NoSalesDocumentsGiveNothing)
{
    // An estimate is no sale. The title is still made, with a total of $0.00.
    const SalesSummary summary(model.snapshot(), {"A-1004"}, settings());
    EXPECT_TRUE(summary.rows().empty());
    EXPECT_TRUE(summary.bars().empty());
    EXPECT_TRUE(summary.customers().empty());
    EXPECT_EQ(summary.byProductTitle("ESTIMATE"), "Invoice Totals $0.00 without shipping matching \"ESTIMATE\" (Listed by Product)");
}

TEST(SalesSummarySlices, SmallAndManyShareOneSliceNamedOther)
{
    using Named = SalesSummary::NamedTotal;
    std::vector<Named> totals;
    // Three totals of 100, then nine falling by 0.5 from 18.5 to 14.5.
    for (int i = 0; i < 12; ++i)
        totals.push_back({"C" + std::to_string(i), i < 3 ? 100.0 : 20.0 - i * 0.5});
    totals.push_back({"Nothing", 0});
    const std::vector<Named> shown = SalesSummary::slices(totals);
    // Nine totals keep their names, the first nine and also the largest; the last three become the
    // tenth slice.
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown.back().name, "Other");
    double sum = 0;
    for (const Named& entry : shown)
        sum += entry.total;
    // The three smallest, 45 together.
    EXPECT_DOUBLE_EQ(shown.back().total, 15.5 + 15 + 14.5);
    // Grouping loses no money: 300 + 180 - 31.5 = 448.5.
    EXPECT_DOUBLE_EQ(sum, 300 + 9 * 20 - 0.5 * (3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11));
    // A tiny share goes to "Other" also among few; a lone small one keeps its name.
    EXPECT_EQ(SalesSummary::slices({{"A", 100}, {"B", 1}, {"C", 1}}), (std::vector<Named>{{"A", 100}, {"Other", 2}}));
    EXPECT_EQ(SalesSummary::slices({{"A", 100}, {"B", 1}}), (std::vector<Named>{{"A", 100}, {"B", 1}}));
}

} // namespace
} // namespace bexa

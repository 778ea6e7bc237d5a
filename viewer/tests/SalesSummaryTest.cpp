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
    model.listAll(false);
    const SalesSummary summary(model.snapshot(), model.numbers());

    // The estimate A-1004 gives no row; shipping and credits are not part of the totals.
    struct Row {
        const char* number;
        int items;
        const char* customer;
        const char* status;
        long double total;
    };
    const Row expected[] = {
        {"A-1001", 2, "Ann Lee", "NET 30", 135},   {"A-1002", 1, "Bob Roe", "PAID", 22.5},
        {"A-1005", 1, "Cy Doe", "NET 60", 50},     {"A-1006", 1, "Dee Fox", "AVOID LATE FEES", 13.5},
        {"A-1007", 1, "Dee Fox", "NET 30", 0},     {"A-1008", 1, "Gus Hill", "NET 30", 40},
    };
    ASSERT_EQ(summary.rows().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const TDigestRow& row = summary.rows()[i];
        EXPECT_EQ(row.InvoiceNumber, expected[i].number);
        EXPECT_EQ(row.ItemCount, expected[i].items) << row.InvoiceNumber;
        EXPECT_EQ(row.CustomerName, expected[i].customer) << row.InvoiceNumber;
        EXPECT_EQ(row.Status, expected[i].status) << row.InvoiceNumber;
        EXPECT_EQ(row.Total, Money(expected[i].total)) << row.InvoiceNumber;
    }
    EXPECT_EQ(summary.grandTotal(), Money(261));
    // A day group closes when the date changes; the first group is the log's first day.
    EXPECT_EQ(summary.bars(), (std::vector<Bar>{{1, 157.5L, DateTime::encodeDate(1998, 12, 1)},
                                                {2, 50, DateTime::encodeDate(1998, 11, 20)},
                                                {3, 13.5L, DateTime::encodeDate(1998, 12, 20)},
                                                {4, 40, DateTime::encodeDate(1998, 12, 28)}}));
    // "widget" and "Widget" are one product, named as first met; "Zero" sold nothing.
    EXPECT_EQ(summary.products(), (std::vector<Named>{{"Widget", 75}, {"Gadget", 110}, {"Paint", 36}, {"Zero", 0}, {"Hammer", 40}}));
    EXPECT_EQ(SalesSummary::slices(summary.products()),
              (std::vector<Named>{{"Widget", 75}, {"Gadget", 110}, {"Paint", 36}, {"Hammer", 40}}));
    EXPECT_EQ(summary.customers(),
              (std::vector<Named>{{"Ann Lee", 135}, {"Bob Roe", 22.5}, {"Cy Doe", 50}, {"Dee Fox", 13.5}, {"Gus Hill", 40}}));

    const std::string title = model.listing().title;
    EXPECT_EQ(summary.byDateTitle(title, model.firstDate(), model.lastDate(), "mmm dd, yyyy"),
              "Invoice Totals $261.00 matching \"Month of December, 1998\" (Dec 01, 1998 to Dec 28, 1998)");
    EXPECT_EQ(summary.byProductTitle(title),
              "Invoice Totals $261.00 matching \"Month of December, 1998\" (Listed by Product)");
    EXPECT_EQ(summary.byCustomerTitle(title),
              "Invoice Totals $261.00 matching \"Month of December, 1998\" (Listed by Customer)");
}

TEST_F(SalesSummaryTest, ADayWithoutSalesLeavesAGap)
{
    const SalesSummary summary(model.snapshot(), {"A-1002", "A-1007", "A-1008"});
    // A-1007 (12/20) totals 0: no bar, but the later day still counts it.
    EXPECT_EQ(summary.bars(), (std::vector<Bar>{{1, 22.5L, DateTime::encodeDate(1998, 12, 1)},
                                                {3, 40, DateTime::encodeDate(1998, 12, 28)}}));
}

TEST_F(SalesSummaryTest, NoSalesDocumentsGiveNothing)
{
    const SalesSummary summary(model.snapshot(), {"A-1004"});
    EXPECT_TRUE(summary.rows().empty());
    EXPECT_TRUE(summary.bars().empty());
    EXPECT_TRUE(summary.customers().empty());
    EXPECT_EQ(summary.byProductTitle("ESTIMATE"), "Invoice Totals $0.00 matching \"ESTIMATE\" (Listed by Product)");
}

} // namespace
} // namespace bexa

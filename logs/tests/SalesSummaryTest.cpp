#include "logs/SalesSummary.h"

#include "logs/LogModel.h"
#include "logs/tests/FixtureLogs.h"
#include "platform/core/IoError.h"

#include <cmath>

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
    const SalesSummary summary(model.snapshot(), model.numbers(), settings());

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
    EXPECT_EQ(summary.bars(), (std::vector<Bar>{{1, 157.5L, "Dec 01, 1998"}, {2, 50, "Nov 20, 1998"}, {3, 13.5L, "Dec 20, 1998"},
                                                {4, 40, "Dec 28, 1998"}}));
    // "widget" and "Widget" are one product, named as first met; "Zero" sold nothing.
    EXPECT_EQ(summary.products(), (std::vector<Named>{{"Widget", 75}, {"Gadget", 110}, {"Paint", 36}, {"Zero", 0}, {"Hammer", 40}}));
    EXPECT_EQ(SalesSummary::slices(summary.products()),
              (std::vector<Named>{{"Widget", 75}, {"Gadget", 110}, {"Paint", 36}, {"Hammer", 40}}));
    EXPECT_EQ(summary.customers(),
              (std::vector<Named>{{"Ann Lee", 135}, {"Bob Roe", 22.5}, {"Cy Doe", 50}, {"Dee Fox", 13.5}, {"Gus Hill", 40}}));

    const std::string title = model.listing().title;
    EXPECT_EQ(summary.byDateTitle(title, model.firstDate(), model.lastDate()),
              "Invoice Totals $261.00 without shipping matching \"Month of December, 1998\" (Dec 01, 1998 to Dec 28, 1998)");
    EXPECT_EQ(summary.byProductTitle(title),
              "Invoice Totals $261.00 without shipping matching \"Month of December, 1998\" (Listed by Product)");
    EXPECT_EQ(summary.byCustomerTitle(title),
              "Invoice Totals $261.00 without shipping matching \"Month of December, 1998\" (Listed by Customer)");
}

TEST_F(SalesSummaryTest, ADayWithoutSalesLeavesAGap)
{
    const SalesSummary summary(model.snapshot(), {"A-1002", "A-1007", "A-1008"}, settings());
    // A-1007 (12/20) totals 0: no bar, but the later day still counts it.
    EXPECT_EQ(summary.bars(), (std::vector<Bar>{{1, 22.5L, "Dec 01, 1998"}, {3, 40, "Dec 28, 1998"}}));
}

// Four invoices no 32-bit count of cents can total are named, and the digest and charts
// are those of the others, as if the four were not filed.
TEST_F(SalesSummaryTest, InvoicesThatCannotBeComputedAreNamedAndTheOthersSummed)
{
    model.listAll(false);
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
    EXPECT_EQ(summary.grandTotal(), whole.grandTotal());
    EXPECT_EQ(summary.bars(), whole.bars());
    EXPECT_EQ(summary.products(), whole.products());
    EXPECT_EQ(summary.customers(), whole.customers());
}

TEST_F(SalesSummaryTest, NoSalesDocumentsGiveNothing)
{
    const SalesSummary summary(model.snapshot(), {"A-1004"}, settings());
    EXPECT_TRUE(summary.rows().empty());
    EXPECT_TRUE(summary.bars().empty());
    EXPECT_TRUE(summary.customers().empty());
    EXPECT_EQ(summary.byProductTitle("ESTIMATE"), "Invoice Totals $0.00 without shipping matching \"ESTIMATE\" (Listed by Product)");
}

// The charts sum what the invoices print less shipping: each line after its discount plus
// its taxes, every figure to the cent. Worked out by hand from the printed invoices.
TEST_F(SalesSummaryTest, ChartsSumThePrintedInvoicesLessShipping)
{
    rewrite("printed");
    ASSERT_EQ(model.open("12-1998.bwl").outcome, LogModel::OpenOutcome::Opened);
    model.listAll(false);
    const SalesSummary summary(model.snapshot(), model.numbers(), settings());

    struct Case {
        const char* number;
        const char* what;
        long double printedTotal;
        long double shipping;
    };
    const Case cases[] = {
        // 189.99 less 19.00 discount, plus 9.40 tax on the discounted amount.
        {"P-1", "discount and tax on one line", 195.14L, 14.75L},
        // 59.97 + 4.35 + 0.90, and 2.33 + 0.21.
        {"P-2", "two taxes", 82.51L, 14.75L},
        // 105.00 less a returned 21.00; the credit of 25.00 comes after the total.
        {"P-3", "a credit", 89.00L, 5.00L},
    };
    ASSERT_EQ(summary.rows().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(summary.rows()[i].InvoiceNumber, cases[i].number);
        EXPECT_EQ(summary.rows()[i].Total, Money(cases[i].printedTotal) - Money(cases[i].shipping)) << cases[i].what;
    }
    EXPECT_EQ(summary.grandTotal(), Money(332.15L));
    using Cents = std::vector<std::pair<std::string, long long>>;
    const auto cents = [](const auto& entries) {
        Cents result;
        for (const auto& entry : entries)
            result.emplace_back(entry.name, std::llround(entry.total * 100));
        return result;
    };
    EXPECT_EQ(cents(summary.customers()), (Cents{{"Kay Orr", 18039 + 6776}, {"Lou Pratt", 8400}}));
    EXPECT_EQ(cents(summary.products()), (Cents{{"Grinder", 18039 + 10500}, {"File", 6522}, {"Screw", 254}, {"Return", -2100}}));
    std::vector<long long> bars;
    for (const Bar& bar : summary.bars())
        bars.push_back(std::llround(bar.total * 100));
    EXPECT_EQ(bars, (std::vector<long long>{18039 + 6776, 8400}));
}

// The two files are read side by side; which one could not be read is told as when the
// item file was read first.
TEST_F(SalesSummaryTest, AFileThatCannotBeReadIsNamedItemFileFirst)
{
    // A folder where a file is expected opens, and fails at its first read.
    const std::filesystem::path unreadableLog = folder.file("unreadable.bwl");
    const std::filesystem::path unreadableItems = folder.file("unreadable.bwi");
    std::filesystem::create_directory(unreadableLog);
    std::filesystem::create_directory(unreadableItems);
    const std::filesystem::path log = folder.file("12-1998.bwl");
    const std::filesystem::path items = folder.file("12-1998.bwi");
    struct Case {
        std::filesystem::path log;
        std::filesystem::path items;
        std::filesystem::path named;
    };
    for (const Case& each : {Case{unreadableLog, items, unreadableLog}, Case{log, unreadableItems, unreadableItems},
                             Case{unreadableLog, unreadableItems, unreadableItems}}) {
        const LogSnapshot snapshot(each.log, each.items);
        try {
            const SalesSummary summary(snapshot, model.numbers(), settings());
            ADD_FAILURE() << "summed " << each.log << " and " << each.items;
        } catch (const IoError& error) {
            EXPECT_NE(std::string(error.what()).find(each.named.string()), std::string::npos) << error.what();
        }
    }
}

TEST(SalesSummarySlices, SmallAndManyShareOneSliceNamedOther)
{
    using Named = SalesSummary::NamedTotal;
    std::vector<Named> totals;
    for (int i = 0; i < 12; ++i)
        totals.push_back({"C" + std::to_string(i), i < 3 ? 100.0 : 20.0 - i * 0.5});
    totals.push_back({"Nothing", 0});
    const std::vector<Named> shown = SalesSummary::slices(totals);
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown.back().name, "Other");
    double sum = 0;
    for (const Named& entry : shown)
        sum += entry.total;
    EXPECT_DOUBLE_EQ(shown.back().total, 15.5 + 15 + 14.5);
    EXPECT_DOUBLE_EQ(sum, 300 + 9 * 20 - 0.5 * (3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 11));
    // A tiny share goes to "Other" also among few; a lone small one keeps its name.
    EXPECT_EQ(SalesSummary::slices({{"A", 100}, {"B", 1}, {"C", 1}}), (std::vector<Named>{{"A", 100}, {"Other", 2}}));
    EXPECT_EQ(SalesSummary::slices({{"A", 100}, {"B", 1}}), (std::vector<Named>{{"A", 100}, {"B", 1}}));
}

// The nine largest keep their slices wherever they are met; equal totals rank by name.
TEST(SalesSummarySlices, TheNineLargestKeepTheirSlices)
{
    // Twelve customers named after their rank; where the largest is met varies.
    const auto totals = [](std::vector<std::pair<std::string, double>> entries) {
        std::vector<Named> named;
        for (auto& [name, total] : entries)
            named.push_back({std::move(name), total});
        return named;
    };
    const std::vector<std::pair<std::string, double>> ranked = {
        {"R01", 5000}, {"R02", 1200}, {"R03", 1100}, {"R04", 1000}, {"R05", 900}, {"R06", 800},
        {"R07", 700},  {"R08", 600},  {"R09", 500},  {"R10", 450},  {"R11", 300}, {"R12", 280},
    };
    const auto keptNames = [](const std::vector<Named>& shown) {
        std::vector<std::string> names;
        for (const Named& entry : shown)
            names.push_back(entry.name);
        std::ranges::sort(names);
        return names;
    };
    const std::vector<std::string> nineLargest = {"Other", "R01", "R02", "R03", "R04", "R05",
                                                  "R06", "R07", "R08", "R09"};
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, double>> entries;
        std::vector<std::string> kept;
    };
    std::vector<std::pair<std::string, double>> largestLast(ranked.begin() + 1, ranked.end());
    largestLast.push_back(ranked.front());
    std::vector<std::pair<std::string, double>> largestInTheMiddle(ranked.begin() + 1, ranked.end());
    largestInTheMiddle.insert(largestInTheMiddle.begin() + 5, ranked.front());
    std::vector<std::pair<std::string, double>> smallestFirst(ranked.rbegin(), ranked.rend());
    // Three of 500 for the ninth place: the first by name keeps it.
    std::vector<std::pair<std::string, double>> tie = ranked;
    tie[9] = {"Q10", 500};
    tie[10] = {"P11", 500};
    const Case cases[] = {
        {"largest met first", ranked, nineLargest},
        {"largest met last", largestLast, nineLargest},
        {"largest in the middle", largestInTheMiddle, nineLargest},
        {"smallest met first", smallestFirst, nineLargest},
        {"tie at the ninth place", tie,
         {"Other", "P11", "R01", "R02", "R03", "R04", "R05", "R06", "R07", "R08"}},
    };
    for (const Case& c : cases) {
        const std::vector<Named> shown = SalesSummary::slices(totals(c.entries));
        EXPECT_EQ(keptNames(shown), c.kept) << c.what;
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().name, "Other") << c.what;
        double shownSum = 0;
        for (const Named& entry : shown)
            shownSum += entry.total;
        double sum = 0;
        for (const auto& entry : c.entries)
            sum += entry.second;
        EXPECT_DOUBLE_EQ(shownSum, sum) << c.what;
    }
}

} // namespace
} // namespace bexa

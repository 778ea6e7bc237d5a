#include "records/InvoiceAmounts.h"
#include "records/InvoiceCalculator.h"
#include "records/Real48.h"
#include "RecordTestFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace bexa {
namespace {

TEST(Money, ExactHalvesGoToTheEvenCent)
{
    const Money a(0.10L);
    const Money b(0.125L);
    EXPECT_EQ(b.roundedToCents().value(), Real48::round(0.12L));
    EXPECT_EQ((a + b).value(), Real48::round(0.22L));

    const Money c(0.375L);
    EXPECT_EQ(c.roundedToCents().value(), Real48::round(0.38L));
    EXPECT_EQ((Money(1) - c).value(), Real48::round(0.62L));
}

TEST(Money, CountOfCentsMustFitThirtyTwoBits)
{
    EXPECT_EQ(Money(21474836.47L).roundedToCents().value(), Real48::round(21474836.47L));
    EXPECT_EQ(Money(-21474836.48L).roundedToCents().value(), Real48::round(-21474836.48L));
    EXPECT_THROW(Money(21474836.48L).roundedToCents(), InvalidFloatOperation);
    EXPECT_THROW(Money(-21474836.49L).roundedToCents(), InvalidFloatOperation);

    const Money a(21474836.0L);
    const Money b(0.481L);
    EXPECT_THROW(a + b, InvalidFloatOperation);
    EXPECT_EQ(b.roundedToCents().value(), Real48::round(0.48L));
}

struct Line {
    long double quantity, unitCost, tax1, tax2;
};

struct TotalsCase {
    const char* name;
    std::vector<Line> lines;
    double shipping;
    double credit;
    long double total;
    long double due;
};

// The figures the printed invoice shows for the same lines.
const TotalsCase TotalsCases[] = {
    {"tax1", {{2, 10, 5, 0}}, 3.5, 0, 24.50L, 24.50L},
    {"discount taxes the discounted amount", {{2, 10, 5, -10}}, 3.5, 0, 22.40L, 22.40L},
    {"credit amount", {{2, 10, 5, 0}}, 3.5, 5, 24.50L, 19.50L},
    {"credit percentage", {{2, 10, 5, 0}}, 3.5, -10, 24.50L, 22.05L},
    {"printed example", {{2, 10, 7, 0}}, 0, -10, 21.40L, 19.26L},
    {"credit above total", {{2, 10, 7, 0}}, 0, 25, 21.40L, -3.60L},
    {"discount format example", {{2, 10, 7, -10}}, 0, 0, 19.26L, 19.26L},
    {"lines round to cents one by one", {{1, 0.333L, 0, 0}, {1, 0.333L, 0, 0}, {1, 0.333L, 0, 0}}, 0, 0, 0.99L, 0.99L},
    {"non-positive quantities print nothing", {{0, 10, 0, 0}, {-1, 10, 0, 0}, {1, 1, 0, 0}}, 0, 0, 1.00L, 1.00L},
    {"shipping alone", {}, 3.5, 0, 3.50L, 3.50L},
};

TEST(InvoiceCalculator, TotalsAsPrinted)
{
    for (const TotalsCase& c : TotalsCases) {
        InvoiceCalculator calculator;
        for (const Line& line : c.lines)
            calculator.addLine(Real48::round(line.quantity), Real48::round(line.unitCost),
                               Real48::round(line.tax1), Real48::round(line.tax2));
        const auto totals = calculator.finish(Money(c.shipping), Credit::fromStored(c.credit));
        EXPECT_EQ(totals.total.value(), Real48::round(c.total)) << c.name;
        EXPECT_EQ(totals.due.value(), Real48::round(c.due)) << c.name;
    }
}

TEST(InvoiceCalculator, KeepsTheTaxLinesApart)
{
    InvoiceCalculator calculator;
    calculator.addLine(2, 10, 7, -10);
    EXPECT_EQ(calculator.subtotal().value(), 20.0L);
    EXPECT_EQ(calculator.tax1Total().value(), Real48::round(1.26L));
    EXPECT_EQ(calculator.tax2Total().value(), -2.0L);
}

class InvoiceAmountsFiles : public ::testing::Test {
protected:
    void addInvoice(const std::string& number, double shipping, double credit,
                    const std::vector<Line>& lines)
    {
        InvoiceRecord record;
        record.InvoiceNumber = number;
        record.ShippingCost = shipping;
        record.Credit = credit;
        log.append(record);
        addItems(number, lines);
    }

    void addItems(const std::string& number, const std::vector<Line>& lines)
    {
        for (const Line& line : lines) {
            InvoiceItemRecord item;
            item.InvoiceNumber = number;
            item.Quantity = line.quantity;
            item.UnitCost = line.unitCost;
            item.Tax1 = line.tax1;
            item.Tax2 = line.tax2;
            items.append(item);
        }
    }

    RecordTestFolder folder;
    LogFile log = OpenLogFile("12-1998.bwl");
    ItemFile items = OpenItemFile("12-1998.bwi");
};

TEST_F(InvoiceAmountsFiles, TotalAndBalanceFromTheFiles)
{
    addInvoice("A1", 3.5, -10, {{2, 10, 5, 0}});
    addInvoice("a1", 0, 0, {{1, 100, 0, 0}}); // differs only in case: not counted for A1
    addInvoice("A1", 99, 0, {});               // a second record: only the first counts
    addItems("A1", {{1, 1, 0, 0}});            // items of A1 anywhere in the file

    EXPECT_EQ(InvoiceTotal(log, items, "A1").value(), Real48::round(25.50L));
    EXPECT_EQ(InvoiceBalance(log, items, "A1").value(), Real48::round(22.95L));
    EXPECT_EQ(InvoiceTotal(log, items, "a1").value(), 100.0L);
}

TEST_F(InvoiceAmountsFiles, MissingInvoices)
{
    addInvoice("SHIP", 3.5, 0, {});
    addItems("LOST", {{1, 2, 0, 0}});
    EXPECT_EQ(InvoiceTotal(log, items, "SHIP").value(), 3.5L);
    EXPECT_EQ(InvoiceTotal(log, items, "LOST").value(), 2.0L);
    EXPECT_EQ(InvoiceBalance(log, items, "LOST").value(), 2.0L);
    EXPECT_EQ(InvoiceTotal(log, items, "NONE").value(), 0.0L);
}

TEST_F(InvoiceAmountsFiles, SumsEqualTheOneByOneFigures)
{
    addInvoice("1", 3.5, 5, {{2, 10, 5, 0}, {1, 0.99L, 8.25L, 0}});
    addInvoice("2", 0, -15, {{3, 19.99L, 7, -5}});
    addInvoice("3", 1.25, 0, {{1, 7.5L, 0, 0}});
    const std::vector<std::string> rows = {"1", "2", "3", "2", "missing"};

    long double totals = 0;
    long double balances = 0;
    for (const std::string& number : rows) {
        totals = Real48::round(totals + InvoiceTotal(log, items, number).value());
        balances = Real48::round(balances + InvoiceBalance(log, items, number).value());
    }
    EXPECT_EQ(SumInvoiceTotals(log, items, rows).value(), totals);
    EXPECT_EQ(SumInvoiceBalances(log, items, rows).value(), balances);
    EXPECT_EQ(SumInvoiceTotals(log, items, {}).value(), 0.0L);
}

TEST(InvoiceAmounts, DateSpan)
{
    const std::vector<DateTimeValue> dates = {36000.5, 35990.25, 36010.0};
    EXPECT_EQ(EarliestDate(dates), 35990.25);
    EXPECT_EQ(LatestDate(dates), 36010.0);
    EXPECT_EQ(EarliestDate({}), 0.0);
    EXPECT_EQ(LatestDate({}), 0.0);
}

} // namespace
} // namespace bexa

/*
 * These tests pin invoice arithmetic to the cent: amounts are held as 6-byte reals, rounded half
 * to even, and refused once their cents leave a signed 32-bit count. The first tests check Money
 * and CentsSum alone, the next feed lines into InvoiceCalculator and read totals after finish, and
 * the later ones file log and item records in a test folder and total them by invoice number. The
 * FiledInvoices tests compare the figures computed from an unfiled invoice with those computed
 * from its records on disk. Comparisons are exact, so running sums in the tests are rounded after
 * each step as the code under test does.
 */
#include "records/CentsSum.h"
#include "records/InvoiceAmounts.h"
#include "records/InvoiceCalculator.h"
#include "records/Real48.h"
#include "RecordTestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace bexa {
namespace {

TEST(Money, ExactHalvesGoToTheEvenCent)
{
    const Money a(0.10L);
    const Money b(0.125L);
    // Decimal fractions such as 0.12 have no exact binary form, so the expected literal must pass
    // through Real48::round too; compared directly, the long double would differ in its low bits.
    EXPECT_EQ(b.roundedToCents().value(), Real48::round(0.12L));
    EXPECT_EQ((a + b).value(), Real48::round(0.22L));

    const Money c(0.375L);
    EXPECT_EQ(c.roundedToCents().value(), Real48::round(0.38L));
    EXPECT_EQ((Money(1) - c).value(), Real48::round(0.62L));
}

// Rounding depends on the even cent and not on the sign: 62.5 goes down to 62 while 87.5 goes up
// to 88, and -12.5 becomes -12 while -37.5 becomes -38. The large amounts show that the rule still
// holds near the 32-bit limit.
TEST(Money, HalvesOfACentGoToTheEvenCentOnBothSides)
{
    // Exact halves in binary, so only the rounding rule decides.
    const std::pair<long double, long double> cases[] = {
        {0.625L, 0.62L},
        {0.875L, 0.88L},
        {-0.125L, -0.12L},
        {-0.375L, -0.38L},
        {10000000.625L, 10000000.62L},
        {21474836.375L, 21474836.38L},
        {-21474836.375L, -21474836.38L},
    };
    for (const auto& [amount, cents] : cases)
        EXPECT_EQ(Money(amount).roundedToCents().value(), Real48::round(cents))
            << static_cast<double>(amount);
}

// The range is that of a signed 32-bit integer, so it is lopsided: 2147483647 cents is the highest
// count and -2147483648 the lowest. One cent beyond either end throws instead of wrapping.
TEST(Money, CountOfCentsMustFitThirtyTwoBits)
{
    EXPECT_EQ(Money(21474836.47L).roundedToCents().value(), Real48::round(21474836.47L));
    EXPECT_EQ(Money(-21474836.48L).roundedToCents().value(), Real48::round(-21474836.48L));
    EXPECT_THROW(Money(21474836.48L).roundedToCents(), InvalidFloatOperation);
    EXPECT_THROW(Money(-21474836.49L).roundedToCents(), InvalidFloatOperation);

    // Both operands fit on their own, but 2147483600 + 48 cents is 2147483648, one above the
    // maximum, so the addition itself has to check its result.
    const Money a(21474836.0L);
    const Money b(0.481L);
    EXPECT_THROW(a + b, InvalidFloatOperation);
    EXPECT_EQ(b.roundedToCents().value(), Real48::round(0.48L));
}

// Money::fits answers with a bool for input that could not become an amount, including NaN,
// infinities and 1e39, which is already beyond the range of a 6-byte real. Callers can ask it
// without catching anything.
TEST(Money, ATypedAmountFitsWhenItsCentsDo)
{
    const std::pair<long double, bool> cases[] = {
        {0, true},
        {21474836.47L, true},
        {-21474836.48L, true},
        {21474837, false},
        {-21474836.49L, false},
        {1e12L, false},
        {1e30L, false},
        {-1e30L, false},
        {1e39L, false},
        {std::numeric_limits<long double>::quiet_NaN(), false},
        {std::numeric_limits<long double>::infinity(), false},
        {-std::numeric_limits<long double>::infinity(), false},
    };
    for (const auto& [amount, fits] : cases)
        EXPECT_EQ(Money::fits(amount), fits) << static_cast<double>(amount);
}

TEST(Money, SumsFitOnlyWhenEveryAmountTheyMakeDoes)
{
    // The whole calculation runs inside the callable given to sumsFit, including the construction
    // of Money from the shipping, so a failure at any step of it counts as not fitting.
    const auto total = [](long double quantity, long double unitCost, long double shipping) {
        return Money::sumsFit([&] {
            InvoiceCalculator lines;
            lines.addLine(quantity, unitCost, 0, 0);
            lines.finish(Money(shipping), Credit());
        });
    };
    // Two units at 10000000 make 20000000, and shipping of 1474836.47 brings the total to exactly
    // 21474836.47, the largest amount allowed. The next case adds one cent more.
    EXPECT_TRUE(total(2, 10000000, 1474836.47L));
    EXPECT_FALSE(total(2, 10000000, 1474836.48L)) << "the total leaves 32-bit cents";
    EXPECT_FALSE(total(1e20L, 1e20L, 0)) << "a line amount past the 6-byte real";
    EXPECT_FALSE(total(1, 1, std::numeric_limits<long double>::quiet_NaN()));
}

// CentsSum has to give the same value as repeated operator+, and to throw at the same step. Each
// round runs both side by side from zero and compares them after every successful addition.
TEST(CentsSum, AddsAsOperatorPlusAddsToASumOfCents)
{
    // Amounts with parts of a cent, halves on both sides, and sums up to the 32-bit limit.
    const long double amounts[] = {0.125L, 0.375L, -0.625L, 19.99L * 3 * 0.0825L, 0.333L, -0.005L,
                                   10000000.625L, 11474836.47L, -21474836.48L, 8.875L, -0.015L};
    // The fixed seed repeats the same sequence on each run, so the round and step in a failure
    // message can be found again.
    std::mt19937 random(17);
    for (int round = 0; round < 2000; ++round) {
        Money expected;
        CentsSum sum;
        for (int step = 0; step < 8; ++step) {
            // The factor of 1 to 3 turns the listed amounts into more halves and sends some sums
            // over the limit: -21474836.48 fits once, but twice that amount does not.
            const Money amount(amounts[random() % std::size(amounts)] * (random() % 3 + 1));
            bool expectedThrew = false;
            try {
                expected = expected + amount;
            } catch (const InvalidFloatOperation&) {
                expectedThrew = true;
            }
            // When operator+ refuses the amount, add must refuse it as well. The round ends there,
            // so nothing is asserted about the value a CentsSum holds after a failed add.
            if (expectedThrew) {
                EXPECT_THROW(sum.add(amount), InvalidFloatOperation) << static_cast<double>(amount.value());
                break;
            }
            sum.add(amount);
            ASSERT_EQ(sum.value().value(), expected.value()) << "round " << round << ", step " << step;
        }
    }
}

// The taxes are percentages of the line. A negative tax2 is a discount, taken off before tax1 is
// applied: 2 x 10 with tax2 -10 leaves 18, and a tax1 of 5 then adds 0.90.
struct Line {
    long double quantity, unitCost, tax1, tax2;
};

// The sign of the credit selects its meaning: a positive value is an amount and a negative one a
// percentage of the total. With a total of 24.50, a credit of 5 leaves 19.50 due, and -10 leaves
// 22.05. An amount above the total makes the balance negative, as in 21.40 - 25 = -3.60.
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

// Lines are rounded to cents before they are added, which the 0.333 case shows: three lines of
// 0.33 make 0.99, whereas rounding only the sum of 0.999 would give 1.00.
TEST(InvoiceCalculator, TotalsAsPrinted)
{
    for (const TotalsCase& c : TotalsCases) {
        InvoiceCalculator calculator;
        // Each figure is reduced to its 6-byte value first, so these cases cover the arithmetic
        // and not how the calculator treats wider input; printedTotals passes the wider values.
        for (const Line& line : c.lines)
            calculator.addLine(Real48::round(line.quantity), Real48::round(line.unitCost),
                               Real48::round(line.tax1), Real48::round(line.tax2));
        const auto totals = calculator.finish(Money(c.shipping), Credit::fromStored(c.credit));
        EXPECT_EQ(totals.total.value(), Real48::round(c.total)) << c.name;
        EXPECT_EQ(totals.due.value(), Real48::round(c.due)) << c.name;
    }
}

// The discount is 10 % of 20, so tax2 totals -2.00, and tax1 is 7 % of the remaining 18, which is
// 1.26. The subtotal stays at 20 because it is taken before both, and all three can be read
// without calling finish.
TEST(InvoiceCalculator, KeepsTheTaxLinesApart)
{
    InvoiceCalculator calculator;
    calculator.addLine(2, 10, 7, -10);
    EXPECT_EQ(calculator.subtotal().value(), 20.0L);
    EXPECT_EQ(calculator.tax1Total().value(), Real48::round(1.26L));
    EXPECT_EQ(calculator.tax2Total().value(), -2.0L);
}

InvoiceRecord logRecord(const std::string& number, double shipping, double credit)
{
    InvoiceRecord record;
    record.InvoiceNumber = number;
    record.ShippingCost = shipping;
    record.Credit = credit;
    return record;
}

// The invoice number is the link between an item and its log record, so it is copied into each
// item. The order of the lines is kept.
std::vector<InvoiceItemRecord> itemRecords(const std::string& number, const std::vector<Line>& lines)
{
    std::vector<InvoiceItemRecord> records;
    for (const Line& line : lines) {
        InvoiceItemRecord item;
        item.InvoiceNumber = number;
        item.Quantity = line.quantity;
        item.UnitCost = line.unitCost;
        item.Tax1 = line.tax1;
        item.Tax2 = line.tax2;
        records.push_back(item);
    }
    return records;
}

// The folder is declared ahead of the two files, so it is constructed before they are opened and
// destroyed after them. Reordering these members would change that.
class InvoiceAmountsFiles : public ::testing::Test {
protected:
    void addInvoice(const std::string& number, double shipping, double credit,
                    const std::vector<Line>& lines)
    {
        log.append(logRecord(number, shipping, credit));
        addItems(number, lines);
    }

    // Appends items without a log record, which lets a test create items whose invoice was never
    // logged, or place items of one invoice after those of another.
    void addItems(const std::string& number, const std::vector<Line>& lines)
    {
        items.append(itemRecords(number, lines));
    }

    RecordTestFolder folder;
    LogFile log = OpenLogFile("12-1998.bwl");
    ItemFile items = OpenItemFile("12-1998.bwi");
};

// A1 has a line of 20 plus 5 % tax, a later line of 1 and shipping of 3.50, so its total is 25.50,
// and the 10 % credit leaves 22.95. The 99 of shipping in the second A1 record would show up at
// once if it were counted.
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

// Either half of an invoice may be absent. Without items the total is the shipping; without a log
// record there is neither shipping nor credit, so total and balance agree; with neither, the
// result is 0 and not an error.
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
    // A number listed twice is counted twice, and one that is not on file adds 0.
    const std::vector<std::string> rows = {"1", "2", "3", "2", "missing"};

    long double totals = 0;
    long double balances = 0;
    for (const std::string& number : rows) {
        // Rounding to 6 bytes after each addition mirrors a running sum kept in that format.
        // Adding in long double and rounding once at the end could differ in the last bits and
        // fail the exact comparison below.
        totals = Real48::round(totals + InvoiceTotal(log, items, number).value());
        balances = Real48::round(balances + InvoiceBalance(log, items, number).value());
    }
    EXPECT_EQ(SumInvoiceTotals(log, items, rows).value(), totals);
    EXPECT_EQ(SumInvoiceBalances(log, items, rows).value(), balances);
    EXPECT_EQ(SumInvoiceTotals(log, items, {}).value(), 0.0L);
}

// An invoice as the form holds it before filing: 8-byte prices and taxes, quantities and
// amounts as typed.
struct FormInvoice {
    std::vector<Line> lines;
    double shipping = 0;
    double credit = 0;
};

// Passes the values on as the form holds them, without rounding them to 6 bytes. Agreement with
// the filed amounts therefore depends on the calculator treating wide input just as it treats
// stored input.
InvoiceCalculator::Totals printedTotals(const FormInvoice& invoice)
{
    InvoiceCalculator calculator;
    for (const Line& line : invoice.lines)
        calculator.addLine(line.quantity, line.unitCost, line.tax1, line.tax2);
    return calculator.finish(Money(invoice.shipping), Credit::fromStored(invoice.credit));
}

class FiledInvoices : public ::testing::Test {
protected:
    struct Filed {
        Money total;
        Money due;
    };

    // Files each invoice twice, the second time without its credit, where the balance is
    // the total; returns the numbers filed.
    std::vector<std::string> file(const std::vector<FormInvoice>& invoices)
    {
        std::vector<InvoiceRecord> records;
        std::vector<InvoiceItemRecord> lines;
        std::vector<std::string> numbers;
        // The credit is a separate argument so that the same invoice can be filed again with 0 in
        // its place. Numbers, records and items are gathered first and written with one append per
        // file.
        const auto add = [&](const std::string& number, const FormInvoice& invoice, double credit) {
            numbers.push_back(number);
            records.push_back(logRecord(number, invoice.shipping, credit));
            std::ranges::copy(itemRecords(number, invoice.lines), std::back_inserter(lines));
        };
        for (std::size_t i = 0; i < invoices.size(); ++i) {
            // Each invoice adds two neighbouring numbers, such as "0" and "0 without credit", so
            // invoice i is at 2i and its copy without credit at 2i + 1. fileAndReadBack relies on
            // this order.
            add(std::to_string(i), invoices[i], invoices[i].credit);
            add(std::to_string(i) + " without credit", invoices[i], 0);
        }
        OpenLogFile(LogName).append(records);
        OpenItemFile(ItemName).append(lines);
        return numbers;
    }

    // The total and balance the viewer and the mailer compute once the invoices are filed,
    // read back through the record bytes on disk in one pass over the files.
    std::vector<Filed> fileAndReadBack(const std::vector<FormInvoice>& invoices)
    {
        const std::vector<std::string> numbers = file(invoices);
        const std::vector<Money> balances =
            DigestAmountsOf(OpenLogFile(LogName), OpenItemFile(ItemName), numbers).balances;
        std::vector<Filed> filed;
        // The balances come back in the order of the numbers, two per invoice: the credited copy
        // at i gives the amount due, and the uncredited one at i + 1 gives the total.
        for (std::size_t i = 0; i < balances.size(); i += 2)
            filed.push_back({balances[i + 1], balances[i]});
        return filed;
    }

    static constexpr const char* LogName = "12-2026.bwl";
    static constexpr const char* ItemName = "12-2026.bwi";
    RecordTestFolder folder;
};

TEST_F(FiledInvoices, PrintedTotalsAreTheFiledOnes)
{
    // Prices and taxes whose 8-byte and 6-byte values fall on either side of a half cent.
    const struct {
        const char* name;
        // The literals carry no L suffix on purpose of the comparison: each keeps its 8-byte value
        // when widened to long double. For 12 x 8.65, 2.5 % of 103.80 is nominally 2.595, and the
        // expected total of 106.39 requires that it count as 2.59.
        FormInvoice invoice;
        long double total;
    } cases[] = {
        {"second tax of 2.5 % on 12 x 8.65", {{{12, 8.65, 0, 2.5}}}, 106.39L},
        {"first tax of 5 % on 0.70", {{{1, 0.70, 5, 0}}}, 0.73L},
        {"discount of 2.5 % on 12 x 8.65", {{{12, 8.65, 0, -2.5}}}, 101.21L},
    };
    std::vector<FormInvoice> invoices;
    for (const auto& c : cases)
        invoices.push_back(c.invoice);
    const auto filed = fileAndReadBack(invoices);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(filed[i].total.value(), Real48::round(cases[i].total)) << cases[i].name;
        EXPECT_EQ(printedTotals(cases[i].invoice).total.value(), Real48::round(cases[i].total))
            << cases[i].name;
    }
}

// Repeated zeros in the tables make untaxed lines and whole quantities more frequent. One price in
// four is divided by 10 and so can have a third decimal, which gives line amounts with parts of a
// cent. A quantity can be 0, and the credit is an amount, a percentage or absent.
FormInvoice randomInvoice(std::mt19937& random)
{
    const auto pick = [&](auto const& values) { return values[random() % std::size(values)]; };
    const auto cents = [&](int most) { return static_cast<double>(random() % most + 1) / 100; };
    static constexpr double Tax1s[] = {0, 0, 5, 6.25, 7, 8.25, 8.875, 15};
    static constexpr double Tax2s[] = {0, 0, 0, 2.5, 1.5, -10, -12.5, -7.75, -2.5};
    static constexpr long double Fractions[] = {0, 0, 0, 0.25L, 0.5L, 0.125L, 0.1L, 0.333L};
    FormInvoice invoice;
    const int lines = static_cast<int>(random() % 8) + 1;
    for (int i = 0; i < lines; ++i) {
        const long double quantity = static_cast<long double>(random() % 20) + pick(Fractions);
        const double unitCost = random() % 4 == 0 ? cents(100000) / 10 : cents(100000);
        invoice.lines.push_back({quantity, unitCost, pick(Tax1s), pick(Tax2s)});
    }
    if (random() % 2 == 0)
        invoice.shipping = cents(5000);
    switch (random() % 3) {
    case 0: invoice.credit = cents(20000); break;
    case 1: invoice.credit = -pick(Tax1s); break;
    default: break;
    }
    return invoice;
}

TEST_F(FiledInvoices, RandomInvoicesPrintWhatIsFiled)
{
    std::mt19937 random(20261217);
    std::vector<FormInvoice> invoices(4000);
    std::ranges::generate(invoices, [&] { return randomInvoice(random); });
    const auto filed = fileAndReadBack(invoices);
    int disagreeing = 0;
    for (std::size_t i = 0; i < invoices.size(); ++i) {
        const InvoiceCalculator::Totals printed = printedTotals(invoices[i]);
        // The counter goes up inside the failure message, so it counts only invoices that
        // disagree. The loop stops at the fifth, which keeps a systematic error from printing
        // thousands of messages.
        if (printed.total != filed[i].total || printed.due != filed[i].due)
            ADD_FAILURE() << "invoice " << i << " prints " << printed.total.value() << " due "
                          << printed.due.value() << ", filed " << filed[i].total.value() << " due "
                          << filed[i].due.value() << " (" << ++disagreeing << " so far)";
        if (disagreeing == 5)
            break;
    }
}

TEST_F(FiledInvoices, DigestOfAWholeLogAddsUpItsInvoicesOneByOne)
{
    std::mt19937 random(1998);
    std::vector<FormInvoice> invoices(40);
    std::ranges::generate(invoices, [&] { return randomInvoice(random); });
    std::vector<std::string> rows = file(invoices);
    // The first number appears a second time and an unknown one is added, so the digest must count
    // repeated rows again and still return a balance for a row without records.
    rows.push_back(rows.front());
    rows.push_back("missing");

    const LogFile log = OpenLogFile(LogName);
    const ItemFile items = OpenItemFile(ItemName);
    long double totals = 0;
    long double balances = 0;
    std::vector<long double> each;
    for (const std::string& number : rows) {
        totals = Real48::round(totals + InvoiceTotal(log, items, number).value());
        each.push_back(InvoiceBalance(log, items, number).value());
        balances = Real48::round(balances + each.back());
    }
    const DigestAmounts digest = DigestAmountsOf(log, items, rows);
    EXPECT_EQ(digest.salesTotal.value(), totals);
    EXPECT_EQ(digest.dueTotal.value(), balances);
    // The balances must match the rows one to one, duplicates included. A wrong size ends the test
    // here, before the loop indexes both vectors.
    ASSERT_EQ(digest.balances.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(digest.balances[i].value(), each[i]) << rows[i];
}

// Each line has an amount of 15000000 and a tax of 10500000, both within the limit, but together
// they make 25500000, which is above 21474836.47. A check on the final sums alone would miss this,
// since the second line cancels the first. One such invoice makes the whole digest throw.
TEST_F(FiledInvoices, ALineTooLargeToAddUpIsRefusedThoughTheInvoiceSumsBalance)
{
    // Amount and tax of each line fit, the line's own sum does not; the second line brings
    // every sum of the invoice back to 0.
    const FormInvoice invoice{{{1, 15000000, 70, 0}, {1, -15000000, 70, 0}}};
    const std::vector<std::string> numbers = file({invoice, invoice});
    const LogFile log = OpenLogFile(LogName);
    const ItemFile items = OpenItemFile(ItemName);
    EXPECT_THROW(printedTotals(invoice), InvalidFloatOperation);
    EXPECT_THROW(InvoiceTotal(log, items, numbers.back()), InvalidFloatOperation);
    EXPECT_THROW(DigestAmountsOf(log, items, numbers), InvalidFloatOperation);
}

// The dates are out of order, with the earliest in the middle, so taking the first element would
// fail. An empty list gives 0.0 for both ends.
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

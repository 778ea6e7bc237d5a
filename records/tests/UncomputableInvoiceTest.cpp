/*
 * Checks which invoices are reported because their amounts cannot be computed, and how the report
 * is worded. recordOf() and lineOf() turn one row of amounts into an invoice with a single item.
 * UncomputableInvoice::of() then returns nothing if the amounts can be computed, otherwise the
 * invoice number and a reason. The texts for a single invoice, a refused merge and a list are
 * compared in full.
 */
#include "records/UncomputableInvoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace bexa {
namespace {

// One invoice with a single item line; computable says whether of() is expected to return nothing.
struct Amounts {
    const char* number;
    double shipping;
    double credit;
    long double quantity;
    long double unitCost;
    bool computable;
};

InvoiceRecord recordOf(const Amounts& amounts)
{
    InvoiceRecord record;
    record.InvoiceNumber = amounts.number;
    record.ShippingCost = amounts.shipping;
    record.Credit = amounts.credit;
    return record;
}

InvoiceItemRecord lineOf(const Amounts& amounts)
{
    InvoiceItemRecord line;
    line.InvoiceNumber = amounts.number;
    line.Quantity = amounts.quantity;
    line.UnitCost = amounts.unitCost;
    return line;
}

TEST(UncomputableInvoiceTest, InvoicesWhoseCentsLeave32BitsOrWhoseAmountsAreDamagedAreNamed)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A signed 32-bit count ends at 2,147,483,647 cents, or 21,474,836.47. B-4 passes it only by
    // multiplying: 100 x 300,000 makes 3,000,000,000 cents. The NaN rows need their own check,
    // since a NaN compares false with a limit on either side and a plain "too large" test would
    // let it through.
    const Amounts cases[] = {
        {"OK-1", 5, 10, 2, 12.5, true},
        {"OK-2", 0, 0, 1, 21'474'836.47L, true},           // the largest total cents can count
        {"B-1", 1e12, 0, 1, 10, false},                     // shipping of a thousand billion
        {"B-2", 0, 0, 1, 1e30L, false},                     // a unit cost no cents can count
        {"B-3", nan, 0, 1, 10, false},                      // a damaged shipping amount
        {"B-4", 0, 0, 100, 300'000, false},                 // a real $30,000,000 sale
        {"B-5", 0, nan, 1, 10, false},                      // a damaged credit
        {"B-6", 0, -1e30, 1, 10, false},                    // a percentage credit no cents can count
    };
    for (const Amounts& c : cases) {
        const std::vector<InvoiceItemRecord> lines{lineOf(c)};
        const std::optional<UncomputableInvoice> failure = UncomputableInvoice::of(recordOf(c), lines);
        ASSERT_EQ(failure.has_value(), !c.computable) << c.number;
        if (failure) {
            EXPECT_EQ(failure->number, c.number);
            // Here the reason only has to be present. Its wording for amounts that are too large
            // is fixed in the next test.
            EXPECT_FALSE(failure->reason.empty()) << c.number;
            EXPECT_EQ(failure->text(), "Could not show invoice " + std::string(c.number) + ": " + failure->reason);
        }
    }
}

TEST(UncomputableInvoiceTest, AnInvoiceTooLargeToComputeIsSaidSoNamingTheLimit)
{
    const Amounts sale{"X-4", 0, 0, 100, 300'000, false};
    const std::vector<InvoiceItemRecord> lines{lineOf(sale)};
    const std::optional<UncomputableInvoice> failure = UncomputableInvoice::of(recordOf(sale), lines);
    ASSERT_TRUE(failure);
    // The lower limit lies one cent further from zero because the signed range runs from
    // -2,147,483,648 to 2,147,483,647 cents. Both messages below end with the same reason, so they
    // share this text.
    const std::string limit = "must stay between -21,474,836.48 and 21,474,836.47.";
    EXPECT_EQ(failure->text(), "Could not show invoice X-4: The amounts are too large to compute. Amounts and "
                               "the sums they make " + limit);
    EXPECT_EQ(failure->mergeRefusal(), "The merge is refused: the amounts of invoice X-4 cannot be computed. "
                                       "The amounts are too large to compute. Amounts and the sums they make "
                                       + limit);
}

TEST(UncomputableInvoiceTest, AListNamesTheFirstFiveAndCountsTheRest)
{
    std::vector<UncomputableInvoice> invoices;
    // With no invoices only the closing sentence remains, without a line break before it.
    EXPECT_EQ(UncomputableInvoice::listText(invoices, "Done."), "Done.");
    // Seven invoices exceed the five that are written out, so B-6 and B-7 appear only in the
    // count, 7 - 5 = 2. The closing sentence follows on a line of its own.
    for (int i = 1; i <= 7; ++i)
        invoices.push_back({"B-" + std::to_string(i), "Not a number that a 6-byte real can hold"});
    EXPECT_EQ(UncomputableInvoice::listText(invoices, "The others are shown."),
              "Could not show invoice B-1: Not a number that a 6-byte real can hold\n"
              "Could not show invoice B-2: Not a number that a 6-byte real can hold\n"
              "Could not show invoice B-3: Not a number that a 6-byte real can hold\n"
              "Could not show invoice B-4: Not a number that a 6-byte real can hold\n"
              "Could not show invoice B-5: Not a number that a 6-byte real can hold\n"
              "... and 2 more.\n"
              "The others are shown.");
}

} // namespace
} // namespace bexa

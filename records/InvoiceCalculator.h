#pragma once

#include "records/CentsSum.h"
#include "records/Credit.h"
#include "records/Money.h"

#include <cstdint>

namespace bexa {

// The totals of an invoice exactly as the printed invoice shows them, shared by the
// invoice form, the viewer and the mailer so one invoice has one total everywhere.
class InvoiceCalculator {
public:
    struct Totals {
        Money subtotal;
        Money tax1Total;
        Money tax2Total;
        // The part of tax2Total that negative second taxes (discounts) make up.
        Money discountTotal;
        // Rounded to cents, as the total adds it.
        Money shipping;
        // Lines, taxes and shipping, before any credit.
        Money total;
        // Rounded to cents, as the due amount subtracts it.
        Money creditAmount;
        // The total less the credit.
        Money due;

        // Whether a credit shows on the invoice.
        bool hasCredit() const { return creditAmount != Money(); }
    };

    // Each figure is first rounded to the 6-byte real an item record stores. A line with a
    // quantity of 0 or less adds nothing, as it prints nothing. A negative tax2 is a
    // discount, and the first tax then applies to the discounted amount. Returns what the
    // line adds to the total: its amount and its taxes, each rounded to cents.
    Money addLine(long double quantity, long double unitCost, long double tax1, long double tax2);
    // The same for figures read from an item record, which are 6-byte reals already.
    Money addStoredLine(long double quantity, long double unitCost, long double tax1, long double tax2);
    // What a line of stored figures adds, each amount rounded to cents: the same for every
    // line with the same figures, so a caller summing many lines may keep it. Throws where
    // addStoredLine throws for the line itself.
    struct Line {
        std::int32_t amountCents = 0;
        std::int32_t tax1Cents = 0;
        std::int32_t tax2Cents = 0;
        // Its amount and taxes together: what addStoredLine returns.
        std::int32_t totalCents = 0;
        bool discount = false;
    };
    static Line storedLine(long double quantity, long double unitCost, long double tax1, long double tax2);
    // Adds a line as addStoredLine adds it; throws where the sums get too large.
    void add(const Line& line);
    // Whether an invoice of this one line can be computed: every amount it makes can be held.
    static bool lineFits(long double quantity, long double unitCost, long double tax1, long double tax2);

    // Line amounts without taxes.
    Money subtotal() const { return m_subtotal.value(); }
    Money tax1Total() const { return m_tax1Total.value(); }
    // Negative for discounts.
    Money tax2Total() const { return m_tax2Total.value(); }
    // The discounts alone (0 or less): the lines whose second tax is negative.
    Money discountTotal() const { return m_discountTotal.value(); }

    // The amounts below the lines. A percentage credit is taken of the total including
    // shipping and taxes.
    Totals finish(Money shipping, Credit credit) const;

private:
    CentsSum m_subtotal;
    CentsSum m_tax1Total;
    CentsSum m_tax2Total;
    CentsSum m_discountTotal;
};

} // namespace bexa

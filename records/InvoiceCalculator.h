#pragma once

namespace bexa {

// The totals of an invoice exactly as the printed invoice shows them, shared by the
// invoice form, the viewer and the mailer so one invoice has one total everywhere.
// Every addition goes through AddCents; amounts are 6-byte reals.
class InvoiceCalculator {
public:
    struct Totals {
        long double subtotal = 0;
        long double tax1Total = 0;
        long double tax2Total = 0;
        long double shipping = 0;
        // Lines, taxes and shipping, before any credit.
        long double total = 0;
        long double creditAmount = 0;
        // The total less the credit.
        long double due = 0;
    };

    // A line with a quantity of 0 or less adds nothing, as it prints nothing. A negative
    // tax2 is a discount, and the first tax then applies to the discounted amount.
    void addLine(long double quantity, long double unitCost, long double tax1, long double tax2);

    // Line amounts without taxes.
    long double subtotal() const { return m_subtotal; }
    long double tax1Total() const { return m_tax1Total; }
    // Negative for discounts.
    long double tax2Total() const { return m_tax2Total; }

    // The amounts below the lines. A credit that is not an amount is a percentage of the
    // total including shipping and taxes.
    Totals finish(long double shipping, long double credit, bool creditIsAmount) const;
    // The same with a credit as an invoice record stores it: positive an amount, negative
    // a percentage, 0 none.
    Totals finish(long double shipping, double storedCredit) const;

private:
    long double m_subtotal = 0;
    long double m_tax1Total = 0;
    long double m_tax2Total = 0;
};

} // namespace bexa

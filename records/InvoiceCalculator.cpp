/*
 * Works out an invoice's amounts in whole cents. Each line's figures pass through storedLine,
 * which rounds the amount and both taxes separately, and add puts the results into running sums.
 * finish reads those sums without changing them, brings in shipping and credit, and so can be
 * called at any point between lines.
 */
#include "records/InvoiceCalculator.h"

#include "records/Real48.h"

#include <cstdint>

namespace bexa {

Money InvoiceCalculator::addLine(long double typedQuantity, long double typedUnitCost,
                                long double typedTax1, long double typedTax2)
{
    // The figures as the item file holds them, so a printed invoice and the same invoice
    // read back from its files agree to the cent.
    const long double quantity = Real48::round(typedQuantity);
    const long double unitCost = Real48::round(typedUnitCost);
    const long double tax1 = Real48::round(typedTax1);
    const long double tax2 = Real48::round(typedTax2);
    return addStoredLine(quantity, unitCost, tax1, tax2);
}

Money InvoiceCalculator::addStoredLine(long double quantity, long double unitCost, long double tax1, long double tax2)
{
    const Line line = storedLine(quantity, unitCost, tax1, tax2);
    add(line);
    return Money::ofCents(line.totalCents);
}

InvoiceCalculator::Line InvoiceCalculator::storedLine(long double quantity, long double unitCost, long double tax1,
                                                      long double tax2)
{
    // The empty Line holds zeros and no discount, so add leaves every sum as it was.
    if (quantity <= 0)
        return {};
    const Money amount(quantity * unitCost);
    // With a discount the first tax is taken on the reduced price: quantity 2 at 50 with tax1 10
    // and tax2 -20 gives an amount of 100, a tax1 of 8 and a tax2 of -20, so the line adds 88.
    const Money tax1Amount(tax2 >= 0 ? quantity * tax1 * unitCost / 100
                                     : quantity * tax1 * unitCost * (1 + tax2 / 100) / 100);
    const Money tax2Amount(quantity * tax2 * unitCost / 100);
    Line line{amount.cents(), tax1Amount.cents(), tax2Amount.cents(), 0, tax2 < 0};
    CentsSum total;
    total.add(line.amountCents);
    total.add(line.tax1Cents);
    total.add(line.tax2Cents);
    line.totalCents = total.cents();
    return line;
}

void InvoiceCalculator::add(const Line& line)
{
    m_subtotal.add(line.amountCents);
    m_tax1Total.add(line.tax1Cents);
    m_tax2Total.add(line.tax2Cents);
    // The discount is already inside m_tax2Total; this sum only reports it, so finish must not add
    // it to the total again.
    if (line.discount)
        m_discountTotal.add(line.tax2Cents);
}

bool InvoiceCalculator::lineFits(long double quantity, long double unitCost, long double tax1, long double tax2)
{
    // Runs a scratch invoice through finish as well, since the total can grow too large where the
    // line's single amounts still fit.
    return Money::sumsFit([&] {
        InvoiceCalculator line;
        line.addLine(quantity, unitCost, tax1, tax2);
        static_cast<void>(line.finish(Money(), Credit()));
    });
}

InvoiceCalculator::Totals InvoiceCalculator::finish(Money shipping, Credit credit) const
{
    Totals totals;
    totals.subtotal = subtotal();
    totals.tax1Total = tax1Total();
    totals.tax2Total = tax2Total();
    totals.discountTotal = discountTotal();
    const std::int32_t shippingCents = shipping.cents();
    totals.shipping = Money::ofCents(shippingCents);
    CentsSum total = m_subtotal;
    total.add(shippingCents);
    total.add(m_tax1Total.cents());
    total.add(m_tax2Total.cents());
    totals.total = total.value();
    // The credit is rounded before the subtraction, so the shown figures add up: 10 percent of
    // 33.33 becomes 3.33 and leaves 30.00 due.
    totals.creditAmount = credit.against(totals.total).roundedToCents();
    totals.due = totals.total - totals.creditAmount;
    return totals;
}

} // namespace bexa

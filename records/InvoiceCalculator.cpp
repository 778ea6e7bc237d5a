#include "records/InvoiceCalculator.h"

#include "records/Real48.h"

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
    if (quantity <= 0)
        return Money();
    const Money amount(quantity * unitCost);
    const Money tax1Amount(tax2 >= 0 ? quantity * tax1 * unitCost / 100
                                     : quantity * tax1 * unitCost * (1 + tax2 / 100) / 100);
    const Money tax2Amount(quantity * tax2 * unitCost / 100);
    m_subtotal = m_subtotal + amount;
    m_tax1Total = m_tax1Total + tax1Amount;
    m_tax2Total = m_tax2Total + tax2Amount;
    if (tax2 < 0)
        m_discountTotal = m_discountTotal + tax2Amount;
    return amount.roundedToCents() + tax1Amount + tax2Amount;
}

bool InvoiceCalculator::lineFits(long double quantity, long double unitCost, long double tax1, long double tax2)
{
    return Money::sumsFit([&] {
        InvoiceCalculator line;
        line.addLine(quantity, unitCost, tax1, tax2);
        static_cast<void>(line.finish(Money(), Credit()));
    });
}

InvoiceCalculator::Totals InvoiceCalculator::finish(Money shipping, Credit credit) const
{
    Totals totals;
    totals.subtotal = m_subtotal;
    totals.tax1Total = m_tax1Total;
    totals.tax2Total = m_tax2Total;
    totals.discountTotal = m_discountTotal;
    totals.shipping = shipping.roundedToCents();
    totals.total = m_subtotal + totals.shipping + m_tax1Total + m_tax2Total;
    totals.creditAmount = credit.against(totals.total).roundedToCents();
    totals.due = totals.total - totals.creditAmount;
    return totals;
}

} // namespace bexa

#include "records/InvoiceCalculator.h"

#include "records/Cents.h"
#include "records/Real48.h"

#include <cmath>

namespace bexa {

void InvoiceCalculator::addLine(long double quantity, long double unitCost, long double tax1,
                                long double tax2)
{
    if (quantity <= 0)
        return;
    long double amount = Real48::round(quantity * unitCost);
    long double tax1Amount = tax2 >= 0
        ? Real48::round(quantity * tax1 * unitCost / 100)
        : Real48::round(quantity * tax1 * unitCost * (1 + tax2 / 100) / 100);
    long double tax2Amount = Real48::round(quantity * tax2 * unitCost / 100);
    AddCents(m_subtotal, amount);
    AddCents(m_tax1Total, tax1Amount);
    AddCents(m_tax2Total, tax2Amount);
}

InvoiceCalculator::Totals InvoiceCalculator::finish(long double shipping, long double credit,
                                                    bool creditIsAmount) const
{
    Totals totals;
    totals.subtotal = m_subtotal;
    totals.tax1Total = m_tax1Total;
    totals.tax2Total = m_tax2Total;
    totals.total = m_subtotal;
    totals.shipping = Real48::round(shipping);
    long double tax1 = m_tax1Total;
    long double tax2 = m_tax2Total;
    AddCents(totals.total, totals.shipping);
    AddCents(totals.total, tax1);
    AddCents(totals.total, tax2);

    totals.creditAmount = Real48::round(creditIsAmount ? credit : credit / 100 * totals.total);
    totals.due = totals.total;
    SubtractCents(totals.due, totals.creditAmount);
    return totals;
}

InvoiceCalculator::Totals InvoiceCalculator::finish(long double shipping, double storedCredit) const
{
    if (storedCredit > 0)
        return finish(shipping, storedCredit, true);
    return finish(shipping, std::fabs(storedCredit), false);
}

} // namespace bexa

#pragma once

#include "invoice/InvoiceDocument.h"

#include <QString>

namespace bexa {

class LayoutContext;

// The line-item table of the eight invoice formats: its columns with their headings and
// widths, and one row per item.
class InvoiceItemTable {
public:
    explicit InvoiceItemTable(LayoutContext& context);

    // Creates the format's table across the table width and prints its head.
    void PrintItemTableHead(int format);
    // The cells of one item; the caller ends the row.
    void PrintLineItem(int format, const TLineItem& item);

    // Quantity x unit cost to the cent, as the totals count it.
    static long double lineAmount(const TLineItem& item);
    // The line amount less the discount of the discount formats, to the cent.
    static long double discountedAmount(const TLineItem& item);

private:
    QString unitCostText(long double unitCost) const;
    QString descriptionText(const TLineItem& item) const;

    LayoutContext& m_context;
};

} // namespace bexa

#pragma once

#include "invoice/InvoiceDocument.h"
#include "invoice/InvoiceFormats.h"
#include "records/MemoIndex.h"
#include "records/Money.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace bexa {

class InvoiceCalculator;
class LayoutContext;

// The line-item table of the eight invoice formats: its columns with their headings and
// widths, and one row per item.
class InvoiceItemTable {
public:
    explicit InvoiceItemTable(LayoutContext& context);

    // Creates the format's table across the table width and prints its head.
    void PrintItemTableHead(int format);
    // Reads products.mem once for the descriptions of the document laid out next.
    void IndexMemos();
    // The texts of one item's row, by column.
    QStringList LineCells(int format, const TLineItem& item) const;
    // Prints a row's cells; the caller ends the row.
    void PrintLineItem(const QStringList& cells);

    // What the rows of a table add up to: the line amounts, in the discount table with
    // the discounts folded in. A row's amount is this sum over that row alone.
    static Money rowsTotal(const InvoiceCalculator& lines, ItemTableKind table);

private:
    QString unitCostText(long double unitCost) const;
    QString descriptionText(const TLineItem& item) const;

    LayoutContext& m_context;
    std::optional<MemoIndex> m_memos;
};

} // namespace bexa

/*
 * Builds the line-item table for a format: the format number selects a table kind, which in turn
 * selects the column list and the width set. PrintItemTableHead sets up the columns, LineCells
 * makes the texts of a row and PrintLineItem prints them, so a caller can measure a row before
 * printing it. Head and cells walk the same column list, which keeps each text under its heading.
 * IndexMemos has to run before LineCells if descriptions are to be expanded from the memo file.
 */
#include "invoice/InvoiceItemTable.h"

#include "invoice/InvoiceFormats.h"
#include "invoice/LayoutContext.h"
#include "invoice/LayoutText.h"
#include "records/InvoiceCalculator.h"
#include "report/TReportWorks.h"

#include <algorithm>
#include <span>

namespace bexa {

namespace {

constexpr Heading WithProductIDColumns[] = {Heading::Qty,         Heading::PartNumber,
                                            Heading::ProductName, Heading::Description,
                                            Heading::UnitCost,    Heading::Total};
constexpr Heading WithoutProductIDColumns[] = {Heading::Qty, Heading::ProductName, Heading::Description,
                                               Heading::UnitCost, Heading::Total};
constexpr Heading DiscountColumns[] = {Heading::ProductName, Heading::Qty,      Heading::Description,
                                       Heading::UnitCost,    Heading::Discount, Heading::Total};

// Upper limit for the decimals taken from the catalogue.
constexpr int MaxDecimals = 18;

ItemTableKind tableOf(int format)
{
    // The range check of at() throws for a format outside 0 to 8; a negative one becomes a huge
    // index and throws as well.
    return InvoiceFormats.at(static_cast<std::size_t>(format)).table;
}

std::span<const Heading> columnsOf(ItemTableKind table)
{
    switch (table) {
    case ItemTableKind::WithProductID: return WithProductIDColumns;
    case ItemTableKind::WithoutProductID: return WithoutProductIDColumns;
    case ItemTableKind::Discount: return DiscountColumns;
    }
    // Reached only by a value that is none of the enumerators.
    return WithProductIDColumns;
}

WidthSet widthSetOf(ItemTableKind table)
{
    switch (table) {
    case ItemTableKind::WithProductID: return WidthSet::Even;
    case ItemTableKind::WithoutProductID: return WidthSet::Odd;
    case ItemTableKind::Discount: return WidthSet::Custom;
    }
    return WidthSet::Even;
}

bool isRightJustified(Heading heading)
{
    return heading == Heading::UnitCost || heading == Heading::Discount || heading == Heading::Total;
}

// Only a negative second tax is a discount; a positive one is a tax, which the totals
// add on their own line.
long double discountPercent(const TLineItem& item)
{
    // The sign is turned for printing: a Tax2 of -12.5 gives 12.5, while 6 gives 0.
    return item.Tax2 < 0 ? -static_cast<long double>(item.Tax2) : 0.0L;
}

} // namespace

InvoiceItemTable::InvoiceItemTable(LayoutContext& context)
    : m_context(context)
{
}

Money InvoiceItemTable::rowsTotal(const InvoiceCalculator& lines, ItemTableKind table)
{
    // Discounts are added because they are negative amounts: a subtotal of 100 with a discount
    // total of -10 gives 90. The other tables leave them out of the rows, and the totals show them
    // as second tax.
    if (table == ItemTableKind::Discount)
        return lines.subtotal() + lines.discountTotal();
    return lines.subtotal();
}

void InvoiceItemTable::PrintItemTableHead(int format)
{
    TReportWorks& report = m_context.report;
    const ItemTableKind table = tableOf(format);
    const std::span<const Heading> columns = columnsOf(table);
    const WidthSet widths = widthSetOf(table);
    const float tableWidth = m_context.tableWidth();

    report.SetReportFont(m_context.sectionFont(TextSection::LineItemHeader));
    report.CreateTable(static_cast<int>(columns.size()));
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // Report columns count from 1, the list from 0.
        const int column = static_cast<int>(c) + 1;
        const Heading heading = columns[c];
        const int percent = m_context.layout.columnWidth(heading, widths);
        // Widths are stored in percent of the table width: 20 percent of 7.5 makes a column of
        // 1.5.
        report.SetColumnWidth(column, static_cast<float>(percent) * tableWidth / 100.0f);
        report.SetColumnTitle(column, LayoutText::text(m_context.catalogue.headingText(heading)));
        report.SetColumnJustify(column, isRightJustified(heading) ? jRight : jLeft);
    }
    m_context.layout.setWidthType(widths);
    report.HeaderRule = 1;
    report.BeginTable();
}

QString InvoiceItemTable::unitCostText(long double unitCost) const
{
    int decimals = 2;
    // Only costs below 1 use the catalogue's decimals: with 4 set, 0.0375 keeps all its digits,
    // while a cost of exactly 1 still prints with two. The clamp keeps a stored value outside 0 to
    // 18 from reaching the formatter.
    if (unitCost < 1)
        decimals = std::clamp(m_context.catalogue.unitCostDecimals(), 0, MaxDecimals);
    return LayoutText::amount(unitCost, decimals);
}

void InvoiceItemTable::IndexMemos()
{
    const InvoiceDocument& document = m_context.document;
    // Cleared first, so that a document without a memo file does not use the index of the one
    // before.
    m_memos.reset();
    if (document.FMemoFile)
        m_memos.emplace(*document.FMemoFile);
}

QString InvoiceItemTable::descriptionText(const TLineItem& item) const
{
    if (!m_memos)
        return LayoutText::text(item.Description);
    return LayoutText::text(m_memos->expand(item.ProductID, item.Description));
}

QStringList InvoiceItemTable::LineCells(int format, const TLineItem& item) const
{
    const ItemTableKind table = tableOf(format);
    QStringList cells;
    for (const Heading column : columnsOf(table)) {
        switch (column) {
        case Heading::Qty: cells << LayoutText::quantity(item.Quantity); break;
        case Heading::PartNumber: cells << LayoutText::text(item.ProductID); break;
        case Heading::ProductName: cells << LayoutText::text(item.ProductName); break;
        case Heading::Description: cells << descriptionText(item); break;
        case Heading::UnitCost: cells << unitCostText(item.UnitCost); break;
        // With the decimals the percent needs, as a quantity: 12.5%, not 13%.
        case Heading::Discount: cells << LayoutText::quantity(discountPercent(item)) + QStringLiteral("%"); break;
        case Heading::Total: {
            // A calculator holding just this row applies the same rowsTotal rule as the running
            // total. In the discount table, 2 at 50.00 with a Tax2 of -10 shows 90.00.
            InvoiceCalculator row;
            row.addLine(item.Quantity, item.UnitCost, item.Tax1, item.Tax2);
            cells << LayoutText::amount(rowsTotal(row, table));
            break;
        }
        case Heading::BillTo:
        // No column list holds these headings; an empty cell would still keep the later cells in
        // their columns.
        case Heading::ShipTo: cells << QString(); break;
        }
    }
    return cells;
}

void InvoiceItemTable::PrintLineItem(const QStringList& cells)
{
    for (qsizetype c = 0; c < cells.size(); ++c)
        m_context.report.PrintCell(static_cast<int>(c) + 1, cells[c]);
}

} // namespace bexa

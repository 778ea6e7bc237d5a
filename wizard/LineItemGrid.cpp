/*
 * Holds the items of an invoice as rows of text and turns them into typed records on request. Row
 * numbers from callers start at 1 and pass through index(), the one place that checks them and
 * converts them to vector positions. Numbers are read through amount(), which lineItems() and
 * itemRecords() share, so both outputs start from the same rounded values. Construction and
 * removeLastRow() keep at least one row in place.
 */
#include "wizard/LineItemGrid.h"

#include "platform/core/Formatting.h"
#include "records/RecordBytes.h"
#include "records/Real48.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace bexa {

LineItemGrid::LineItemGrid()
{
    reset();
}

void LineItemGrid::reset()
{
    m_rows.assign(1, Row{});
}

std::size_t LineItemGrid::index(int row) const
{
    if (row < 1 || row > itemCount())
        throw std::out_of_range("no item row " + std::to_string(row));
    // Row 3 is position 2; row 0 or a row above itemCount() has already thrown, so the cast never
    // sees a negative value.
    return static_cast<std::size_t>(row - 1);
}

const LineItemGrid::Row& LineItemGrid::row(int row) const
{
    return m_rows[index(row)];
}

void LineItemGrid::setRow(int row, const Row& cells)
{
    m_rows[index(row)] = cells;
}

void LineItemGrid::setCell(int row, Column column, std::string text)
{
    m_rows[index(row)][column] = std::move(text);
}

int LineItemGrid::addRow()
{
    if (!canAddRow())
        throw std::length_error("an invoice holds at most " + std::to_string(maxRows) + " items");
    Row cells;
    // ID, Name, Description and Keyword stay empty strings; just the numeric cells get a starting
    // text.
    cells[Quantity] = "0";
    cells[UnitCost] = cells[Tax1] = cells[Tax2] = "0.0";
    m_rows.push_back(cells);
    return itemCount();
}

void LineItemGrid::removeLastRow()
{
    if (m_rows.size() > 1)
        m_rows.pop_back();
}

void LineItemGrid::moveRow(int from, int to)
{
    // Both numbers are checked before anything moves, so a bad one throws and leaves the order as
    // it was.
    const auto source = m_rows.begin() + static_cast<std::ptrdiff_t>(index(from));
    const auto target = m_rows.begin() + static_cast<std::ptrdiff_t>(index(to));
    // With rows A B C D, moving 2 to 4 gives A C D B and moving 4 to 2 gives A D B C. Equal places
    // take the second branch, which then changes nothing.
    if (source < target)
        std::rotate(source, source + 1, target + 1);
    else
        std::rotate(target, source, source + 1);
}

long double LineItemGrid::amount(int row, Column column) const
{
    return Real48::parse(cell(row, column)).value_or(0);
}

std::string LineItemGrid::shownCell(int row, Column column) const
{
    if (column != Tax2 || !isDiscount(row))
        return cell(row, column);
    return "Discount " + discountRate(row);
}

std::string LineItemGrid::discountRate(int row) const
{
    // The sign is simply flipped, so a positive Tax2 of 10 would come out as -10; shownCell() asks
    // isDiscount() first.
    return Format::floatToStr(-amount(row, Tax2));
}

bool LineItemGrid::isAmount(std::string_view text)
{
    return Real48::parse(text).has_value();
}

std::vector<TLineItem> LineItemGrid::lineItems() const
{
    std::vector<TLineItem> items;
    items.reserve(m_rows.size());
    // An untouched row is not left out: its empty cells become empty texts and zero amounts.
    // Keyword is not passed on.
    for (int r = 1; r <= itemCount(); ++r) {
        TLineItem item;
        item.Quantity = amount(r, Quantity);
        item.ProductID = RecordBytes::cut(cell(r, ID), ProductRecord::ProductIDLength);
        item.ProductName = RecordBytes::cut(cell(r, Name), ProductRecord::ProductNameLength);
        item.Description = RecordBytes::cut(cell(r, Description), ProductRecord::DescriptionLength);
        item.Tax1 = static_cast<double>(amount(r, Tax1));
        item.Tax2 = static_cast<double>(amount(r, Tax2));
        item.UnitCost = static_cast<double>(amount(r, UnitCost));
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<InvoiceItemRecord> LineItemGrid::itemRecords(std::string_view invoiceNumber) const
{
    std::vector<InvoiceItemRecord> records;
    records.reserve(m_rows.size());
    for (int r = 1; r <= itemCount(); ++r) {
        InvoiceItemRecord record;
        // Each record carries the same cut number, which ties the items to their invoice.
        record.InvoiceNumber = RecordBytes::cut(invoiceNumber, InvoiceItemRecord::InvoiceNumberLength);
        record.ProductID = RecordBytes::cut(cell(r, ID), InvoiceItemRecord::ProductIDLength);
        record.ProductName = RecordBytes::cut(cell(r, Name), InvoiceItemRecord::ProductNameLength);
        record.Description = RecordBytes::cut(cell(r, Description), InvoiceItemRecord::DescriptionLength);
        record.Quantity = amount(r, Quantity);
        record.Tax1 = amount(r, Tax1);
        record.Tax2 = amount(r, Tax2);
        record.UnitCost = amount(r, UnitCost);
        records.push_back(std::move(record));
    }
    return records;
}

std::string LineItemGrid::discountedTax2(std::string_view tax2)
{
    const std::optional<long double> value = Real48::parse(tax2);
    if (!value)
        return std::string(tax2);
    // Dropping the sign first makes a second pass harmless: "10" and "-10" both end as -10.
    const long double percent = std::fabs(*value);
    // Negating zero would give a negative zero, so zero is passed on as plain 0.
    return Format::floatToStr(percent == 0 ? 0.0L : -percent);
}

} // namespace bexa

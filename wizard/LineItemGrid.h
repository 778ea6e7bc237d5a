#pragma once

#include "invoice/InvoiceDocument.h"
#include "records/InvoiceItemRecord.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// The item rows of the invoice in progress, as typed: every cell is text, and amounts
// are read from it when the invoice is printed or filed. Rows are numbered from 1 as
// the grid shows them; a new invoice has one empty row.
class LineItemGrid {
public:
    enum Column { ID, Name, Description, Quantity, UnitCost, Tax1, Tax2, Keyword, ColumnCount };
    using Row = std::array<std::string, ColumnCount>;

    // The invoice form takes no more lines than this.
    static constexpr int maxRows = MaxDocumentItems;

    LineItemGrid();

    void reset();
    int itemCount() const { return static_cast<int>(m_rows.size()); }
    const Row& row(int row) const;
    const std::string& cell(int row, Column column) const { return this->row(row)[column]; }
    void setRow(int row, const Row& cells);
    void setCell(int row, Column column, std::string text);

    bool canAddRow() const { return itemCount() < maxRows; }
    // Appends the row More starts (quantity 0, amounts 0.0) and returns its number.
    // Throws std::length_error at maxRows.
    int addRow();
    void removeLastRow();
    // Moves a row to another place; the rows between shift by one.
    void moveRow(int from, int to);

    // Amounts as stored: the cell read as a number and rounded to a 6-byte real; a
    // cell that is not a number reads 0.
    long double amount(int row, Column column) const;

    std::vector<TLineItem> lineItems() const;
    std::vector<InvoiceItemRecord> itemRecords(std::string_view invoiceNumber) const;

    // What step 6 shows of a cell: a discount (a negative Tax2) marked as one with the
    // percentage the user typed, "Discount 10" for -10; every other cell as it stands.
    std::string shownCell(int row, Column column) const;
    bool isDiscount(int row) const { return amount(row, Tax2) < 0; }
    // The percentage of a discount as typed: 10 for a Tax2 of -10.
    std::string discountRate(int row) const;

    // A text the rows can store as an amount: a number a 6-byte real holds.
    static bool isAmount(std::string_view text);

    // A ticked Discount turns Tax2 into a discount (negative percent); Tax1 stays as
    // typed because the invoice amounts already tax the discounted price. A Tax2 that is
    // not an amount stays as typed.
    static std::string discountedTax2(std::string_view tax2);

private:
    std::size_t index(int row) const;

    std::vector<Row> m_rows;
};

} // namespace bexa

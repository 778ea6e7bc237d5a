/*
 * Checks how rows of typed text become line items and filed records: which texts count as amounts,
 * where long texts are cut, in what order rows are filed and how many fit. Grid rows count from 1,
 * while the lists made from them count from 0. Tests whose result depends on reading a number set
 * the US locale first.
 */
#include "wizard/LineItemGrid.h"

#include "platform/core/LocaleInfo.h"
#include "records/Real48.h"

#include <gtest/gtest.h>

namespace bexa {
namespace {

LineItemGrid::Row row(std::string id, std::string quantity = "1", std::string cost = "10")
{
    return {std::move(id), "Name", "Description", std::move(quantity), std::move(cost), "7", "0", "kw"};
}

TEST(LineItemGrid, DiscountOnlyNegatesTax2)
{
    LocaleInfo::setCurrent(LocaleInfo::us());
    // An amount already negative stays as it is, so applying the rule twice changes nothing. Zero
    // gets no sign, and text that is not an amount comes back untouched.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"10", "-10"}, {"-10", "-10"}, {"2.5", "-2.5"}, {"0", "0"}, {"abc", "abc"}, {"", ""},
        {"1e40", "1e40"},
    };
    for (const auto& [typed, stored] : cases)
        EXPECT_EQ(LineItemGrid::discountedTax2(typed), stored) << typed;
}

TEST(LineItemGrid, AnAmountIsANumberASixByteRealHolds)
{
    LocaleInfo::setCurrent(LocaleInfo::us());
    // 1e40 fits a double but is beyond the range of a six-byte real. 12,5 fails because the US
    // decimal sign is a point.
    const std::vector<std::pair<std::string, bool>> cases{
        {"12.5", true}, {"-3", true}, {"1e30", true}, {"1e40", false}, {"-1e40", false},
        {"abc", false}, {"", false}, {"12,5", false},
    };
    for (const auto& [typed, amount] : cases)
        EXPECT_EQ(LineItemGrid::isAmount(typed), amount) << typed;
}

TEST(LineItemGrid, MovingRowsChangesTheFiledOrder)
{
    LineItemGrid grid;
    // A new grid already has row 1, so only the later rows need addRow().
    grid.setRow(1, row("A"));
    for (const char* id : {"B", "C", "D"})
        grid.setRow(grid.addRow(), row(id));
    // From A B C D, the first move gives B C A D and the second takes D from row 4 to the front: D
    // B C A.
    grid.moveRow(1, 3);
    grid.moveRow(4, 1);
    std::vector<std::string> filed;
    for (const InvoiceItemRecord& item : grid.itemRecords("7"))
        filed.push_back(item.ProductID);
    EXPECT_EQ(filed, (std::vector<std::string>{"D", "B", "C", "A"}));
}

TEST(LineItemGrid, AmountsAreStoredRealsAndTextReadsZero)
{
    LocaleInfo::setCurrent(LocaleInfo::us());
    LineItemGrid grid;
    grid.setRow(1, row("A", "2.5", "x"));
    grid.setCell(1, LineItemGrid::Tax1, "0.1");
    const std::vector<TLineItem> items = grid.lineItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Quantity, 2.5L);
    EXPECT_EQ(items[0].UnitCost, 0.0);
    // 0.1 has no exact binary form, so the line item must carry the value rounded to a six-byte
    // real and not the nearest double. The filed record below holds the same rounding.
    EXPECT_EQ(static_cast<long double>(items[0].Tax1), static_cast<long double>(static_cast<double>(Real48::round(0.1L))));
    EXPECT_EQ(grid.itemRecords("1")[0].Tax1, Real48::round(0.1L));
}

TEST(LineItemGrid, HoldsNoMoreRowsThanTheInvoiceFormPrints)
{
    LineItemGrid grid;
    while (grid.canAddRow())
        grid.addRow();
    EXPECT_EQ(grid.itemCount(), LineItemGrid::maxRows);
    EXPECT_THROW(grid.addRow(), std::length_error);
    grid.removeLastRow();
    EXPECT_TRUE(grid.canAddRow());
}

TEST(LineItemGrid, CutsTextsToTheirFields)
{
    LineItemGrid grid;
    LineItemGrid::Row cells = row(std::string(20, 'I'));
    cells[LineItemGrid::Description] = std::string(90, 'd');
    grid.setRow(1, cells);
    const InvoiceItemRecord item = grid.itemRecords(std::string(30, 'N'))[0];
    EXPECT_EQ(item.ProductID.size(), 15u);
    EXPECT_EQ(item.Description.size(), 75u);
    // The same 90 characters are cut to 50 for a line item but to 75 for the filed record.
    EXPECT_EQ(grid.lineItems()[0].Description.size(), 50u);
}

} // namespace
} // namespace bexa

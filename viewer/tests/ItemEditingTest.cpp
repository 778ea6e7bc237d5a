/*
 * Tests the editing of one invoice line: linesOf gives an invoice's lines with their positions in
 * the item file, edited turns typed texts into a changed record or into nothing, and write puts
 * the record back at its position if that still belongs to the invoice. Each test starts from
 * freshly written files.
 */
#include "viewer/ItemEditing.h"

#include "viewer/LogModel.h"
#include "viewer/tests/FixtureLogs.h"

namespace bexa {
namespace {

constexpr std::size_t ItemSize = 196;

class ItemEditingTest : public FixtureLogs {
protected:
    void SetUp() override
    {
        write("main");
        ASSERT_EQ(model.open("12-1998.bwl").outcome, LogModel::OpenOutcome::Opened);
    }
    static ItemEditing::Texts texts(const char* quantity, const char* unitCost = "100")
    {
        return {"G-2", "Gadget Pro", "Gadget", quantity, unitCost, "10", "0"};
    }
    // The item file but for one record.
    static std::string without(const std::string& bytes, std::size_t index)
    {
        std::string rest = bytes;
        // Record 3, for example, takes bytes 588 to 783.
        rest.erase(index * ItemSize, ItemSize);
        return rest;
    }
    LogModel model;
};

TEST_F(ItemEditingTest, AnEditRewritesOneItemRecord)
{
    const std::vector<ItemEditing::Line> lines = ItemEditing::linesOf(model.snapshot(), "A-1001");
    ASSERT_EQ(lines.size(), 2u);
    // The index counts the records of the whole item file, not the lines of the invoice.
    EXPECT_EQ(lines[1].index, 3u);
    const std::string before = folder.bytes("12-1998.bwi");
    const std::optional<InvoiceItemRecord> item = ItemEditing::edited(lines[1].item, texts("3"));
    ASSERT_TRUE(item);
    ItemFile items = OpenItemFile("12-1998.bwi");
    ASSERT_TRUE(ItemEditing::write(items, lines[1].index, "A-1001", *item));

    const std::string after = folder.bytes("12-1998.bwi");
    // With record 3 cut from both, equal bytes prove that no other record was touched.
    EXPECT_EQ(without(after, 3), without(before, 3));
    const InvoiceItemRecord written = *items.read(3);
    EXPECT_EQ(written.InvoiceNumber, "A-1001");
    EXPECT_EQ(written.ProductID, "G-2");
    EXPECT_EQ(written.ProductName, "Gadget Pro");
    EXPECT_EQ(written.Quantity, 3);
    EXPECT_EQ(written.UnitCost, 100);
    EXPECT_EQ(written.Tax1, 10);
}

TEST_F(ItemEditingTest, TypedValues)
{
    const InvoiceItemRecord line = ItemEditing::linesOf(model.snapshot(), "A-1001")[0].item;
    struct Case {
        const char* quantity;
        const char* unitCost;
        bool valid;
    };
    // A comma as decimal sign, letters, an empty text and a number as large as 1e300 are refused;
    // a negative quantity is accepted.
    const Case cases[] = {
        {"3", "12.5", true}, {"3", "12,50", false}, {"x", "12.5", false},
        {"", "12.5", false}, {"1e300", "1", false}, {"-2", "19.99", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemEditing::edited(line, texts(c.quantity, c.unitCost)).has_value(), c.valid)
            << c.quantity << " " << c.unitCost;

    ItemEditing::Texts longDescription = texts("1");
    longDescription.description = std::string(80, 'd');
    EXPECT_EQ(ItemEditing::edited(line, longDescription)->Description, std::string(75, 'd'));
    // 19.99 has no exact binary form, so the expected value is rounded to the same 48-bit type.
    EXPECT_EQ(ItemEditing::edited(line, texts("1", "19.99"))->UnitCost, Real48::round(19.99L));
}

TEST_F(ItemEditingTest, LinesOfTheSameNameEditTheirOwnRecord)
{
    ItemFile items = OpenItemFile("12-1998.bwi");
    InvoiceItemRecord twin = *items.read(9);
    twin.Quantity = 7;
    items.append(twin);
    // The twin was appended behind the model's back; the refresh comes before the snapshot so that
    // it is listed.
    model.refresh();
    const std::vector<ItemEditing::Line> lines = ItemEditing::linesOf(model.snapshot(), "A-1008");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].item.ProductName, lines[1].item.ProductName);
    ASSERT_TRUE(ItemEditing::write(items, lines[1].index, "A-1008", *ItemEditing::edited(lines[1].item, texts("9"))));
    // Matching by product name could have changed record 9; only the position tells the twins
    // apart.
    EXPECT_EQ(items.read(9)->Quantity, 1);
    EXPECT_EQ(items.read(10)->Quantity, 9);
}

TEST_F(ItemEditingTest, ALineThatBelongsToAnotherInvoiceNowIsNotWritten)
{
    const std::string before = folder.bytes("12-1998.bwi");
    ItemFile items = OpenItemFile("12-1998.bwi");
    const InvoiceItemRecord line = *items.read(2);
    // Record 2 is a line of another invoice than A-1001, so write returns false.
    EXPECT_FALSE(ItemEditing::write(items, 2, "A-1001", *ItemEditing::edited(line, texts("3"))));
    EXPECT_EQ(folder.bytes("12-1998.bwi"), before);
}

} // namespace
} // namespace bexa

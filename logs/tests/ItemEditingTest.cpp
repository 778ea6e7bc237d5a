/*
 * These tests edit one line of an invoice the way a dialog does. The model supplies the invoice
 * and its lines as shown, the typed texts are turned into a new item record, and the write puts it
 * into the item file if the invoice and the line on disk are still as shown. Copies in the year's
 * log are passed along and must change together with the month's. Since the model works from what
 * it has read, tests that change the files beforehand refresh it before taking lines.
 */
#include "logs/ItemEditing.h"

#include "logs/LogModel.h"
#include "logs/tests/FixtureLogs.h"
#include "tests/ChildProcess.h"
#include "tests/CrashPoints.h"
#include "tests/TestCaseFolder.h"

#include <stdexcept>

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
    // The values as typed, so that parsing is tested too. Only the quantity and the unit cost
    // vary; the other fields stay valid and cannot be the cause of a refusal.
    static ItemEditing::Texts texts(const char* quantity, const char* unitCost = "100")
    {
        return {"G-2", "Gadget Pro", "Gadget", quantity, unitCost, "10", "0"};
    }
    // The item file but for one record.
    static std::string without(const std::string& bytes, std::size_t index)
    {
        // Record 3, for example, is the 196 bytes from 588 on. Two files that are equal without it
        // have the same size and the same other records.
        std::string rest = bytes;
        rest.erase(index * ItemSize, ItemSize);
        return rest;
    }
    LogModel model;
};

TEST_F(ItemEditingTest, AnEditRewritesOneItemRecord)
{
    const std::vector<ItemEditing::Line> lines = ItemEditing::linesOf(model.snapshot(), "A-1001");
    ASSERT_EQ(lines.size(), 2u);
    // The index is the record's place in the item file, not in the invoice: the second line of
    // A-1001 is record 3, as lines of other invoices lie between.
    EXPECT_EQ(lines[1].index, 3u);
    const std::string before = folder.bytes("12-1998.bwi");
    // This changes no file. It returns a copy of the line with the typed values, or nothing when a
    // text is not valid.
    const std::optional<InvoiceItemRecord> item = ItemEditing::edited(lines[1].item, texts("3"));
    ASSERT_TRUE(item);
    LogFile log = OpenLogFile("12-1998.bwl");
    ItemFile items = OpenItemFile("12-1998.bwi");
    // The invoice and the line are passed as they were shown, so that the write can compare them
    // with the files before it changes anything.
    ASSERT_TRUE(ItemEditing::write(log, items, *model.load("A-1001"), lines[1], *item));

    const std::string after = folder.bytes("12-1998.bwi");
    EXPECT_EQ(without(after, 3), without(before, 3));
    const InvoiceItemRecord written = *items.read(3);
    // The texts carry no invoice number, so it has to come from the line that was edited.
    EXPECT_EQ(written.InvoiceNumber, "A-1001");
    EXPECT_EQ(written.ProductID, "G-2");
    EXPECT_EQ(written.ProductName, "Gadget Pro");
    EXPECT_EQ(written.Quantity, 3);
    EXPECT_EQ(written.UnitCost, 100);
    EXPECT_EQ(written.Tax1, 10);
}

// A log opened from another folder than the program folder is changed under its own
// folder's lock and journal.
TEST_F(ItemEditingTest, AnEditOfALogOfAnotherFolderIsWrittenThere)
{
    const std::vector<ItemEditing::Line> lines = ItemEditing::linesOf(model.snapshot(), "A-1001");
    ASSERT_EQ(lines.size(), 2u);
    // Loaded while the fixture's folder is still the program folder; the switch comes only after
    // everything shown has been read.
    const LoadedInvoice shown = *model.load("A-1001");
    const test::TestCaseFolder programFolder("bexa-program");
    ProgramFolder::setForTesting(programFolder.path());
    // Full paths are needed from here on, since the program folder no longer holds the log.
    LogFile log = OpenLogFile(folder.file("12-1998.bwl"));
    ItemFile items = OpenItemFile(folder.file("12-1998.bwi"));
    EXPECT_TRUE(ItemEditing::write(log, items, shown, lines[1], *ItemEditing::edited(lines[1].item, texts("3"))));
    // The setting is made by a static call and outlasts the object that supplied the path, so it
    // is put back by hand.
    ProgramFolder::setForTesting(folder.path());
    EXPECT_EQ(items.read(3)->Quantity, 3);
    // Not even a lock or journal file may be left in the program folder.
    EXPECT_TRUE(std::filesystem::is_empty(programFolder.path()));
}

TEST_F(ItemEditingTest, TypedValues)
{
    const InvoiceItemRecord line = ItemEditing::linesOf(model.snapshot(), "A-1001")[0].item;
    struct Case {
        const char* quantity;
        const char* unitCost;
        bool valid;
    };
    // A comma is not taken as a decimal point, an empty text is not taken as zero, and 1e300 is a
    // number but too large. A negative quantity is allowed.
    const Case cases[] = {
        {"3", "12.5", true}, {"3", "12,50", false}, {"x", "12.5", false},
        {"", "12.5", false}, {"1e300", "1", false}, {"-2", "19.99", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemEditing::edited(line, texts(c.quantity, c.unitCost)).has_value(), c.valid)
            << c.quantity << " " << c.unitCost;

    ItemEditing::Texts longDescription = texts("1");
    // A text that is too long is cut to its 75 characters, whereas a bad number refuses the whole
    // edit.
    longDescription.description = std::string(80, 'd');
    EXPECT_EQ(ItemEditing::edited(line, longDescription)->Description, std::string(75, 'd'));
    // 19.99 has no exact binary form, so the expected value is rounded the same way as the stored
    // one.
    EXPECT_EQ(ItemEditing::edited(line, texts("1", "19.99"))->UnitCost, Real48::round(19.99L));
}

TEST_F(ItemEditingTest, LinesOfTheSameNameEditTheirOwnRecord)
{
    LogFile log = OpenLogFile("12-1998.bwl");
    ItemFile items = OpenItemFile("12-1998.bwi");
    // Record 9 is the only line of A-1008. Its copy becomes record 10 and differs only in
    // quantity, so a search by name would find record 9 first and edit the wrong line.
    InvoiceItemRecord twin = *items.read(9);
    twin.Quantity = 7;
    items.append(twin);
    // The model read the files before the twin was appended and would list one line without this.
    model.refresh();
    const std::vector<ItemEditing::Line> lines = ItemEditing::linesOf(model.snapshot(), "A-1008");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].item.ProductName, lines[1].item.ProductName);
    ASSERT_TRUE(ItemEditing::write(log, items, *model.load("A-1008"), lines[1],
                                   *ItemEditing::edited(lines[1].item, texts("9"))));
    EXPECT_EQ(items.read(9)->Quantity, 1);
    EXPECT_EQ(items.read(10)->Quantity, 9);
}

// Another program changes the invoice or the line after the dialog read them: a payment, a
// void (a merge) or a change of the line refuses the edit, in the month's item file and its
// copy in the year's alike; a change elsewhere does not.
TEST_F(ItemEditingTest, AnInvoiceOrLineChangedMeanwhileIsNotWritten)
{
    struct Case {
        const char* change;
        bool written;
    };
    const Case cases[] = {
        {"void", false}, {"payment", false}, {"line", false}, {"line moved", false}, {"other invoice", true},
    };
    for (const Case& c : cases) {
        rewriteWithYearCopy();
        model.refresh();
        // The invoice, the line and the copies are all taken before the other process makes its
        // change, as a dialog would hold them.
        const LoadedInvoice shown = *model.load("A-1001");
        const ItemEditing::Line line = ItemEditing::linesOf(model.snapshot(), "A-1001")[1];
        const std::vector<LogFiles> copies = FiledCopies::of(folder.file("12-1998.bwl"), shown.record);
        ASSERT_EQ(copies.size(), 1u);
        LogFile log = OpenLogFile("12-1998.bwl");
        ItemFile items = OpenItemFile("12-1998.bwi");
        const std::string change = c.change;
        // Made by another process, between the dialog's read and its OK.
        ASSERT_TRUE(test::succeedsInChild([] {}, [&] {
            LogFile theirLog = OpenLogFile("12-1998.bwl");
            ItemFile theirItems = OpenItemFile("12-1998.bwi");
            if (change == "void" || change == "payment") {
                InvoiceRecord invoice = *theirLog.read(0);
                if (change == "void")
                    invoice.Terms = "VOID";
                else
                    invoice.Credit = 50;
                theirLog.write(0, invoice);
            } else if (change == "line") {
                InvoiceItemRecord changed = *theirItems.read(3);
                changed.Quantity = 4;
                theirItems.write(3, changed);
            } else if (change == "line moved") {
                // The line now belongs to another invoice, as after a merge, though its other
                // fields are the same.
                InvoiceItemRecord moved = *theirItems.read(3);
                moved.InvoiceNumber = "M-1";
                theirItems.write(3, moved);
            } else {
                InvoiceRecord other = *theirLog.read(7);
                other.Terms = "PAID";
                theirLog.write(7, other);
            }
        })) << change;
        // Read after the other process has written, so a refused edit must also leave that change
        // in place.
        const std::string before = folder.bytes("12-1998.bwi");
        const std::string yearBefore = folder.bytes("1998.bwi");

        EXPECT_EQ(ItemEditing::write(log, items, shown, line, *ItemEditing::edited(line.item, texts("3")), copies)
                      .has_value(),
                  c.written) << change;
        if (c.written) {
            EXPECT_EQ(items.read(3)->Quantity, 3) << change;
            EXPECT_EQ(OpenItemFile("1998.bwi").read(3)->Quantity, 3) << change;
        } else {
            EXPECT_EQ(folder.bytes("12-1998.bwi"), before) << change;
            EXPECT_EQ(folder.bytes("1998.bwi"), yearBefore) << change;
        }
    }
}

// The line and its copy in the year's item file: a kill at any write leaves both as they
// were or both edited.
TEST_F(ItemEditingTest, EveryCrashPointLeavesTheItemFilesAsBeforeOrAfterTheEdit)
{
    // Used once here to load what is shown and again before each run. The record numbers stay
    // right because the files are written the same each time.
    const auto prepare = [&] { rewriteWithYearCopy(); };
    prepare();
    model.refresh();
    const LoadedInvoice shown = *model.load("A-1001");
    const ItemEditing::Line line = ItemEditing::linesOf(model.snapshot(), "A-1001")[1];
    const InvoiceItemRecord edited = *ItemEditing::edited(line.item, texts("3"));
    const std::vector<LogFiles> copies = FiledCopies::of(folder.file("12-1998.bwl"), shown.record);
    ASSERT_EQ(copies.size(), 1u);
    const std::size_t points = test::expectBeforeOrAfterAtEveryCrash(
        folder.path(), prepare,
        [&] {
            // Opened within the run, because preparing it deletes the files and writes new ones.
            LogFile log = OpenLogFile("12-1998.bwl");
            ItemFile items = OpenItemFile("12-1998.bwi");
            // A refusal is turned into an exception; otherwise an edit that wrote nothing would
            // pass as files left as before.
            if (!ItemEditing::write(log, items, shown, line, edited, copies))
                throw std::runtime_error("refused");
        },
        [&] { OpenItemFile(folder.file("12-1998.bwi")); });
    EXPECT_GE(points, 3u);
    EXPECT_EQ(OpenItemFile("1998.bwi").read(3)->Quantity, 3);
}

} // namespace
} // namespace bexa

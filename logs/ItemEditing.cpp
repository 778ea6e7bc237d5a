/*
 * Changes one line of a filed invoice where it lies in the item file. linesOf lists the lines with
 * their record indexes, edited turns the typed texts into a new record without touching the disk,
 * and write stores it. Since the user may take a while between listing and saving, write compares
 * the log and the line with what was shown, under the locks, before it changes anything. The same
 * change goes into the invoice's copies in other logs as part of one journaled operation.
 */
#include "logs/ItemEditing.h"

#include "logs/ShownInvoice.h"
#include "platform/core/Formatting.h"
#include "records/Real48.h"
#include "records/RecordBytes.h"

#include <cmath>

namespace bexa::ItemEditing {

namespace {

// Rounds to the 6-byte real at once, so the record in memory already has the value the file can
// hold. Infinity and NaN are turned away first, and a number outside the range of a Real48 gives
// nothing instead of an exception.
std::optional<long double> real(std::string_view text)
{
    const std::optional<long double> value = Format::tryStrToFloat(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    try {
        return Real48::round(*value);
    } catch (const Real48RangeError&) {
        return std::nullopt;
    }
}

// The indexes of the invoice's lines before the index end, in file order.
std::vector<std::size_t> lineIndexes(const ItemFile& items, std::string_view number, std::size_t end)
{
    std::vector<std::size_t> lines;
    items.scan([&](std::size_t index, std::span<const std::byte> bytes) {
        if (index >= end)
            return false;
        if (InvoiceItemRecord::numberOf(bytes) == number)
            lines.push_back(index);
        return true;
    });
    return lines;
}

} // namespace

// Each record's index is kept beside its contents: write needs the index to find the record again
// and the contents to see whether it changed.
std::vector<Line> linesOf(const LogSnapshot& snapshot, std::string_view number)
{
    std::vector<Line> lines;
    for (const std::size_t index : snapshot.itemIndexesOf(number))
        lines.push_back({index, snapshot.items().read(index)});
    return lines;
}

std::optional<InvoiceItemRecord> edited(const InvoiceItemRecord& line, const Texts& texts)
{
    const auto quantity = real(texts.quantity);
    const auto unitCost = real(texts.unitCost);
    const auto tax1 = real(texts.tax1);
    const auto tax2 = real(texts.tax2);
    if (!quantity || !unitCost || !tax1 || !tax2)
        return std::nullopt;
    // Starting from the old line keeps each field the dialog has no box for, the invoice number
    // among them.
    InvoiceItemRecord item = line;
    item.ProductID = RecordBytes::cut(texts.productID, InvoiceItemRecord::ProductIDLength);
    item.ProductName = RecordBytes::cut(texts.productName, InvoiceItemRecord::ProductNameLength);
    item.Description = RecordBytes::cut(texts.description, InvoiceItemRecord::DescriptionLength);
    item.Quantity = *quantity;
    item.UnitCost = *unitCost;
    item.Tax1 = *tax1;
    item.Tax2 = *tax2;
    return item;
}

std::optional<OperationJournal::Completion> write(const LogFile& log, ItemFile& items, const LoadedInvoice& shown,
                                                  const Line& line, const InvoiceItemRecord& edited,
                                                  const std::vector<LogFiles>& copies)
{
    const std::string& number = shown.record.InvoiceNumber;
    FiledCopies filed(copies, FiledCopies::Changed::Items);
    OperationJournal journal = OperationJournal::beside("Editing a line of invoice " + number, items.records().file());
    // The logs are only read: under the operation lock no payment or merge changes them.
    std::vector<RecordFile*> files{&items.records()};
    for (const auto& copy : filed.copies())
        files.push_back(&copy->items->records());
    // The files are held before the comparison below. Checked the other way round, another program
    // could change the line between the check and the write.
    journal.hold(files);
    if (!ShownInvoice::find(log, shown.index, shown.record) || items.read(line.index) != line.item)
        return std::nullopt;

    InvoiceItemRecord item = edited;
    item.InvoiceNumber = number;
    struct Rewrite {
        ItemFile* items;
        std::size_t index;
    };
    std::vector<Rewrite> rewrites{{&items, line.index}};
    // Counts the invoice's lines before the edited one. If they lie at indexes 4, 7 and 9 and the
    // edited index is 7, place is 1, so the second line of each copy is compared.
    const std::size_t place = lineIndexes(items, number, line.index).size();
    for (const auto& copy : filed.copies()) {
        const std::vector<std::size_t> lines = lineIndexes(*copy->items, number, copy->items->count());
        // A copy with fewer lines, or with other contents at that place, is left as it is, while
        // the remaining files are still rewritten.
        if (place < lines.size() && copy->items->read(lines[place]) == line.item)
            rewrites.push_back({&*copy->items, lines[place]});
    }
    // Every record is noted in the journal before the first one is overwritten, so that all of
    // them can be put back if the operation breaks off.
    for (const Rewrite& rewrite : rewrites)
        journal.noteRecord(rewrite.items->records(), rewrite.index);
    return journal.apply([&] {
        for (const Rewrite& rewrite : rewrites)
            rewrite.items->write(rewrite.index, item);
    });
}

} // namespace bexa::ItemEditing

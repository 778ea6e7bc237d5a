/*
 * Lists the lines of a filed invoice, turns the dialog's texts into a record and writes that
 * record back in place. The index that linesOf gives with each line is what write later takes, and
 * edited makes the record in between without touching a file. The item file and the invoice's
 * copies are changed through one RecordUndo, so an exception halfway puts back what was already
 * written.
 */
#include "viewer/ItemEditing.h"

#include "platform/core/Formatting.h"
#include "records/Real48.h"
#include "records/RecordBytes.h"
#include "viewer/RecordUndo.h"

#include <cmath>

namespace bexa::ItemEditing {

namespace {

std::optional<long double> real(std::string_view text)
{
    const std::optional<long double> value = Format::tryStrToFloat(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    // Rounded here so that the record in memory holds the value a 6-byte real can store; a number
    // beyond its range gives nothing, like text that is no number.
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
    // Starting from the old line keeps the fields that the dialog has no box for.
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

bool write(ItemFile& items, std::size_t index, std::string_view number, const InvoiceItemRecord& edited,
           FiledCopies* copies)
{
    // Declared before undo and so destroyed after it: the old bytes are put back while the item
    // file is still held.
    const RecordFile::Hold hold(items.records());
    RecordUndo undo;
    InvoiceItemRecord item = edited;
    item.InvoiceNumber = std::string(number);
    std::optional<InvoiceItemRecord> before;
    const bool changed = undo.update(items, index, [&](std::span<std::byte> bytes) {
        // The index was taken earlier, so the record there may belong to another invoice by now.
        if (InvoiceItemRecord::numberOf(bytes) != number)
            return false;
        before = InvoiceItemRecord::decode(bytes);
        item.encode(bytes);
        return true;
    });
    if (!changed)
        return false;
    if (copies) {
        // Counts the invoice's lines before this one. With lines at 4, 9 and 12, editing 9 gives
        // place 1, the second line in each copy.
        const std::size_t place = lineIndexes(items, number, index).size();
        for (const auto& copy : copies->copies()) {
            const std::vector<std::size_t> lines = lineIndexes(copy->items, number, copy->items.count());
            if (place >= lines.size())
                continue;
            undo.update(copy->items, lines[place], [&](std::span<std::byte> bytes) {
                // A copy whose line differs in the decoded record from what was edited is left as
                // it is, and the other copies are still tried.
                if (InvoiceItemRecord::decode(bytes) != *before)
                    return false;
                item.encode(bytes);
                return true;
            });
        }
    }
    undo.commit();
    return true;
}

} // namespace bexa::ItemEditing

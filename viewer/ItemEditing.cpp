#include "viewer/ItemEditing.h"

#include "platform/core/Formatting.h"
#include "records/Real48.h"
#include "records/RecordBytes.h"

#include <cmath>

namespace bexa::ItemEditing {

namespace {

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

bool write(ItemFile& items, std::size_t index, std::string_view number, const InvoiceItemRecord& edited)
{
    return items.update(index, [&](std::span<std::byte> bytes) {
        if (InvoiceItemRecord::numberOf(bytes) != number)
            return false;
        InvoiceItemRecord item = edited;
        item.InvoiceNumber = std::string(number);
        item.encode(bytes);
        return true;
    });
}

} // namespace bexa::ItemEditing

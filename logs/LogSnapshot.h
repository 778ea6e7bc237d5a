#pragma once

#include "logs/RecordImage.h"
#include "records/InvoiceItemRecord.h"
#include "records/InvoiceRecord.h"
#include "records/NumberSet.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bexa {

using LogImage = RecordImage<InvoiceRecord>;
using ItemImage = RecordImage<InvoiceItemRecord>;
using ItemBytes = std::array<std::byte, InvoiceItemRecord::Size>;

// An invoice log and its item file as they were when read: each file is read once, when a
// query first needs it (a listing of the log alone never reads the items), and the
// invoices and their lines are found through indexes built on first use, so no query
// rescans a file per invoice. The lines of a chosen set of invoices are gathered in a
// pass of their own until the item file is read.
class LogSnapshot {
public:
    LogSnapshot() = default;
    // A missing item file reads as one without items.
    LogSnapshot(const std::filesystem::path& log, const std::filesystem::path& items);

    const LogImage& log() const noexcept { return m_log; }
    const ItemImage& items() const noexcept { return m_items; }

    // The first log record with exactly this number.
    std::optional<std::size_t> findInvoice(std::string_view number) const;
    // The indexes of the item records with exactly this number, in file order.
    const std::vector<std::size_t>& itemIndexesOf(std::string_view number) const;
    std::vector<InvoiceItemRecord> itemsOf(std::string_view number) const;
    // The raw item records of each number of the set, at its place, in file order. Found in
    // one pass when no item index is built yet, so the lines of a few invoices need neither
    // an index of every item nor the item file held whole: an item file not read yet is
    // read through a small buffer and stays unread.
    std::vector<std::vector<ItemBytes>> itemBytesOfEach(const NumberSet& numbers) const;

private:
    LogImage m_log;
    ItemImage m_items;
    // Keys view the images' bytes, which stay where they are for the snapshot's life.
    mutable std::optional<std::unordered_map<std::string_view, std::size_t>> m_invoiceIndex;
    mutable std::optional<std::unordered_map<std::string_view, std::vector<std::size_t>>> m_itemIndex;
};

} // namespace bexa

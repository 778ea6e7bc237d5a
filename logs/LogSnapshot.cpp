/*
 * Answers which record an invoice number has and which item lines belong to it, from the images of
 * a log and its item file. The first lookup by number scans the image and builds an index, which
 * later lookups reuse; itemsOf goes through the item index as well. itemBytesOfEach uses that
 * index if it exists and otherwise makes its own pass without building one. The indexes are filled
 * inside const methods without a lock, so callers on several threads must take turns.
 */
#include "logs/LogSnapshot.h"

#include "platform/core/BlockBuffer.h"

#include <algorithm>
#include <cstring>

namespace bexa {

namespace {

ItemImage readItems(const std::filesystem::path& items)
{
    // With an error code exists does not throw; a check that fails counts as a missing file.
    std::error_code error;
    return std::filesystem::exists(items, error) ? ItemImage(items) : ItemImage();
}

} // namespace

LogSnapshot::LogSnapshot(const std::filesystem::path& log, const std::filesystem::path& items)
    : m_log(log)
    , m_items(readItems(items))
{
}

std::optional<std::size_t> LogSnapshot::findInvoice(std::string_view number) const
{
    if (!m_invoiceIndex) {
        m_invoiceIndex.emplace();
        m_invoiceIndex->reserve(m_log.count());
        m_log.scan([&](std::size_t index, std::span<const std::byte> bytes) {
            // try_emplace leaves an existing entry alone, so of several records with the same
            // number the first one is found.
            m_invoiceIndex->try_emplace(InvoiceRecord::numberOf(bytes), index);
            return true;
        });
    }
    const auto found = m_invoiceIndex->find(number);
    if (found == m_invoiceIndex->end())
        return std::nullopt;
    return found->second;
}

const std::vector<std::size_t>& LogSnapshot::itemIndexesOf(std::string_view number) const
{
    // Gives unknown numbers an empty list that outlives the call, since a reference is returned.
    static const std::vector<std::size_t> none;
    if (!m_itemIndex) {
        m_itemIndex.emplace();
        // About one number per invoice, so the table is not grown again and again.
        m_itemIndex->reserve(m_log.count());
        // An invoice's lines mostly follow each other, so a number is looked up once per run.
        std::vector<std::size_t>* run = nullptr;
        m_items.scan([&](std::size_t index, std::span<const std::byte> bytes) {
            // The test for index 0 must come first, as that record has none before it. For the
            // numbers A A B A the map is asked at 0, 2 and 3, and A's list becomes 0, 1, 3.
            if (index == 0 || !InvoiceItemRecord::sameNumberField(bytes, m_items.bytes(index - 1)))
                run = &(*m_itemIndex)[InvoiceItemRecord::numberOf(bytes)];
            run->push_back(index);
            return true;
        });
    }
    const auto found = m_itemIndex->find(number);
    return found == m_itemIndex->end() ? none : found->second;
}

std::vector<InvoiceItemRecord> LogSnapshot::itemsOf(std::string_view number) const
{
    std::vector<InvoiceItemRecord> lines;
    for (const std::size_t index : itemIndexesOf(number))
        lines.push_back(m_items.read(index));
    return lines;
}

std::vector<std::vector<ItemBytes>> LogSnapshot::itemBytesOfEach(const NumberSet& numbers) const
{
    const auto copy = [](std::span<const std::byte> bytes) {
        ItemBytes record;
        // The records are copied out because a block's bytes may not outlast its callback.
        std::ranges::copy(bytes, record.begin());
        return record;
    };
    std::vector<std::vector<ItemBytes>> lines(numbers.size());
    if (m_itemIndex) {
        // The map's order is arbitrary, but each number fills its own place and its indexes
        // ascend, so the lines stay in file order.
        for (const auto& [number, indexes] : *m_itemIndex) {
            if (const std::optional<std::size_t> place = numbers.find(number)) {
                for (const std::size_t index : indexes)
                    lines[*place].push_back(copy(m_items.bytes(index)));
            }
        }
        return lines;
    }
    m_items.passBlocks([&](std::size_t, std::span<const std::byte> block) {
        std::vector<ItemBytes>* wanted = nullptr;
        for (std::size_t at = 0; at < block.size(); at += InvoiceItemRecord::Size) {
            const std::span<const std::byte> bytes = block.subspan(at, InvoiceItemRecord::Size);
            // A block's first record has no predecessor at hand, so it is looked up afresh. A run
            // split over two blocks still ends up in the same list.
            BlockBuffer::prefetchAhead(block, at, InvoiceItemRecord::Size);
            // An invoice's lines mostly follow each other, so a number is looked up once per run.
            if (at == 0 || !InvoiceItemRecord::sameNumberField(bytes, block.subspan(at - InvoiceItemRecord::Size))) {
                const std::optional<std::size_t> place = numbers.find(InvoiceItemRecord::numberOf(bytes));
                // Null marks a run whose number is not wanted; its records are passed over without
                // another lookup. The pointer stays good because lines is not resized during the
                // pass.
                wanted = place ? &lines[*place] : nullptr;
            }
            if (wanted)
                wanted->push_back(copy(bytes));
        }
        return true;
    });
    return lines;
}

} // namespace bexa

#include "logs/ShownInvoice.h"

#include <array>

namespace bexa::ShownInvoice {

bool isAsShown(std::span<const std::byte> record, const InvoiceRecord& shown)
{
    if (InvoiceRecord::numberOf(record) != shown.InvoiceNumber)
        return false;
    const InvoiceRecord now = InvoiceRecord::decode(record);
    return now.Terms == shown.Terms && now.Credit == shown.Credit && now.CreditDate == shown.CreditDate;
}

std::optional<std::size_t> find(const LogFile& log, std::size_t index, const InvoiceRecord& shown)
{
    std::array<std::byte, InvoiceRecord::Size> there{};
    if (log.records().read(index, there) && isAsShown(there, shown))
        return index;
    std::optional<std::size_t> at;
    log.scan([&](std::size_t candidate, std::span<const std::byte> bytes) {
        if (isAsShown(bytes, shown))
            at = candidate;
        return !at;
    });
    return at;
}

bool hasLinesAsShown(const ItemFile& items, std::string_view number, const std::vector<InvoiceItemRecord>& shown)
{
    std::size_t matched = 0;
    bool same = true;
    items.scan([&](std::size_t, std::span<const std::byte> bytes) {
        if (InvoiceItemRecord::numberOf(bytes) != number)
            return true;
        same = matched < shown.size() && InvoiceItemRecord::decode(bytes) == shown[matched];
        ++matched;
        return same;
    });
    return same && matched == shown.size();
}

} // namespace bexa::ShownInvoice

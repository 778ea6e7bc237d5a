/*
 * Resets an invoice record to a blank one and looks up stored records by number in the log and the
 * overflow file.
 */
#include "records/InvoiceLogRoutines.h"

#include "platform/core/Clock.h"

namespace bexa {

void ClearInvoiceRecord(InvoiceRecord& record)
{
    // Read once, so both dates get the same instant.
    const DateTimeValue now = Clock::now();
    record = InvoiceRecord{};
    record.CreditDate = now;
    record.InvoiceDate = now;
}

std::optional<std::size_t> FindInvoice(const LogFile& log, std::string_view number,
                                       InvoiceRecord& record)
{
    // The test views the number in the raw bytes, without decoding the whole record to compare it.
    return log.findFirst(
        [&](std::span<const std::byte> bytes) { return InvoiceRecord::numberOf(bytes) == number; },
        record);
}

std::optional<std::size_t> FindOverflow(const OverflowFile& file, std::string_view number,
                                        OverflowRecord& record)
{
    return file.findFirst(
        [&](std::span<const std::byte> bytes) { return OverflowRecord::numberOf(bytes) == number; },
        record);
}

} // namespace bexa

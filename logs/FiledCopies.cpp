/*
 * Finds the month and year logs that also hold an invoice and opens the one file of each that a
 * change touches. The static steps come first: of lists the copies and refusal checks them for
 * damage, and the constructor then opens that list. Copy::find locates the invoice in a copy's
 * open log.
 */
#include "logs/FiledCopies.h"

#include "logs/LogQueries.h"
#include "records/DataFileNames.h"
#include "records/InvoiceLogRoutines.h"
#include "records/LogNumberIndex.h"

#include <algorithm>
#include <array>

namespace bexa {

std::vector<LogFiles> FiledCopies::of(const std::filesystem::path& openLog, const InvoiceRecord& invoice)
{
    std::vector<LogFiles> copies;
    if (IsRecurringLog(openLog.filename().string()))
        return copies;
    const std::filesystem::path folder = openLog.parent_path();
    for (const std::string& name : {DataFileNames::monthlyLogName(invoice.InvoiceDate),
                                    DataFileNames::annualLogName(invoice.InvoiceDate)}) {
        const std::optional<std::filesystem::path> log = existingIgnoringCase(folder / name);
        std::error_code error;
        // A failed comparison yields false, so the candidate is then still searched for the
        // number.
        if (!log || std::filesystem::equivalent(*log, openLog, error))
            continue;
        if (LogHoldsInvoice(*log, invoice.InvoiceNumber))
            copies.push_back(LogFiles::beside(*log));
    }
    // Sorting by log path gives callers a fixed order, whatever the month and year names are.
    std::ranges::sort(copies, {}, &LogFiles::log);
    return copies;
}

std::optional<std::string> FiledCopies::refusal(const std::vector<LogFiles>& copies)
{
    for (const LogFiles& copy : copies) {
        if (std::optional<std::string> why = copy.writeRefusal())
            return why;
    }
    return std::nullopt;
}

FiledCopies::FiledCopies(const std::vector<LogFiles>& copies, Changed changed)
{
    for (const LogFiles& copy : copies) {
        // Each Copy is allocated on its own, so its files keep their address while the vector
        // grows.
        auto opened = std::make_unique<Copy>();
        if (changed == Changed::Log)
            opened->log.emplace(copy.log, RecordFile::Access::ToBeHeld);
        else
            opened->items.emplace(copy.items, RecordFile::Access::ToBeHeld);
        m_copies.push_back(std::move(opened));
    }
}

std::optional<std::size_t> FiledCopies::Copy::find(std::string_view number) const
{
    if (const std::optional<std::size_t> at = LogNumberIndex::shared().find(log->records(), number)) {
        // The index only suggests a position; the number read back there must match, or the log is
        // searched below.
        std::array<std::byte, InvoiceRecord::Size> bytes{};
        if (log->records().read(*at, bytes) && InvoiceRecord::numberOf(bytes) == number)
            return at;
    }
    InvoiceRecord found;
    return FindInvoice(*log, number, found);
}

} // namespace bexa

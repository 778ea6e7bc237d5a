/*
 * Combines several invoices of a log into one new invoice. merge asks refusal first, then holds
 * the log and item files and copies both aside before mergeInLog writes to them. mergeInLog sums
 * the listed invoices, appends the merged record, moves their item lines to the new number and
 * voids the old records. When month files are given, the merged invoice is then transferred there
 * and voided in the log. An exception at any point after the copies are made puts the files back
 * from them and is passed on to the caller.
 */
#include "viewer/InvoiceMerger.h"

#include "platform/core/Clock.h"
#include "platform/core/Formatting.h"
#include "records/Credit.h"
#include "records/DataFile.h"
#include "records/InvoiceCalculator.h"
#include "records/RecordBytes.h"
#include "records/StringHelpers.h"
#include "viewer/LogFiles.h"
#include "viewer/LogQueries.h"
#include "viewer/LogSnapshot.h"
#include "viewer/payment/InvoicePayment.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

namespace bexa {

namespace {

const std::string voidStatus = "VOID";

// A file copied aside before a merge writes it. restore puts it back as it was: what was
// appended is cut off and every record that differs is rewritten, in place, so other
// programs' open handles stay on the same file.
class CopyAside {
public:
    // Must be built before the first write to the file. The copy lies beside the original, and one
    // left over from an interrupted run is overwritten.
    explicit CopyAside(const std::filesystem::path& file)
        : m_copy(file.string() + ".merging")
    {
        std::filesystem::copy_file(file, m_copy, std::filesystem::copy_options::overwrite_existing);
    }
    ~CopyAside()
    {
        // The destructor also runs while an exception is passing through, so a failed removal must
        // not throw.
        std::error_code ignored;
        std::filesystem::remove(m_copy, ignored);
    }
    CopyAside(const CopyAside&) = delete;
    CopyAside& operator=(const CopyAside&) = delete;

    template <class Record>
    void restore(DataFile<Record>& file) const
    {
        // Expects the file to have at least as many records as the copy, which holds as long as a
        // merge only appends and updates. With 100 records in the copy and 101 in the file, the
        // last one is cut off and the first 100 are compared.
        const RecordImage<Record> old(m_copy);
        if (file.count() > old.count())
            file.truncate(old.count());
        for (std::size_t index = 0; index < old.count(); ++index) {
            file.update(index, [&](std::span<std::byte> bytes) {
                const std::span<const std::byte> was = old.bytes(index);
                if (std::equal(bytes.begin(), bytes.end(), was.begin()))
                    return false;
                std::copy(was.begin(), was.end(), bytes.begin());
                return true;
            });
        }
    }

private:
    std::filesystem::path m_copy;
};

// The record stays in its place, so indexes found earlier remain valid.
void voidRecord(LogFile& log, std::size_t index)
{
    log.update(index, [](std::span<std::byte> bytes) {
        InvoiceRecord::writeTerms(bytes, voidStatus);
        return true;
    });
}

// The merge in the open log: returns the index of the merged record.
std::size_t mergeInLog(const InvoiceMerger::Request& request, LogFile& log, ItemFile& items,
                       const std::string& dateFormat, const InvoiceMerger::Progress& progress)
{
    // Indexes found in the snapshot are used below to write to log and items, so records must not
    // change places in between.
    const LogSnapshot snapshot(request.log, request.items);
    // The views point into request.numbers, which must outlive the set. A number listed twice is
    // summed once.
    const std::unordered_set<std::string_view> listed(request.numbers.begin(), request.numbers.end());
    Money shipping;
    Money credits;
    InvoiceCalculator allLines;
    // Filled in log order, not in the order of the request, so the last entry is the listed
    // invoice nearest the end of the log.
    std::vector<std::size_t> listedIndexes;
    std::string lastUnpaidStatus;
    snapshot.log().scan([&](std::size_t index, std::span<const std::byte> bytes) {
        const std::string_view number = InvoiceRecord::numberOf(bytes);
        if (!listed.contains(number))
            return true;
        progress(InvoiceMerger::Step::Summing, "Merging Invoice " + std::string(number));
        const InvoiceRecord record = InvoiceRecord::decode(bytes);
        InvoiceCalculator lines;
        for (const std::size_t item : snapshot.itemIndexesOf(number)) {
            const InvoiceItemRecord line = snapshot.items().read(item);
            lines.addLine(line.Quantity, line.UnitCost, line.Tax1, line.Tax2);
            allLines.addLine(line.Quantity, line.UnitCost, line.Tax1, line.Tax2);
        }
        // The total is taken without a credit because the stored credit is worked out against it
        // on the next lines.
        const Money total = lines.finish(Money(record.ShippingCost), Credit()).total;
        shipping = shipping + Money(record.ShippingCost);
        credits = credits + Credit::fromStored(record.Credit).against(total);
        // The last unpaid invoice in log order wins: terms of Paid, Net 30 and PAID leave Net 30.
        if (UpCaseString(record.Terms) != "PAID")
            lastUnpaidStatus = record.Terms;
        listedIndexes.push_back(index);
        return true;
    });
    // A request with an empty list passes refusal and is stopped here, before anything is written.
    if (listedIndexes.empty())
        throw std::invalid_argument("None of the listed invoices is in the log.");

    // Every field not set below comes from the last listed invoice.
    InvoiceRecord merged = snapshot.log().read(listedIndexes.back());
    merged.Notations = RecordBytes::cut(
        merged.Notations + " [Revised: " + Format::formatDateTime(dateFormat, Clock::now()) + "]",
        InvoiceRecord::NotationsLength);
    merged.ShippingCost = static_cast<double>(shipping.value());
    merged.Credit = credits.isPositive() ? static_cast<double>(credits.value()) : 0.0;
    merged.InvoiceNumber = request.newNumber;
    const Money mergedTotal = allLines.finish(shipping, Credit()).total;
    // Credits covering the whole total make the merged invoice paid. Otherwise it takes the last
    // unpaid terms, and if there are none it keeps those copied from the last invoice.
    if (InvoicePayment::paysInFull(credits, Money(), mergedTotal))
        merged.Terms = "PAID";
    else if (!lastUnpaidStatus.empty())
        merged.Terms = lastUnpaidStatus;

    // Writing starts here. An exception from a progress call is handled like a failed write: merge
    // restores the files.
    progress(InvoiceMerger::Step::Appending, request.newNumber);
    const std::size_t mergedIndex = log.append(merged);
    progress(InvoiceMerger::Step::Renumbering, request.newNumber);
    // Item lines are moved, not copied, so the voided invoices are left without lines. The
    // snapshot still finds them by their old numbers.
    for (const std::string& number : request.numbers) {
        for (const std::size_t item : snapshot.itemIndexesOf(number)) {
            items.update(item, [&](std::span<std::byte> bytes) {
                InvoiceItemRecord::writeNumber(bytes, request.newNumber);
                return true;
            });
        }
    }
    progress(InvoiceMerger::Step::Voiding, voidStatus);
    for (const std::size_t index : listedIndexes)
        voidRecord(log, index);
    return mergedIndex;
}

} // namespace

// Returns the first reason found, or nothing if the merge may go ahead. It writes to no invoice,
// so it can be asked before merge, which asks it again itself.
std::optional<std::string> InvoiceMerger::refusal(const Request& request)
{
    // Wrapping the log in an optional lets one loop cover it and the month log, which may be
    // unset. A log that does not exist yet is skipped.
    for (const auto& log : {std::optional(request.log), request.monthLog}) {
        std::error_code error;
        if (!log || !std::filesystem::exists(*log, error))
            continue;
        if (std::optional<std::string> why = LogFiles::beside(*log).writeRefusal())
            return why;
    }
    const std::string& number = request.newNumber;
    if (number.empty())
        return "The new invoice number is empty.";
    // The message spells out the limit and must be changed together with InvoiceNumberLength.
    if (number.size() > InvoiceRecord::InvoiceNumberLength)
        return "The new invoice number is longer than 25 characters.";
    for (const auto& log : {std::optional(request.log), request.monthLog}) {
        // The number must be free in both logs, since the merged invoice may end up in either.
        if (log && LogHoldsInvoice(*log, number))
            return "Invoice number " + number + " is already in " + log->filename().string() + ".";
    }
    const LogSnapshot snapshot(request.log, request.items);
    for (const std::string& listed : request.numbers) {
        const std::optional<std::size_t> index = snapshot.findInvoice(listed);
        if (!index)
            return "Invoice " + listed + " is no longer in the log.";
        if (IsVoidStatus(InvoiceRecord::termsOf(snapshot.log().bytes(*index))))
            return "Invoice " + listed + " is voided and is not merged.";
    }
    return std::nullopt;
}

std::string InvoiceMerger::proposedNumber(DateTimeValue now, const std::string& company)
{
    // The mm after the year is the month and nn the minutes, so 5 March 2024 at 14:07 gives
    // 20240305-1407- and the initials. Two proposals for one company within a minute are the same;
    // refusal catches the second once the first is in the log.
    return Format::formatDateTime("yyyymmdd-hhnn", now) + "-" + MakeInitials(company);
}

void InvoiceMerger::merge(const Request& request, const std::string& dateFormat, const Progress& progress)
{
    if (const std::optional<std::string> why = refusal(request))
        throw std::invalid_argument(*why);
    LogFile log = OpenLogFile(request.log);
    ItemFile items = OpenItemFile(request.items);
    // Locals are destroyed in reverse order, so the copies declared after the holds are removed
    // before the holds end.
    const RecordFile::Hold logHold(log.records());
    const RecordFile::Hold itemsHold(items.records());
    const CopyAside logCopy(request.log);
    const CopyAside itemsCopy(request.items);
    try {
        const std::size_t mergedIndex = mergeInLog(request, log, items, dateFormat, progress);
        // Both month files are needed; with only one of them the merged invoice stays in the log.
        if (request.monthLog && request.monthItems) {
            LogFile monthLog = OpenLogFile(*request.monthLog);
            ItemFile monthItems = OpenItemFile(*request.monthItems);
            const RecordFile::Hold monthLogHold(monthLog.records());
            const RecordFile::Hold monthItemsHold(monthItems.records());
            const CopyAside monthLogCopy(*request.monthLog);
            const CopyAside monthItemsCopy(*request.monthItems);
            // The month files and their copies exist only in this block, so they are restored
            // here. The rethrow then lets the outer handler restore the log and items.
            try {
                progress(Step::Transferring, request.newNumber);
                TransferInvoice(request.log.string(), request.newNumber, log, monthItems, monthLog,
                                request.newNumber, items);
                // Voided only after the transfer has succeeded, which leaves the month log with
                // the one live record of the merged invoice.
                voidRecord(log, mergedIndex);
            } catch (...) {
                monthLogCopy.restore(monthLog);
                monthItemsCopy.restore(monthItems);
                throw;
            }
        }
    } catch (...) {
        // Cuts off the merged record and gives the listed invoices their old terms and their item
        // lines back.
        logCopy.restore(log);
        itemsCopy.restore(items);
        throw;
    }
}

} // namespace bexa

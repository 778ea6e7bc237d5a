/*
 * Merges invoices in two phases. First the listed records and their lines are read from a snapshot
 * and summed into a MergePlan, with no lock held; then the files are locked, checked again and
 * written inside the journal's apply. The plan's record indexes and bytes tie the phases together:
 * the writes go to those indexes, and only if the bytes there are still the same. refusal runs in
 * both phases, while copiesNotMerged and proposedNumber only read or compute, for the caller to
 * show or use.
 */
#include "logs/InvoiceMerger.h"

#include "logs/FiledCopies.h"
#include "logs/LogFiles.h"
#include "logs/LogQueries.h"
#include "logs/LogSnapshot.h"
#include "logs/payment/InvoicePayment.h"
#include "platform/core/Clock.h"
#include "platform/core/Formatting.h"
#include "platform/core/OperationJournal.h"
#include "records/Credit.h"
#include "records/DataFile.h"
#include "records/InvoiceCalculator.h"
#include "records/RecordBytes.h"
#include "records/StringHelpers.h"
#include "records/UncomputableInvoice.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <unordered_set>

namespace bexa {

namespace {

const std::string voidStatus = "VOID";


// Marks the record through its terms field alone; the number, amounts and notes stay readable, and
// the record keeps its index.
void voidRecord(LogFile& log, std::size_t index)
{
    log.update(index, [](std::span<std::byte> bytes) {
        InvoiceRecord::writeTerms(bytes, voidStatus);
        return true;
    });
}

// What a merge writes, worked out from the log as it was read, before any lock is taken:
// the records it rewrites, as they were read, so that the merge under the locks applies
// only to the invoices summed.
struct MergePlan {
    // The record to append, complete with its new number, summed amounts and terms.
    InvoiceRecord merged;
    // Index and original bytes of each listed invoice, in the order the scan met them.
    std::vector<std::pair<std::size_t, std::vector<std::byte>>> listed;
    // The same for every item line of those invoices; these lines get the new number.
    std::vector<std::pair<std::size_t, std::vector<std::byte>>> items;
};

// The spans come from a snapshot that ends with planMerge, while the plan lives on, so the bytes
// must be owned.
std::vector<std::byte> copyOf(std::span<const std::byte> bytes)
{
    return {bytes.begin(), bytes.end()};
}

MergePlan planMerge(const InvoiceMerger::Request& request, const std::string& dateFormat,
                    const InvoiceMerger::Progress& progress)
{
    const LogSnapshot snapshot(request.log, request.items);
    // The views point into request.numbers, which must stay unchanged meanwhile. A number listed
    // twice counts once.
    const std::unordered_set<std::string_view> listed(request.numbers.begin(), request.numbers.end());
    MergePlan plan;
    Money shipping;
    Money credits;
    InvoiceCalculator allLines;
    std::string lastUnpaidStatus;
    // The order of the log, not of request.numbers, decides which invoice is the last one and
    // which unpaid status wins below.
    snapshot.log().scan([&](std::size_t index, std::span<const std::byte> bytes) {
        const std::string_view number = InvoiceRecord::numberOf(bytes);
        if (!listed.contains(number))
            return true;
        progress(InvoiceMerger::Step::Summing, "Merging Invoice " + std::string(number));
        const InvoiceRecord record = InvoiceRecord::decode(bytes);
        // This calculator totals one invoice, to value its credit; allLines gathers the lines of
        // all of them for the merged total.
        InvoiceCalculator lines;
        for (const std::size_t item : snapshot.itemIndexesOf(number)) {
            const InvoiceItemRecord line = snapshot.items().read(item);
            lines.addLine(line.Quantity, line.UnitCost, line.Tax1, line.Tax2);
            allLines.addLine(line.Quantity, line.UnitCost, line.Tax1, line.Tax2);
            plan.items.emplace_back(item, copyOf(snapshot.items().bytes(item)));
        }
        // The total is taken with an empty credit because the stored credit is valued against it.
        // Each credit thus becomes an amount on its own invoice before the amounts are added.
        const Money total = lines.finish(Money(record.ShippingCost), Credit()).total;
        shipping = shipping + Money(record.ShippingCost);
        credits = credits + Credit::fromStored(record.Credit).against(total);
        if (UpCaseString(record.Terms) != "PAID")
            lastUnpaidStatus = record.Terms;
        plan.listed.emplace_back(index, copyOf(bytes));
        return true;
    });
    // An empty list of numbers passes refusal, so it is stopped here, before back() is used on an
    // empty vector.
    if (plan.listed.empty())
        throw std::invalid_argument("None of the listed invoices is in the log.");

    InvoiceRecord& merged = plan.merged;
    // Whatever is not set below, such as the customer, seller and dates, comes from the last
    // listed invoice in the log.
    merged = snapshot.log().read(plan.listed.back().first);
    // The mark is cut first when space runs out: with a date as "mm/dd/yyyy" it takes 22
    // characters, so notes longer than 58 lose part of it.
    merged.Notations = RecordBytes::cut(
        merged.Notations + " [Revised: " + Format::formatDateTime(dateFormat, Clock::now()) + "]",
        InvoiceRecord::NotationsLength);
    merged.ShippingCost = static_cast<double>(shipping.value());
    merged.Credit = credits.isPositive() ? static_cast<double>(credits.value()) : 0.0;
    merged.InvoiceNumber = request.newNumber;
    // Terms must fit the merged amounts, not the last record's. Say an unpaid invoice of 50 with a
    // credit of 20 is followed by a PAID one of 100 with a credit of 100: credits of 120 do not
    // cover 150, so the first one's status replaces the copied "PAID". If no listed invoice was
    // unpaid, the copied terms stay.
    const Money mergedTotal = allLines.finish(shipping, Credit()).total;
    if (InvoicePayment::paysInFull(credits, Money(), mergedTotal))
        merged.Terms = "PAID";
    else if (!lastUnpaidStatus.empty())
        merged.Terms = lastUnpaidStatus;
    return plan;
}

// Under the locks: every record the plan rewrites is still as it was summed.
template <class Record>
void expectUnchanged(const DataFile<Record>& file,
                     const std::vector<std::pair<std::size_t, std::vector<std::byte>>>& records)
{
    // One buffer of exactly one record, refilled by each read, so the comparison covers every
    // byte.
    std::vector<std::byte> now(Record::Size);
    for (const auto& [index, bytes] : records) {
        // A record that can no longer be read counts as changed too.
        if (!file.records().read(index, now) || now != bytes)
            throw std::invalid_argument("Invoice " + std::string(Record::numberOf(bytes))
                                        + " was changed by another program while the merge was prepared. "
                                          "Nothing was merged.");
    }
}

// The merge in the open, held log: returns the index of the merged record.
std::size_t mergeInLog(const InvoiceMerger::Request& request, const MergePlan& plan, LogFile& log,
                       ItemFile& items, const InvoiceMerger::Progress& progress)
{
    progress(InvoiceMerger::Step::Appending, request.newNumber);
    // Appending leaves the positions of existing records alone, so the plan's indexes still hold
    // for the steps below.
    const std::size_t mergedIndex = log.append(plan.merged);
    progress(InvoiceMerger::Step::Renumbering, request.newNumber);
    for (const auto& item : plan.items) {
        // The lines stay where they are in the item file; only their invoice number changes, which
        // moves them to the merged invoice.
        items.update(item.first, [&](std::span<std::byte> bytes) {
            InvoiceItemRecord::writeNumber(bytes, request.newNumber);
            return true;
        });
    }
    progress(InvoiceMerger::Step::Voiding, voidStatus);
    // Goes by the planned indexes, so the record just appended is not voided here.
    for (const auto& listed : plan.listed)
        voidRecord(log, listed.first);
    return mergedIndex;
}

} // namespace

// The checks run from the files to the single invoices, and the first reason found is returned.
// Damage comes first because the later checks read those same files.
std::optional<std::string> InvoiceMerger::refusal(const Request& request)
{
    for (const auto& log : {std::optional(request.log), request.monthLog}) {
        std::error_code error;
        // A log that does not exist has no damage to report and is passed over.
        if (!log || !std::filesystem::exists(*log, error))
            continue;
        if (std::optional<std::string> why = LogFiles::beside(*log).writeRefusal())
            return why;
    }
    const std::string& number = request.newNumber;
    if (number.empty())
        return "The new invoice number is empty.";
    if (number.size() > InvoiceRecord::InvoiceNumberLength)
        return "The new invoice number is longer than 25 characters.";
    for (const auto& log : {std::optional(request.log), request.monthLog}) {
        if (log && LogHoldsInvoice(*log, number))
            return "Invoice number " + number + " is already in " + log->filename().string() + ".";
    }
    // Read anew on every call, so the second call in merge judges the files as they are under the
    // locks.
    const LogSnapshot snapshot(request.log, request.items);
    for (const std::string& listed : request.numbers) {
        const std::optional<std::size_t> index = snapshot.findInvoice(listed);
        if (!index)
            return "Invoice " + listed + " is no longer in the log.";
        if (IsVoidStatus(InvoiceRecord::termsOf(snapshot.log().bytes(*index))))
            return "Invoice " + listed + " is voided and is not merged.";
        // Amounts that cannot be computed would spoil the sums, so one such invoice refuses the
        // whole merge.
        if (const std::optional<UncomputableInvoice> failure =
                UncomputableInvoice::of(snapshot.log().read(*index), snapshot.itemsOf(listed)))
            return failure->mergeRefusal();
    }
    return std::nullopt;
}

std::optional<std::string> InvoiceMerger::copiesNotMerged(const Request& request)
{
    const LogSnapshot snapshot(request.log, request.items);
    // Keyed by file name, so each log is told once, in name order, with all its numbers.
    std::map<std::filesystem::path, std::vector<std::string>> numbersByLog;
    for (const std::string& listed : request.numbers) {
        // A listed number that is no longer in the log is skipped here; reporting it is left to
        // refusal.
        if (const std::optional<std::size_t> index = snapshot.findInvoice(listed)) {
            for (const LogFiles& copy : FiledCopies::of(request.log, snapshot.log().read(*index)))
                numbersByLog[copy.log.filename()].push_back(listed);
        }
    }
    if (numbersByLog.empty())
        return std::nullopt;
    std::string text = "Copies of the merged invoices in other logs are not merged: ";
    std::string logs;
    // With A-1 and A-2 in one log and A-2 in another, this gives "first still holds A-1, A-2 as
    // before; second still holds A-2 as before".
    for (const auto& [log, numbers] : numbersByLog) {
        std::string listed;
        for (const std::string& number : numbers)
            listed += (listed.empty() ? "" : ", ") + number;
        logs += (logs.empty() ? "" : "; ") + log.string() + " still holds " + listed + " as before";
    }
    return text + logs + ".";
}

std::string InvoiceMerger::proposedNumber(DateTimeValue now, const std::string& company)
{
    // For 5 March 2024 at 14:07 this gives "20240305-1407-" and the initials. The date part takes
    // 14 of the 25 characters allowed, and two proposals for one company within the same minute
    // are equal.
    return Format::formatDateTime("yyyymmdd-hhnn", now) + "-" + MakeInitials(company);
}

OperationJournal::Completion InvoiceMerger::merge(const Request& request, const std::string& dateFormat,
                                                  const Progress& progress)
{
    if (const std::optional<std::string> why = refusal(request))
        throw std::invalid_argument(*why);
    // Summed (and told) before any lock is taken, so no question waits while files are held.
    const MergePlan plan = planMerge(request, dateFormat, progress);

    LogFile log = OpenLogFile(request.log);
    ItemFile items = OpenItemFile(request.items);
    // Both month paths are needed; with only one given, the merged invoice stays in its own log.
    const bool transfers = request.monthLog && request.monthItems;
    // When this month's log is the log being merged, it is not opened a second time; monthLog and
    // monthItems below then refer to the files already open.
    const bool ownTarget = transfers && std::filesystem::absolute(*request.monthLog) == std::filesystem::absolute(request.log);
    std::optional<LogFile> otherMonthLog;
    std::optional<ItemFile> otherMonthItems;
    if (transfers && !ownTarget) {
        otherMonthLog.emplace(OpenLogFile(*request.monthLog));
        otherMonthItems.emplace(OpenItemFile(*request.monthItems));
    }
    LogFile& monthLog = otherMonthLog ? *otherMonthLog : log;
    ItemFile& monthItems = otherMonthItems ? *otherMonthItems : items;

    // Declared after the files, so it is destroyed before them and the records it holds outlive
    // it.
    OperationJournal journal("Merging invoices into " + request.newNumber);
    journal.hold({&log.records(), &items.records(), &monthLog.records(), &monthItems.records()});
    // Another program may have written between the first check and the locks, so the refusals are
    // tested again and the summed records compared before anything is written.
    if (const std::optional<std::string> why = refusal(request))
        throw std::invalid_argument(*why);
    expectUnchanged(log, plan.listed);
    expectUnchanged(items, plan.items);
    // All notes must be made before apply, while the old state is still there: sizes for files
    // that grow, single records for those rewritten in place. The merged record needs no note of
    // its own, since it lies beyond the noted size of the log.
    journal.noteSize(log.records());
    journal.noteSize(monthLog.records());
    journal.noteSize(monthItems.records());
    for (const auto& listed : plan.listed)
        journal.noteRecord(log.records(), listed.first);
    for (const auto& item : plan.items)
        journal.noteRecord(items.records(), item.first);
    return journal.apply([&] {
        const std::size_t mergedIndex = mergeInLog(request, plan, log, items, progress);
        if (transfers) {
            progress(Step::Transferring, request.newNumber);
            TransferInvoice(request.log.string(), request.newNumber, log, monthItems, monthLog,
                            request.newNumber, items);
            // The transferred invoice now stands in the month's log, so the record appended to the
            // source log is voided like the listed ones.
            voidRecord(log, mergedIndex);
        }
    });
}

} // namespace bexa

/*
 * Bills an invoice again by copying it from its source log into the log of the current month, with
 * a new number and the date of the period it bills. check only reads and decides; transfer runs it
 * once to turn away what cannot be billed, and again under the journal's hold, where its answer
 * counts. All writes then happen inside one journal.apply, so a failure part way can be undone.
 * Failures in the held part come back as an outcome in Result and not as exceptions.
 */
#include "mailer/InvoiceTransfer.h"

#include "logs/LogQueries.h"
#include "mailer/MailerLog.h"
#include "mailer/StatementDates.h"
#include "mailer/TransferHistory.h"
#include "mailer/TransferRecord.h"
#include "platform/core/Formatting.h"
#include "platform/core/IoError.h"
#include "platform/core/OperationJournal.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/RecordFile.h"
#include "records/DataFileNames.h"
#include "records/RecordBytes.h"
#include "records/SettingsCatalogue.h"
#include "records/StringHelpers.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>

namespace bexa {

namespace {

template <class Record>
std::unordered_set<std::string> numbersIn(RecordFile& file)
{
    // A set, because the item file repeats an invoice's number on each of its lines.
    std::unordered_set<std::string> numbers;
    std::array<std::byte, Record::Size> bytes{};
    for (std::size_t index = 0; file.read(index, bytes); ++index)
        numbers.emplace(Record::numberOf(bytes));
    return numbers;
}

// The number, or the number with "-2", "-3"... when a target file holds it already, so
// two transfers in one minute never share their items.
std::string uniqueNumber(const std::string& wanted, const std::unordered_set<std::string>& taken)
{
    // Cut to the field's length first, so the comparison uses the number as it will be stored.
    const std::string plain = RecordBytes::cut(wanted, InvoiceRecord::InvoiceNumberLength);
    if (!taken.contains(plain))
        return plain;
    for (long long suffix = 2;; ++suffix) {
        // The number gives up characters for the tail, so the result still fits and the suffix is
        // not what gets cut off. With a limit of 10, a taken "ABCDEFGHIJ" becomes "ABCDEFGH-2",
        // and later "ABCDEFG-10".
        const std::string tail = "-" + Format::intToStr(suffix);
        const std::string candidate =
            RecordBytes::cut(wanted, InvoiceRecord::InvoiceNumberLength - tail.size()) + tail;
        if (!taken.contains(candidate))
            return candidate;
    }
}

} // namespace

InvoiceTransfer::InvoiceTransfer(IniFile settings)
    : m_settings(std::move(settings))
{
}

std::filesystem::path InvoiceTransfer::TargetLogOf(DateTimeValue now)
{
    // The month comes from the moment of the transfer, not from the statement date, so a period
    // billed late is still filed in the current log.
    return ProgramFolder::resolve(DataFileNames::monthlyLogName(now));
}

std::string InvoiceTransfer::NextTransferNumber(const std::string& oldNumber, DateTimeValue now) const
{
    try {
        const SettingsCatalogue catalogue(m_settings, SettingsReader::Mailer);
        // The larger of the two counts, plus one: last 1041 and starting 1000 give 1042, while
        // last 0 and starting 1000 give 1001.
        if (catalogue.serialInvoices())
            return Format::intToStr(std::max(catalogue.lastInvoiceNumber(), catalogue.startingInvoiceNumber()) + 1);
    } catch (const std::exception&) {
        // Unreadable numbering falls back to the stamp.
    }
    // The stamp is only exact to the minute, so the result can repeat; transfer passes it through
    // uniqueNumber.
    return Format::formatDateTime("yyyymmdd-hhnn-", now) + MakeInitials(oldNumber);
}

void InvoiceTransfer::addToRecord(const TransferRecord& record, const std::string& number)
{
    record.add(number);
}

InvoiceTransfer::Result InvoiceTransfer::check(const MailerLog& source, const std::string& number,
                                               DateTimeValue now) const
{
    Result result;
    const std::optional<LoadedInvoice> invoice = source.load(number);
    if (!invoice) {
        result.outcome = Outcome::NotFound;
        return result;
    }
    if (IsVoidStatus(invoice->record.Terms)) {
        result.outcome = Outcome::Voided;
        return result;
    }
    const TransferHistory history(source.logName());
    try {
        // The oldest period not billed yet, so a transfer made late bills every period in turn.
        result.statementDate =
            StatementDates(source.logName()).statementDate(number, invoice->record.InvoiceDate, now, history);
        const TransferRecord record(source.logName(), result.statementDate);
        result.recordFile = record.file();
        // Transferred means here that the period is still open and may be billed; nothing has been
        // written yet. transfer goes on only with this outcome.
        result.outcome = history.billed(number, result.statementDate) ? Outcome::AlreadyTransferred
                                                                     : Outcome::Transferred;
    } catch (const IoError& error) {
        // Without a readable history nobody can tell whether the period was billed, so this
        // outcome stops the transfer instead of risking a second bill.
        result.outcome = Outcome::RecordUnreadable;
        result.recordFile = error.file();
        result.failure = error.what();
    }
    return result;
}

InvoiceTransfer::Result InvoiceTransfer::transfer(MailerLog& source, const std::string& number, DateTimeValue now,
                                                  const RecordTransfer& recordTransfer) const
{
    source.refresh();
    // An early answer without opening the target files. It is not final, as another program can
    // bill the same period before the hold below.
    Result result = check(source, number, now);
    if (result.outcome != Outcome::Transferred)
        return result;
    result.targetLog = TargetLogOf(now);
    try {
        RecordFile log(result.targetLog, InvoiceRecord::Size);
        RecordFile items(DataFileNames::itemFileOf(result.targetLog), InvoiceItemRecord::Size);
        // The check, the number, the appends and the record under one lock: two mailers never
        // bill one period twice, and a wizard filing meanwhile never gets the same number.
        OperationJournal journal("Transferring invoice " + number);
        journal.hold({&log, &items});
        // The source is read again because it may have changed since the first check. The new
        // result replaces the old one whole, which is why targetLog is set a second time.
        source.refresh();
        result = check(source, number, now);
        result.targetLog = TargetLogOf(now);
        if (result.outcome != Outcome::Transferred)
            return result;
        // The optional can be dereferenced because check has just loaded this number, with no
        // refresh in between.
        LoadedInvoice invoice = *source.load(number);
        const TransferRecord record(source.logName(), result.statementDate);

        SettingsCatalogue catalogue(m_settings, SettingsReader::Mailer);
        std::unordered_set<std::string> taken = numbersIn<InvoiceRecord>(log);
        // Item numbers count as taken too: items left without a log record would otherwise become
        // part of the new invoice.
        taken.merge(numbersIn<InvoiceItemRecord>(items));
        result.newNumber = uniqueNumber(NextTransferNumber(number, now), taken);
        // Read once, so that the settings file is noted for the journal exactly when its last
        // number is going to change.
        const bool serial = catalogue.serialInvoices();

        invoice.record.InvoiceNumber = result.newNumber;
        invoice.record.InvoiceDate = result.statementDate;
        // All items are encoded into one block, item i at i * Size, so they go to the file in a
        // single append.
        std::vector<std::byte> itemBytes(invoice.lines.size() * InvoiceItemRecord::Size);
        for (std::size_t i = 0; i < invoice.lines.size(); ++i) {
            invoice.lines[i].InvoiceNumber = result.newNumber;
            invoice.lines[i].encode(std::span(itemBytes).subspan(i * InvoiceItemRecord::Size, InvoiceItemRecord::Size));
        }
        std::array<std::byte, InvoiceRecord::Size> logBytes{};
        invoice.record.encode(logBytes);

        // The notes have to be made before apply changes anything: sizes for the two files that
        // only grow, copies for the record file and, with serial numbers, the settings file.
        journal.noteSize(log);
        journal.noteSize(items);
        journal.noteCopy(record.file());
        if (serial)
            journal.noteCopy(m_settings.fileName());
        result.completion = journal.apply([&] {
            if (serial)
                catalogue.setLastInvoice(result.newNumber);
            // The items go in before the log record, so the log does not name an invoice whose
            // items are still to be written. An invoice without items skips this append.
            if (!itemBytes.empty())
                items.append(itemBytes);
            log.append(logBytes);
            // The period is recorded under the old number, the one check looks up in the history.
            recordTransfer(record, number);
        });
    } catch (const NotPutBack& error) {
        result.outcome = Outcome::Failed;
        result.failure = std::string(error.what())
            + " Its files could not all be put back yet: the next program that opens them puts them back.";
    } catch (const std::exception& error) {
        // newNumber and targetLog may already be filled in at this point, so callers must go by
        // the outcome.
        result.outcome = Outcome::Failed;
        result.failure = error.what();
    }
    return result;
}

} // namespace bexa

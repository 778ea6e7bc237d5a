#include "mailer/InvoiceTransfer.h"

#include "mailer/MailerLog.h"
#include "mailer/StatementDates.h"
#include "mailer/TransferRecord.h"
#include "platform/core/Formatting.h"
#include "platform/core/IoError.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/RecordFile.h"
#include "records/DataFileNames.h"
#include "records/RecordBytes.h"
#include "records/SettingsCatalogue.h"
#include "records/StringHelpers.h"
#include "viewer/LogQueries.h"

#include <algorithm>
#include <array>
#include <optional>
#include <unordered_set>

namespace bexa {

namespace {

// A record file the transfer appends to, cut back to its old length when the transfer
// does not complete; a file the transfer created is removed again.
class AppendedFile {
public:
    AppendedFile(const std::filesystem::path& file, std::size_t recordSize)
        : m_existed(std::filesystem::exists(file))
        , m_file(file, recordSize)
        , m_before(m_file.count())
    {
    }
    RecordFile& file() { return m_file; }
    void append(std::span<const std::byte> records)
    {
        m_added = records.size() / m_file.recordSize();
        m_file.append(records);
    }
    // Cuts off what this transfer appended, unless another program appended after it.
    void rollBack() noexcept
    {
        try {
            if (m_file.count() == m_before + m_added)
                m_file.truncate(m_before);
            if (!m_existed && m_file.count() == 0)
                std::filesystem::remove(m_file.file());
        } catch (const std::exception&) {
            // Nothing more can be undone; the failure that started the roll-back is reported.
        }
    }

private:
    bool m_existed;
    RecordFile m_file;
    std::size_t m_before;
    std::size_t m_added = 0;
};

template <class Record>
std::unordered_set<std::string> numbersIn(RecordFile& file)
{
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
    const std::string plain = RecordBytes::cut(wanted, InvoiceRecord::InvoiceNumberLength);
    if (!taken.contains(plain))
        return plain;
    for (long long suffix = 2;; ++suffix) {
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
    return ProgramFolder::resolve(DataFileNames::monthlyLogName(now));
}

std::string InvoiceTransfer::NextTransferNumber(const std::string& oldNumber, DateTimeValue now) const
{
    try {
        const SettingsCatalogue catalogue(m_settings, SettingsReader::Mailer);
        if (catalogue.serialInvoices())
            return Format::intToStr(std::max(catalogue.lastInvoiceNumber(), catalogue.startingInvoiceNumber()) + 1);
    } catch (const std::exception&) {
        // Unreadable numbering falls back to the stamp.
    }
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
    result.statementDate = StatementDates(source.logName()).statementDate(invoice->record.InvoiceDate, now);
    const TransferRecord record(source.logName(), result.statementDate);
    result.recordFile = record.file();
    try {
        result.outcome = record.contains(number) ? Outcome::AlreadyTransferred : Outcome::Transferred;
    } catch (const IoError& error) {
        result.outcome = Outcome::RecordUnreadable;
        result.failure = error.what();
    }
    return result;
}

InvoiceTransfer::Result InvoiceTransfer::transfer(MailerLog& source, const std::string& number, DateTimeValue now,
                                                  const RecordTransfer& recordTransfer) const
{
    source.refresh();
    Result result = check(source, number, now);
    if (result.outcome != Outcome::Transferred)
        return result;
    LoadedInvoice invoice = *source.load(number);
    const TransferRecord record(source.logName(), result.statementDate);
    result.targetLog = TargetLogOf(now);

    SettingsCatalogue catalogue(m_settings, SettingsReader::Mailer);
    const std::string wanted = NextTransferNumber(number, now);
    std::optional<std::string> previousLast;
    try {
        AppendedFile log(result.targetLog, InvoiceRecord::Size);
        AppendedFile items(DataFileNames::itemFileOf(result.targetLog), InvoiceItemRecord::Size);
        try {
            std::unordered_set<std::string> taken = numbersIn<InvoiceRecord>(log.file());
            taken.merge(numbersIn<InvoiceItemRecord>(items.file()));
            result.newNumber = uniqueNumber(wanted, taken);
            if (catalogue.serialInvoices()) {
                // The serial number is taken before the files are written, as the wizard takes it.
                previousLast = catalogue.lastInvoiceText();
                catalogue.setLastInvoice(result.newNumber);
            }

            invoice.record.InvoiceNumber = result.newNumber;
            invoice.record.InvoiceDate = result.statementDate;
            std::vector<std::byte> itemBytes(invoice.lines.size() * InvoiceItemRecord::Size);
            for (std::size_t i = 0; i < invoice.lines.size(); ++i) {
                invoice.lines[i].InvoiceNumber = result.newNumber;
                invoice.lines[i].encode(std::span(itemBytes).subspan(i * InvoiceItemRecord::Size, InvoiceItemRecord::Size));
            }
            std::array<std::byte, InvoiceRecord::Size> logBytes{};
            invoice.record.encode(logBytes);

            if (!itemBytes.empty())
                items.append(itemBytes);
            log.append(logBytes);
            recordTransfer(record, number);
        } catch (...) {
            log.rollBack();
            items.rollBack();
            throw;
        }
    } catch (const std::exception& error) {
        try {
            if (previousLast)
                catalogue.setLastInvoice(*previousLast);
        } catch (const std::exception&) {
            // The number stays used; the transfer's failure is what is reported.
        }
        result.outcome = Outcome::Failed;
        result.failure = error.what();
        return result;
    }
    return result;
}

} // namespace bexa

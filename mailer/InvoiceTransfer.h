#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/IniFile.h"
#include "platform/core/OperationJournal.h"

#include <filesystem>
#include <functional>
#include <string>

namespace bexa {

class MailerLog;
class TransferRecord;

// Copies an invoice of a recurring log into this month's log under a new number, dated
// to its next statement date, with its items, and records it as transferred for that
// statement date, so that each period is billed once. All or nothing, as one operation
// (OperationJournal): the check, the new number, the appends and the record are made under
// the operation lock, which the wizard's filing takes too; when any step fails, or the
// program ends midway, the target files, the record and the serial number are put back.
class InvoiceTransfer {
public:
    enum class Outcome { Transferred, AlreadyTransferred, NotFound, Voided, RecordUnreadable, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        std::string newNumber;
        std::filesystem::path targetLog;
        // The statement date billed: the new invoice's date and the period it is recorded for.
        DateTimeValue statementDate = 0;
        // The transfer record consulted (and written by a transfer).
        std::filesystem::path recordFile;
        std::string failure;
        // How a transfer, once made, reached the disk.
        OperationJournal::Completion completion;
    };
    // Writes the transfer to its record.
    using RecordTransfer = std::function<void(const TransferRecord& record, const std::string& number)>;
    static void addToRecord(const TransferRecord& record, const std::string& number);

    explicit InvoiceTransfer(IniFile settings);

    // This month's log, "mm-yyyy.bwl" in the program folder.
    static std::filesystem::path TargetLogOf(DateTimeValue now);
    // The serial number after [Formats] LastInvoice and StartingInvoice with serial
    // numbering, else a stamp of now and the initials of the old number. Writes nothing.
    std::string NextTransferNumber(const std::string& oldNumber, DateTimeValue now) const;
    // Whether the invoice may be transferred now, before any question is asked.
    Result check(const MailerLog& source, const std::string& number, DateTimeValue now) const;
    Result transfer(MailerLog& source, const std::string& number, DateTimeValue now,
                    const RecordTransfer& recordTransfer = addToRecord) const;

private:
    IniFile m_settings;
};

} // namespace bexa

#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/IniFile.h"

#include <filesystem>
#include <functional>
#include <string>

namespace bexa {

class MailerLog;

// Copies an invoice of a recurring log into this month's log under a new number, dated
// to its statement date, with its items, and records it as transferred this month. All
// or nothing: when any step fails the target files are cut back to what they held and
// nothing is recorded.
class InvoiceTransfer {
public:
    enum class Outcome { Transferred, AlreadyTransferred, NotFound, Voided, RecordUnreadable, Failed };
    struct Result {
        Outcome outcome = Outcome::Failed;
        std::string newNumber;
        std::filesystem::path targetLog;
        std::string failure;
    };
    // Writes the transferred number to the transfer record (MailerLog::recordTransfer).
    using RecordTransfer = std::function<void(const std::string& number)>;

    explicit InvoiceTransfer(IniFile settings);

    // This month's log, "mm-yyyy.bwl" in the program folder.
    static std::filesystem::path TargetLogOf(DateTimeValue now);
    // The serial number after [Formats] LastInvoice and StartingInvoice with serial
    // numbering, else a stamp of now and the initials of the old number. Writes nothing.
    std::string NextTransferNumber(const std::string& oldNumber, DateTimeValue now) const;
    // Whether the invoice may be transferred now, before any question is asked.
    Outcome check(const MailerLog& source, const std::string& number) const;
    Result transfer(MailerLog& source, const std::string& number, DateTimeValue now,
                    const RecordTransfer& recordTransfer) const;

private:
    IniFile m_settings;
};

} // namespace bexa

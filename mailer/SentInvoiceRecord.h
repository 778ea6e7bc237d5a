#pragma once

#include "platform/core/DateTime.h"
#include "platform/core/FileDescriptor.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// The invoices the mailer has sent, kept across runs so that a batch does not mail an
// invoice again without asking. A text file in the program folder, one sent message a
// line: the log's file name, a tab, the invoice number, a tab, when it was sent
// ("mm-dd-yyyy hh:nn"), a tab and the invoice's date ("mm-dd-yyyy hh:nn:ss"). The record
// knows the invoice, not the file: its number (without regard to case) with its invoice
// date, so the copies the wizard files into the month's and the year's log are one
// invoice, in any folder the program folder is reached by. A line written before the
// invoice date was kept knows it by its number and the log's file name, the month's log
// and the year's log of the invoice's date taken as one.
class SentInvoiceRecord {
public:
    static inline const std::string fileName = "sentinv.txt";

    struct Invoice {
        std::string number;
        DateTimeValue date = 0;
    };

    // Held from the look at the record before a send until the send is recorded, so that
    // two mailers never both send one invoice: a lock on a file where the program folder's
    // operation lock lives (OperationFolder), waited for as every lock of the folder is
    // (LockWait). Throws IoError, or WaitCancelled.
    class Lock {
    public:
        explicit Lock(const SentInvoiceRecord& record);

    private:
        FileDescriptor m_fd;
    };

    SentInvoiceRecord();
    explicit SentInvoiceRecord(std::filesystem::path file);

    const std::filesystem::path& file() const { return m_file; }
    std::filesystem::path lockFile() const;
    // The numbers of those among the invoices of the log that were sent, in their order.
    // Throws IoError when the file is there but cannot be read.
    std::vector<std::string> sentOf(std::string_view logName, const std::vector<Invoice>& invoices) const;
    // Records a message that went out, under the lock. Throws IoError when the file cannot
    // be written.
    void add(std::string_view logName, const Invoice& invoice, DateTimeValue when) const;

    // What the user is told when the record cannot keep a send, or cannot be checked before one.
    std::string notRecordedText(std::string_view number, std::string_view why) const;
    std::string notReadText(std::string_view number, std::string_view why) const;

private:
    std::filesystem::path m_file;
};

} // namespace bexa

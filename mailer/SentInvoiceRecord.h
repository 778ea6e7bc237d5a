#pragma once

#include "platform/core/DateTime.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// The invoices the mailer has sent, kept across runs so that a batch does not mail an
// invoice again without asking. A text file in the program folder, one sent message a
// line: the log's file name, a tab, the invoice number, a tab and when it was sent
// ("mm-dd-yyyy hh:nn"). Logs are told apart by file name alone, so every computer that
// shares the program folder finds the same log, and numbers without regard to case.
class SentInvoiceRecord {
public:
    static inline const std::string fileName = "sentinv.txt";

    SentInvoiceRecord();
    explicit SentInvoiceRecord(std::filesystem::path file);

    const std::filesystem::path& file() const { return m_file; }
    // The numbers among these that were sent from the log, in their order. Throws IoError
    // when the file is there but cannot be read.
    std::vector<std::string> sentOf(std::string_view logName, const std::vector<std::string>& numbers) const;
    // Records a message that went out. Throws IoError when the file cannot be written.
    void add(std::string_view logName, std::string_view number, DateTimeValue when) const;

private:
    std::filesystem::path m_file;
};

} // namespace bexa

#pragma once

#include "platform/core/DateTime.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace bexa {

// Which invoices of a recurring log were transferred for which statement date, so that
// every period is billed once. A text file per recurring log and month, in the program
// folder: the first letter of the log's file name, "-", the month "mm-yyyy" and ".log"
// (q-04-1999.log). One transfer a line: the invoice number, a tab and the statement date
// "mm-dd-yyyy", in the file of the statement date's month. A line holding a number alone
// was written by the earlier program in the file of the month it transferred in, for the
// statement date next after that day: it stands for every statement date up to a period
// after any day of its month.
class TransferRecord {
public:
    static constexpr char separator = '\t';
    static constexpr const char* dateFormat = "mm-dd-yyyy";

    TransferRecord(std::string_view logName, DateTimeValue statementDate);
    // The record file of the month holding this day.
    static std::filesystem::path FileFor(std::string_view logName, DateTimeValue day);

    const std::filesystem::path& file() const { return m_file; }
    // Whether the invoice was transferred for this statement date, compared without regard
    // to case. Throws IoError when the file is there but cannot be read.
    bool contains(std::string_view number) const;
    // Records the transfer. The file is created when it is missing and otherwise only added
    // to: one that cannot be read throws IoError and is left as it is.
    void add(std::string_view number) const;

private:
    std::string m_logName;
    DateTimeValue m_statementDate;
    std::filesystem::path m_file;
    std::string m_date;
};

} // namespace bexa

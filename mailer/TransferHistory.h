#pragma once

#include "platform/core/DateTime.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// The transfer records of one recurring log (TransferRecord), each file read once: which
// statement dates of an invoice were billed.
class TransferHistory {
public:
    explicit TransferHistory(std::string_view logName);

    // Whether the invoice was transferred for this statement date, compared without regard
    // to case; a line of the earlier program, a number alone, counts for every statement
    // date up to a period after its month. Throws IoError when a record file is there but
    // cannot be read.
    bool billed(std::string_view number, DateTimeValue statementDate) const;

private:
    const std::vector<std::string>& linesOf(const std::filesystem::path& file) const;
    bool holdsLine(const std::filesystem::path& file, std::string_view number, std::string_view date) const;

    std::string m_logName;
    mutable std::map<std::filesystem::path, std::vector<std::string>> m_files;
};

} // namespace bexa

#pragma once

#include "platform/core/DateTime.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace bexa {

// The names that tie the suite's files to one another: the item file beside every log, the
// keyword file beside a product file, and the logs an invoice is filed into. All of them
// are bare names or lie beside the file they are made from.
namespace DataFileNames {

inline constexpr std::array<std::string_view, 3> recurringLogs{"monthly.bwl", "quarterly.bwl",
                                                               "semiannual.bwl"};

// The log's name with its last three characters replaced by "bwi" (12-1998.bwl gives
// 12-1998.bwi), in the log's folder. A companion file that exists is found whatever its
// case; a new one takes the case of the characters it replaces (12-1998.BWL gives 12-1998.BWI).
std::filesystem::path itemFileOf(const std::filesystem::path& log);
// The product file's name with its last character replaced by "v" (stock.bwp gives
// stock.bwv), in the product file's folder.
std::filesystem::path keywordFileOf(const std::filesystem::path& productFile);
// The log of the month of date: "mm-yyyy.bwl".
std::string monthlyLogName(DateTimeValue date);
// The log of the year of date: "yyyy.bwl".
std::string annualLogName(DateTimeValue date);

} // namespace DataFileNames
} // namespace bexa

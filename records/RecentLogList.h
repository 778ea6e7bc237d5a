#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bexa {

// The viewer's list of every log it has opened (bviewmru.txt), one path a line, kept
// sorted and without duplicates.
namespace RecentLogList {

// A missing list is created empty and reads as empty.
std::vector<std::string> load(const std::filesystem::path& file);
// Saves logs sorted ignoring case; of entries equal but for case the first stays.
void save(const std::filesystem::path& file, std::vector<std::string> logs);

} // namespace RecentLogList
} // namespace bexa

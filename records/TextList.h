#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// The suite's editable lists: Windows-1252 text, one entry a line, lines ended by CR LF.
// Lists are read and written whole; a write replaces the file atomically. Bare names
// resolve against the program folder. Entries are compared without regard to case.
namespace TextList {

inline constexpr std::string_view dueItemsFile = "dueItems.txt";
inline constexpr std::string_view shipItemsFile = "shipItms.txt";
inline constexpr std::string_view mailerCarriersFile = "shipvia.txt";
inline constexpr std::string_view otherTypesFile = "other.txt";
inline constexpr std::string_view recentCustomersFile = "mrucust.txt";
inline constexpr std::string_view recentProductsFile = "mruprod.txt";
inline constexpr std::string_view recentLogsFile = "bviewmru.txt";
inline constexpr std::string_view urlsFile = "urls.txt";

// Lines end at CR LF, LF or CR; an empty last line is not an entry.
std::vector<std::string> parse(std::string_view text);
// Every entry followed by CR LF.
std::string format(const std::vector<std::string>& entries);

// Throws IoError when the file cannot be read, missing included.
std::vector<std::string> read(const std::filesystem::path& file);
// An empty list when the file does not exist.
std::vector<std::string> readIfExists(const std::filesystem::path& file);
void write(const std::filesystem::path& file, const std::vector<std::string>& entries);

std::optional<std::size_t> indexOf(const std::vector<std::string>& entries, std::string_view entry);

} // namespace TextList
} // namespace bexa

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bexa {

// A log and the item file beside it as they lie on disk. Old installations carry names in
// either letter case (UPPER.BWL beside UPPER.BWI), so the item file is found whatever the
// case of its name. Finding creates nothing.
struct LogFiles {
    std::filesystem::path log;
    // The item file found, or where it would be when none was found.
    std::filesystem::path items;
    bool itemsFound = false;

    static LogFiles beside(const std::filesystem::path& log);

    // What is wrong with the two files, one sentence a line: bytes after the last whole
    // record of either, an item file that is not there. Empty when both are whole. A log
    // opened with damage is read, never written.
    std::string damage() const;
    // Bytes after the last whole record of either file, one sentence a file.
    std::string partialRecords() const;
    // Why nothing is written to these files as another log's companions (a copy, the log a
    // merge transfers into): a partial record in either, which writing would bury, or one
    // this user may not write. An item file not there yet is made by what writes it.
    std::optional<std::string> writeRefusal() const;
    // Why nothing is written to the log with this damage; nothing when there is none.
    static std::optional<std::string> refusal(const std::filesystem::path& log, const std::string& damage);
    // Why this user may not write the file, asked before anything is written so that a
    // refusal is not found halfway; a file not there is no refusal.
    static std::optional<std::string> notWritable(const std::filesystem::path& file);
};

// The log holds an invoice with exactly this number; a missing log holds none.
bool LogHoldsInvoice(const std::filesystem::path& log, std::string_view number);

// The file at this path, or else the one in its folder whose name differs only in the
// letter case; nothing when there is neither.
std::optional<std::filesystem::path> existingIgnoringCase(const std::filesystem::path& file);

} // namespace bexa

#pragma once

#include "platform/core/RecordFile.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

namespace bexa {

// Where each invoice number stands in the logs, each log read once: a later look reads only
// the records appended since, so checking a number before printing and again when filing,
// or finding a payment's copy in a year's log, costs one pass over a large log. A log that
// was cut back or replaced is read again whole. Logs are opened read-only: finding a number
// needs no right to write. A position found is where the record stood when read: a caller
// about to change the record reads it again under its lock.
class LogNumberIndex {
public:
    // The one index of this program.
    static LogNumberIndex& shared();

    // The index of the first record with exactly this number; nothing when the log holds
    // none (a missing log holds none). Throws IoError when the log cannot be read.
    std::optional<std::size_t> find(const std::filesystem::path& log, std::string_view number);
    bool holds(const std::filesystem::path& log, std::string_view number) { return find(log, number).has_value(); }
    // The same through a log already open, as one that is about to be changed is.
    std::optional<std::size_t> find(const RecordFile& log, std::string_view number);
    bool holds(const RecordFile& log, std::string_view number) { return find(log, number).has_value(); }
    // Reads the log as it is now, so the next look reads only what is appended since: the
    // wizard reads this month's log while an invoice is typed, not when it is finished. A
    // log that cannot be read is left to that look, which reports it.
    void preload(const std::filesystem::path& log);
    // Forgets every log read, so the next look reads it whole.
    void clear();

private:
    struct Log {
        dev_t device = 0;
        ino_t inode = 0;
        std::size_t records = 0;
        std::string firstNumber;
        std::string lastNumber;
        std::unordered_map<std::string, std::size_t> firstIndexes;
    };

    // Reads count records from first into the buffer, whole, or throws.
    using Reader = std::function<void(std::size_t first, std::size_t count, std::vector<std::byte>& buffer)>;
    std::optional<std::size_t> findIn(const std::filesystem::path& log, const RecordFile::Identity& now,
                                      const Reader& read, std::string_view number);

    std::mutex m_mutex;
    std::map<std::filesystem::path, Log> m_logs;
};

} // namespace bexa

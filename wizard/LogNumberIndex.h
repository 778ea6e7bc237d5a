#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unordered_set>

namespace bexa {

// The invoice numbers of the logs, each log read once: a later look reads only the records
// appended since, so checking a number before printing and again when filing costs one
// pass over a large log. A log that was cut back or replaced is read again whole. Logs are
// opened read-only: checking a number needs no right to write.
class LogNumberIndex {
public:
    // The one index of this program.
    static LogNumberIndex& shared();

    // Whether the log holds the number; a missing log holds none. Throws IoError when the
    // log cannot be read.
    bool holds(const std::filesystem::path& log, std::string_view number);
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
        std::string lastNumber;
        std::unordered_set<std::string> numbers;
    };

    std::mutex m_mutex;
    std::map<std::filesystem::path, Log> m_logs;
};

} // namespace bexa

#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

namespace bexa {

// What a filing has to undo when one of its writes fails: files cut back to the record
// count they had before, and records rewritten in place given their old bytes back.
// Undoing runs in reverse order and never throws; committing forgets everything.
class FilingRollback {
public:
    FilingRollback() = default;
    ~FilingRollback();
    FilingRollback(const FilingRollback&) = delete;
    FilingRollback& operator=(const FilingRollback&) = delete;

    // Remembers the file's size before its first append; later calls keep the first.
    void beforeAppend(const std::filesystem::path& file, std::size_t recordSize);
    // Remembers how to put back a record about to be rewritten.
    void beforeRewrite(std::function<void()> restore);

    void commit() { m_undo.clear(); }

private:
    struct Cut {
        std::filesystem::path file;
        std::size_t recordSize;
        std::size_t count;
    };
    std::vector<Cut> m_cuts;
    std::vector<std::function<void()>> m_undo;
};

} // namespace bexa

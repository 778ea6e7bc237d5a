#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace bexa {

// The undo journal of one record file: a hidden file beside it that holds the old bytes
// of the record being rewritten in place. It is on disk before the rewrite begins and
// removed once the rewrite is on disk, so a journal found later belongs to a rewrite that
// was cut off, and putting its record back leaves that record wholly as it was.
// The record file's write lock guards it; throws IoError.
class RecordJournal {
public:
    RecordJournal(const std::filesystem::path& recordFile, std::size_t recordSize);

    struct Entry {
        std::size_t index = 0;
        std::vector<std::byte> record;
    };

    const std::filesystem::path& file() const noexcept { return m_file; }
    struct Pending {
        // Whether there is a journal at all.
        bool present = false;
        // The saved record of a cut-off rewrite. Nothing when there is no journal, or when
        // it was not saved whole: then the rewrite had not begun.
        std::optional<Entry> entry;
    };
    Pending pending() const;
    // Saves the record at index before it is rewritten; on disk when it returns.
    void save(std::size_t index, std::span<const std::byte> record);
    // Removes the journal, if any; on disk when it returns.
    void clear();

private:
    std::size_t entrySize() const noexcept;

    std::filesystem::path m_file;
    std::size_t m_recordSize;
};

} // namespace bexa

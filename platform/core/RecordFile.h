#pragma once

#include "platform/core/IoError.h"

#include <cstddef>
#include <filesystem>
#include <span>

namespace bexa {

// A file of fixed-size records. Opened read-write and created when missing, never
// truncated. Records are addressed by index; a partial trailing record is ignored.
// Several programs may have the same file open: an append takes an fcntl write lock
// and writes at count x size, so two appenders never overwrite each other.
// Every failure throws IoError with the OS error code.
class RecordFile {
public:
    RecordFile(const std::filesystem::path& file, std::size_t recordSize);
    ~RecordFile();
    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    const std::filesystem::path& file() const noexcept { return m_file; }
    std::size_t recordSize() const noexcept { return m_recordSize; }

    // Whole records in the file now (size / record size).
    std::size_t count() const;
    // Reads record index into buffer (recordSize bytes); false past the last whole record.
    bool read(std::size_t index, std::span<std::byte> buffer) const;
    // Reads whole records from first into buffer (a multiple of recordSize bytes) in one
    // sweep; returns how many it read, 0 past the end.
    std::size_t readRecords(std::size_t first, std::span<std::byte> buffer) const;
    // Writes record index in place; index == count() appends without a lock.
    void write(std::size_t index, std::span<const std::byte> record);
    // Appends under a write lock; returns the index the record got.
    std::size_t append(std::span<const std::byte> record);
    // Cuts the file to count records (used by pack and rewrite, never on open).
    void truncate(std::size_t count);
    void flush();

private:
    void close() noexcept;

    std::filesystem::path m_file;
    std::size_t m_recordSize = 0;
    int m_fd = -1;
};

} // namespace bexa

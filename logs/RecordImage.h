#pragma once

#include "platform/core/BlockBuffer.h"
#include "platform/core/FileDescriptor.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace bexa {

// A record file read into memory in one sweep, opened read-only: every later read of it
// costs no I/O and the file is never created or changed. The file is opened at
// construction, so one that cannot be read is known at once, and read on first use of its
// records, so a file nobody asks about costs nothing. A partial trailing record is left
// out and counted in skippedBytes; both figures describe the file as opened until its
// records are read. Throws IoError (a missing file too).
template <class Record>
class RecordImage {
public:
    RecordImage() = default;
    explicit RecordImage(const std::filesystem::path& file);

    std::size_t count() const noexcept { return m_count; }
    std::uintmax_t skippedBytes() const noexcept { return m_skippedBytes; }
    std::span<const std::byte> bytes(std::size_t index) const
    {
        return {data() + index * Record::Size, Record::Size};
    }
    Record read(std::size_t index) const { return Record::decode(bytes(index)); }
    // One record, read alone while the file is not read whole yet, so a look at the first
    // and the last record costs no read of the whole file.
    Record readOne(std::size_t index) const
    {
        if (m_input.isOpen()) {
            std::array<std::byte, Record::Size> record{};
            if (readBlock(index, 1, record.data()) == 1)
                return Record::decode(record);
        }
        return read(index);
    }

    // visit(index, bytes) -> bool over the records from index 0; false stops. Returns the
    // index after the last record visited, as DataFile::scan does.
    template <class Visit>
    std::size_t scan(Visit&& visit) const
    {
        data();
        for (std::size_t index = 0; index < m_count; ++index) {
            if (!visit(index, bytes(index)))
                return index + 1;
        }
        return m_count;
    }

    // visit(firstIndex, bytes) -> bool over the records as one block, as
    // DataFile::scanBlocks does.
    template <class Visit>
    std::size_t scanBlocks(Visit&& visit) const
    {
        const std::byte* records = data();
        if (m_count != 0)
            visit(std::size_t{0}, std::span<const std::byte>(records, m_count * Record::Size));
        return m_count;
    }

    // visit(firstIndex, bytes) -> bool over blocks of whole records; false stops. A file not
    // read yet is passed through a small buffer and stays unread, so one pass that keeps
    // nothing of most records costs no copy of the whole file. Returns the index after the
    // last block's records.
    template <class Visit>
    std::size_t passBlocks(Visit&& visit) const
    {
        if (!m_input.isOpen()) {
            if (m_count != 0)
                visit(std::size_t{0}, std::span<const std::byte>(m_data.get(), m_count * Record::Size));
            return m_count;
        }
        BlockBuffer buffer(BlockRecords * Record::Size);
        std::size_t index = 0;
        while (index < m_count) {
            std::byte* const block = buffer.at(index * Record::Size).data();
            const std::size_t records = readBlock(index, std::min(BlockRecords, m_count - index), block);
            if (records == 0)
                break;
            const std::size_t first = index;
            index += records;
            if (!visit(first, std::span<const std::byte>(block, records * Record::Size)))
                break;
        }
        return index;
    }

private:
    // About 1 MiB of whole records.
    static constexpr std::size_t BlockRecords = ((std::size_t{1} << 20) + Record::Size - 1) / Record::Size;

    const std::byte* data() const
    {
        if (m_input.isOpen())
            readRecords();
        return m_data.get();
    }
    void readRecords() const;
    // Reads up to records records from index into block and returns how many whole ones
    // were there.
    std::size_t readBlock(std::size_t index, std::size_t records, std::byte* block) const;

    // Frees the pages the records were read into.
    struct Unmap {
        std::size_t bytes = 0;
        void operator()(std::byte* data) const noexcept;
    };

    std::filesystem::path m_file;
    mutable FileDescriptor m_input;
    mutable std::unique_ptr<std::byte[], Unmap> m_data;
    mutable std::size_t m_count = 0;
    mutable std::uintmax_t m_skippedBytes = 0;
};

} // namespace bexa

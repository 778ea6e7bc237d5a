#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace bexa {

// A record file read into memory in one sweep, opened read-only: every later read of it
// costs no I/O and the file is never created or changed. A partial trailing record is
// left out and counted in skippedBytes. Throws IoError (a missing file too).
template <class Record>
class RecordImage {
public:
    RecordImage() = default;
    explicit RecordImage(const std::filesystem::path& file);

    std::size_t count() const noexcept { return m_count; }
    std::uintmax_t skippedBytes() const noexcept { return m_skippedBytes; }
    std::span<const std::byte> bytes(std::size_t index) const
    {
        return {m_data.get() + index * Record::Size, Record::Size};
    }
    Record read(std::size_t index) const { return Record::decode(bytes(index)); }

    // visit(index, bytes) -> bool over the records from index 0; false stops. Returns the
    // index after the last record visited, as DataFile::scan does.
    template <class Visit>
    std::size_t scan(Visit&& visit) const
    {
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
        if (m_count != 0)
            visit(std::size_t{0}, std::span<const std::byte>(m_data.get(), m_count * Record::Size));
        return m_count;
    }

private:
    std::unique_ptr<std::byte[]> m_data;
    std::size_t m_count = 0;
    std::uintmax_t m_skippedBytes = 0;
};

} // namespace bexa

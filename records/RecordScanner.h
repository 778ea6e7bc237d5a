#pragma once

#include "platform/core/BlockBuffer.h"
#include "platform/core/RecordFile.h"

#include <cstddef>
#include <span>

namespace bexa {

// Reads a record file from the first record to the end in large blocks, so a scan costs
// about what a sequential read of the file costs. A partial trailing record is ignored.
// Throws IoError.
class RecordScanner {
public:
    explicit RecordScanner(const RecordFile& file);

    // visit(index, bytes) -> bool: false stops the scan. Returns the index after the last
    // record visited.
    template <class Visit>
    std::size_t forEach(Visit&& visit)
    {
        std::size_t stoppedAfter = 0;
        const std::size_t end = forEachBlock([&](std::size_t first, std::span<const std::byte> block) {
            for (std::size_t at = 0; at < block.size(); at += m_recordSize) {
                BlockBuffer::prefetchAhead(block, at, m_recordSize);
                if (!visit(first + at / m_recordSize, block.subspan(at, m_recordSize))) {
                    stoppedAfter = first + at / m_recordSize + 1;
                    return false;
                }
            }
            return true;
        });
        return stoppedAfter != 0 ? stoppedAfter : end;
    }

    // visit(firstIndex, bytes) -> bool over blocks of whole records as they are read;
    // false stops. Returns the index after the last block's records.
    template <class Visit>
    std::size_t forEachBlock(Visit&& visit)
    {
        std::size_t index = 0;
        for (;;) {
            const std::span<std::byte> block = m_buffer.at(index * m_recordSize);
            const std::size_t records = m_file.readRecords(index, block);
            if (records == 0)
                return index;
            const std::size_t first = index;
            index += records;
            if (!visit(first, std::span<const std::byte>(block.data(), records * m_recordSize)))
                return index;
        }
    }

private:
    const RecordFile& m_file;
    std::size_t m_recordSize;
    BlockBuffer m_buffer;
};

} // namespace bexa

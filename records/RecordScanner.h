#pragma once

#include "platform/core/RecordFile.h"

#include <cstddef>
#include <span>
#include <vector>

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
        std::size_t index = 0;
        for (;;) {
            const std::size_t records = m_file.readRecords(index, m_buffer);
            if (records == 0)
                return index;
            const std::span<const std::byte> block(m_buffer.data(), records * m_recordSize);
            for (std::size_t i = 0; i < records; ++i, ++index) {
                if (!visit(index, block.subspan(i * m_recordSize, m_recordSize)))
                    return index + 1;
            }
        }
    }

private:
    const RecordFile& m_file;
    std::size_t m_recordSize;
    std::vector<std::byte> m_buffer;
};

} // namespace bexa

#include "records/RecordScanner.h"

#include <algorithm>

namespace bexa {

namespace {

// Blocks large enough that their system calls cost little, and small enough that a block
// and the pages it is copied from fit the second-level cache, where the pass finds it.
constexpr std::size_t BlockBytes = std::size_t{1} << 19;

} // namespace

RecordScanner::RecordScanner(const RecordFile& file)
    : m_file(file)
    , m_recordSize(file.recordSize())
    , m_buffer(std::max<std::size_t>(BlockBytes / m_recordSize, 1) * m_recordSize)
{
}

} // namespace bexa

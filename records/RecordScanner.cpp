#include "records/RecordScanner.h"

#include <algorithm>

namespace bexa {

namespace {

// Large blocks: each read costs a system call, which smaller blocks that stay in the
// second-level cache did not win back.
constexpr std::size_t BlockBytes = std::size_t{1} << 20;

} // namespace

RecordScanner::RecordScanner(const RecordFile& file)
    : m_file(file)
    , m_recordSize(file.recordSize())
    , m_buffer(std::max<std::size_t>(BlockBytes / m_recordSize, 1) * m_recordSize)
{
}

} // namespace bexa

#include "records/RecordScanner.h"

#include <algorithm>
#include <cstdint>

namespace bexa {

namespace {

// Large blocks: each read costs a system call, which smaller blocks that stay in the
// second-level cache did not win back.
constexpr std::size_t BlockBytes = std::size_t{1} << 20;
constexpr std::size_t PageBytes = 4096;

} // namespace

RecordScanner::RecordScanner(const RecordFile& file)
    : m_file(file)
    , m_recordSize(file.recordSize())
    , m_blockBytes(std::max<std::size_t>(BlockBytes / m_recordSize, 1) * m_recordSize)
    , m_buffer(m_blockBytes + 2 * PageBytes)
{
}

std::span<std::byte> RecordScanner::blockFor(std::size_t index)
{
    const auto address = reinterpret_cast<std::uintptr_t>(m_buffer.data());
    const std::size_t toPage = (PageBytes - address % PageBytes) % PageBytes;
    const std::size_t inPage = index * m_recordSize % PageBytes;
    return std::span(m_buffer).subspan(toPage + inPage, m_blockBytes);
}

} // namespace bexa

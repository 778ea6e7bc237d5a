/*
 * Serves blocks from one reused allocation, so the span from a later at() overlaps the earlier
 * ones.
 */
#include "platform/core/BlockBuffer.h"

#include <cstdint>

namespace bexa {

// Up to 4095 bytes go to reaching a page boundary and up to 4095 more to the offset within it,
// hence two spare pages.
BlockBuffer::BlockBuffer(std::size_t blockBytes)
    : m_blockBytes(blockBytes)
    , m_bytes(new std::byte[blockBytes + 2 * PageBytes])
{
}

std::span<std::byte> BlockBuffer::at(std::size_t fileOffset) noexcept
{
    const auto address = reinterpret_cast<std::uintptr_t>(m_bytes.get());
    const std::size_t toPage = (PageBytes - address % PageBytes) % PageBytes;
    return {m_bytes.get() + toPage + fileOffset % PageBytes, m_blockBytes};
}

} // namespace bexa

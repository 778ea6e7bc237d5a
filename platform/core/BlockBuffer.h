#pragma once

#include <cstddef>
#include <memory>
#include <span>

namespace bexa {

// Where a file read in large blocks is read to: each block at the same offset within a
// page as in the file. The kernel copies a block several times slower when its destination
// lies a few bytes past the source's page offset, which blocks of whole records would
// otherwise meet now and then. The bytes are not cleared: a block holds what was read.
class BlockBuffer {
public:
    explicit BlockBuffer(std::size_t blockBytes);

    // blockBytes bytes for the block read from fileOffset.
    std::span<std::byte> at(std::size_t fileOffset) noexcept;

    // Asks for the record some way past the one at offset at of a block of records while
    // that one is looked at: a pass that reads the start of each record otherwise waits
    // for memory every few records, where they cross into pages not prefetched yet.
    static void prefetchAhead(std::span<const std::byte> block, std::size_t at, std::size_t recordSize) noexcept
    {
        const std::size_t ahead = at + (PrefetchBytes / recordSize + 1) * recordSize;
        if (ahead < block.size())
            __builtin_prefetch(block.data() + ahead);
    }

private:
    static constexpr std::size_t PrefetchBytes = 2048;
    static constexpr std::size_t PageBytes = 4096;

    std::size_t m_blockBytes;
    std::unique_ptr<std::byte[]> m_bytes;
};

} // namespace bexa

#pragma once

#include "mail/ProgressReporter.h"
#include "mail/TextLines.h"

#include <atomic>
#include <cstddef>
#include <istream>

namespace bexa {

// The loop that base64 and uuencode share: the source is cut into fixed-size blocks, each
// block becomes one text line, and the last block is the first one shorter than the
// block size (so a source whose size is a multiple of it ends with the line of an empty
// block). Reports progress, and stops after the current block once canceled.
class BlockEncoder {
public:
    // Writes the text line of one block of n bytes and returns its length; the block is
    // zero-filled past n, and the line has room for LineRoom(block size) characters.
    using LineFunction = std::size_t (*)(const unsigned char* block, std::size_t n, char* line);
    enum class Rounding { Nearest, Truncate };

    BlockEncoder(std::istream& source, TextLines& target, std::size_t blockSize,
                 LineFunction lineFunction, Rounding rounding);

    // Clears the target and fills it; after a cancel the target is left empty. Progress
    // ends at 100 and is reported whatever happens, also when the source fails to read.
    void Encode();

    ProgressReporter& Progress() { return m_progress; }
    void Cancel() { m_canceled = true; }
    bool Canceled() const { return m_canceled; }

    // A count character and four characters for every three bytes begun.
    static constexpr std::size_t LineRoom(std::size_t blockSize) { return 1 + (blockSize + 2) / 3 * 4; }

private:
    void EncodeBlocks();
    int PercentDone(std::uint64_t done, std::uint64_t size) const;
    // The fewest bytes done at which the percentage is above percent; past the end when never.
    std::uint64_t NextPercentAt(int percent, std::uint64_t size) const;

    std::istream& m_source;
    TextLines& m_target;
    std::size_t m_blockSize;
    LineFunction m_lineFunction;
    Rounding m_rounding;
    ProgressReporter m_progress;
    std::atomic<bool> m_canceled{false};
};

} // namespace bexa

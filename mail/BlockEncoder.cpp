/*
 * Cuts a source stream into blocks and turns each into one line of the target through
 * m_lineFunction. Encode clears the state and brackets EncodeBlocks with the progress values 0 and
 * 100; EncodeBlocks reads many blocks at a time and looks at m_canceled between blocks.
 * PercentDone and NextPercentAt work out beforehand at which byte count the next report is due.
 */
#include "mail/BlockEncoder.h"

#include "mail/MailUtil.h"

#include <algorithm>
#include <ios>
#include <string>
#include <vector>

namespace bexa {

namespace {
// Blocks read from the source at once.
constexpr std::size_t kBlocksPerRead = 1024;
} // namespace

BlockEncoder::BlockEncoder(std::istream& source, TextLines& target,
                           std::size_t blockSize, LineFunction lineFunction, Rounding rounding)
    : m_source(source)
    , m_target(target)
    , m_blockSize(blockSize)
    , m_lineFunction(lineFunction)
    , m_rounding(rounding)
{
}

void BlockEncoder::Encode()
{
    m_target.clear();
    m_canceled = false;
    m_progress.force(0);
    try {
        EncodeBlocks();
    } catch (...) {
        m_progress.force(100);
        throw;
    }
    m_progress.force(100);
    // A cancel leaves lines of the blocks done so far, so they are dropped here.
    if (m_canceled)
        m_target.clear();
}

void BlockEncoder::EncodeBlocks()
{
    const std::uint64_t size = RemainingSize(m_source);
    const std::size_t lineRoom = LineRoom(m_blockSize);
    // The extra line is for the closing short block: 90 bytes in blocks of 45 give three lines,
    // the last for an empty block.
    const std::uint64_t lines = size / m_blockSize + 1;
    m_target.reserve(lines, lines * lineRoom);
    std::vector<unsigned char> buffer(m_blockSize * kBlocksPerRead);
    std::string line(lineRoom, '\0');
    std::uint64_t done = 0;
    int percent = PercentDone(0, size);
    std::uint64_t nextPercentAt = NextPercentAt(percent, size);
    std::size_t n = m_blockSize;
    while (n == m_blockSize && !m_canceled) {
        m_source.read(reinterpret_cast<char*>(buffer.data()), static_cast<std::streamsize>(buffer.size()));
        // A short read at the end of the source also sets failbit, so only bad() counts as an
        // error.
        if (m_source.bad())
            throw std::ios_base::failure("Error reading the source");
        const auto got = static_cast<std::size_t>(m_source.gcount());
        std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(got), buffer.end(), 0);
        // A full read holds only full blocks; a short one ends with the short block.
        for (std::size_t offset = 0; n == m_blockSize && !m_canceled; offset += m_blockSize) {
            // Leaves n at the block size, so the outer loop reads again; a source that ends here
            // then yields the empty block.
            if (offset >= got && got == buffer.size())
                break;
            n = std::min(m_blockSize, got - std::min(got, offset));
            const std::size_t length = m_lineFunction(buffer.data() + offset, n, line.data());
            m_target.push_back(std::string_view(line.data(), length));
            done += n;
            // Progress moves only on whole-percent steps, not for every block.
            if (done >= nextPercentAt) {
                percent = PercentDone(done, size);
                nextPercentAt = NextPercentAt(percent, size);
                m_progress.set(percent);
            }
        }
    }
}

std::uint64_t BlockEncoder::NextPercentAt(int percent, std::uint64_t size) const
{
    // The percentage only grows with the bytes done: search for where it first passes.
    std::uint64_t low = 0;
    // One past the end stands for never: at 100 percent no byte count gives more. With 1000 bytes,
    // truncating, percent 0 gives 10.
    std::uint64_t high = size + 1;
    while (low < high) {
        const std::uint64_t middle = low + (high - low) / 2;
        if (PercentDone(middle, size) > percent)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

int BlockEncoder::PercentDone(std::uint64_t done, std::uint64_t size) const
{
    if (m_rounding == Rounding::Nearest)
        return ProgressReporter::roundedPercent(done, size);
    return size == 0 ? 100 : static_cast<int>(done * 100 / size);
}

} // namespace bexa

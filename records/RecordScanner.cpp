#include "records/RecordScanner.h"

#include "platform/core/IoError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace bexa {

namespace {

constexpr std::size_t BlockBytes = std::size_t{1} << 20;

} // namespace

RecordScanner::RecordScanner(const std::filesystem::path& file, std::size_t recordSize)
    : m_file(file)
    , m_recordSize(recordSize)
    , m_buffer(std::max<std::size_t>(BlockBytes / recordSize, 1) * recordSize)
{
    m_fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        throw IoError("Cannot open", file, errno);
    ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
}

RecordScanner::~RecordScanner()
{
    ::close(m_fd);
}

std::size_t RecordScanner::readBlock(std::size_t first)
{
    const auto start = static_cast<off_t>(first * m_recordSize);
    std::size_t filled = 0;
    while (filled < m_buffer.size()) {
        const ssize_t got = ::pread(m_fd, m_buffer.data() + filled, m_buffer.size() - filled,
                                    start + static_cast<off_t>(filled));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw IoError("Cannot read", m_file, errno);
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    return filled / m_recordSize;
}

} // namespace bexa

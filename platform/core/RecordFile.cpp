#include "platform/core/RecordFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace bexa {
namespace {

// Holds an fcntl write lock on the whole file for one append.
class WriteLock {
public:
    WriteLock(int fd, const std::filesystem::path& file)
        : m_fd(fd)
    {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        while (fcntl(m_fd, F_SETLKW, &lock) != 0) {
            if (errno != EINTR)
                throw IoError("Cannot lock", file, errno);
        }
    }
    ~WriteLock()
    {
        struct flock lock {};
        lock.l_type = F_UNLCK;
        lock.l_whence = SEEK_SET;
        fcntl(m_fd, F_SETLK, &lock);
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    int m_fd;
};

} // namespace

RecordFile::RecordFile(const std::filesystem::path& file, std::size_t recordSize)
    : m_file(file)
    , m_recordSize(recordSize)
{
    if (recordSize == 0)
        throw IoError("Record size zero for", file, EINVAL);
    do {
        m_fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        throw IoError("Cannot open", file, errno);
}

RecordFile::~RecordFile()
{
    close();
}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : m_file(std::move(other.m_file))
    , m_recordSize(other.m_recordSize)
    , m_fd(std::exchange(other.m_fd, -1))
{
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept
{
    if (this != &other) {
        close();
        m_file = std::move(other.m_file);
        m_recordSize = other.m_recordSize;
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void RecordFile::close() noexcept
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

std::size_t RecordFile::count() const
{
    struct stat info {};
    if (fstat(m_fd, &info) != 0)
        throw IoError("Cannot read the size of", m_file, errno);
    return static_cast<std::size_t>(info.st_size) / m_recordSize;
}

bool RecordFile::read(std::size_t index, std::span<std::byte> buffer) const
{
    if (buffer.size() != m_recordSize)
        throw IoError("Wrong buffer size reading", m_file, EINVAL);
    return readRecords(index, buffer) == 1;
}

std::size_t RecordFile::readRecords(std::size_t first, std::span<std::byte> buffer) const
{
    if (buffer.size() % m_recordSize != 0)
        throw IoError("Wrong buffer size reading", m_file, EINVAL);
    std::size_t done = 0;
    const auto offset = static_cast<off_t>(first * m_recordSize);
    while (done < buffer.size()) {
        const ssize_t got = ::pread(m_fd, buffer.data() + done, buffer.size() - done,
                                    offset + static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw IoError("Cannot read", m_file, errno);
        }
        if (got == 0)
            break; // end of file; a partial trailing record is not counted
        done += static_cast<std::size_t>(got);
    }
    return done / m_recordSize;
}

void RecordFile::write(std::size_t index, std::span<const std::byte> record)
{
    if (record.size() != m_recordSize)
        throw IoError("Wrong record size writing", m_file, EINVAL);
    if (index > count())
        throw IoError("Record index past the end of", m_file, EINVAL);
    std::size_t done = 0;
    const auto offset = static_cast<off_t>(index * m_recordSize);
    while (done < m_recordSize) {
        const ssize_t put = ::pwrite(m_fd, record.data() + done, m_recordSize - done,
                                     offset + static_cast<off_t>(done));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            throw IoError("Cannot write", m_file, errno);
        }
        done += static_cast<std::size_t>(put);
    }
}

std::size_t RecordFile::append(std::span<const std::byte> record)
{
    const WriteLock lock(m_fd, m_file);
    const std::size_t index = count();
    write(index, record);
    return index;
}

void RecordFile::truncate(std::size_t count)
{
    while (::ftruncate(m_fd, static_cast<off_t>(count * m_recordSize)) != 0) {
        if (errno != EINTR)
            throw IoError("Cannot resize", m_file, errno);
    }
}

void RecordFile::flush()
{
    if (::fsync(m_fd) != 0)
        throw IoError("Cannot flush", m_file, errno);
}

} // namespace bexa

/*
 * Opens the file, waits for an exclusive lock on it and holds both until the destructor closes the
 * descriptor.
 */
#include "wizard/FileWriteLock.h"

#include "platform/core/IoError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace bexa {

FileWriteLock::FileWriteLock(const std::filesystem::path& file)
    : m_file(file)
{
    m_fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0)
        throw IoError("Cannot open the file", file, errno);
    // The zeroed start and length cover the file to its end, however far it grows.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    while (fcntl(m_fd, F_OFD_SETLKW, &lock) != 0) {
        if (errno == EINTR)
            continue;
        // Kept because close may change errno; the destructor does not run after a throw here.
        const int error = errno;
        ::close(m_fd);
        throw IoError("Cannot lock the file", file, error);
    }
}

FileWriteLock::~FileWriteLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

FileWriteLock::FileWriteLock(FileWriteLock&& other) noexcept
    : m_file(std::move(other.m_file))
    , m_fd(other.m_fd)
{
    // The moved-from object must not close the descriptor too.
    other.m_fd = -1;
}

} // namespace bexa

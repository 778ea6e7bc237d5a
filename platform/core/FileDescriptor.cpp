#include "platform/core/FileDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace bexa {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        close();
        m_fd = other.release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor()
{
    close();
}

int FileDescriptor::release() noexcept
{
    return std::exchange(m_fd, -1);
}

int FileDescriptor::close() noexcept
{
    if (m_fd < 0)
        return 0;
    // Linux frees the descriptor even when close reports EINTR: never retry.
    return ::close(release());
}

int openWithoutAccessTime(const char* path, int flags, mode_t mode) noexcept
{
    const int fd = ::open(path, flags | O_NOATIME, mode);
    // Only the owner may ask it; anyone else opens the file as the folder is mounted.
    if (fd < 0 && errno == EPERM)
        return ::open(path, flags, mode);
    return fd;
}

} // namespace bexa

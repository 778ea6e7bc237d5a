#include "platform/core/FileDescriptor.h"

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

} // namespace bexa

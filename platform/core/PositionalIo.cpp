#include "platform/core/PositionalIo.h"

#include <cerrno>
#include <unistd.h>

namespace bexa::PositionalIo {

ssize_t readAt(int fd, off_t offset, std::span<std::byte> buffer) noexcept
{
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t got = ::pread(fd, buffer.data() + done, buffer.size() - done,
                                    offset + static_cast<off_t>(done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

int writeAt(int fd, off_t offset, std::span<const std::byte> bytes, std::size_t& done) noexcept
{
    done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                     offset + static_cast<off_t>(done));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<std::size_t>(put);
    }
    return 0;
}

} // namespace bexa::PositionalIo

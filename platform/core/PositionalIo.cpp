#include "platform/core/PositionalIo.h"

#include "platform/core/WriteCallSeam.h"

#include <algorithm>
#include <vector>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/uio.h>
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
    if (bytes.empty())
        return 0;
    const std::size_t allowed = WriteCallSeam::allowed(bytes.size());
    if (allowed < bytes.size()) {
        static_cast<void>(::pwrite(fd, bytes.data(), allowed, offset));
        WriteCallSeam::end();
    }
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

int writeGatheredAt(int fd, off_t offset, std::span<const std::span<const std::byte>> pieces) noexcept
{
    std::vector<iovec> parts;
    std::size_t total = 0;
    for (const std::span<const std::byte> piece : pieces) {
        if (piece.empty())
            continue;
        parts.push_back({const_cast<std::byte*>(piece.data()), piece.size()});
        total += piece.size();
    }
    if (total == 0)
        return 0;
    const std::size_t allowed = WriteCallSeam::allowed(total);
    if (allowed < total) {
        std::size_t left = allowed;
        off_t at = offset;
        for (const iovec& part : parts) {
            const std::size_t cut = std::min(left, part.iov_len);
            static_cast<void>(::pwrite(fd, part.iov_base, cut, at));
            at += static_cast<off_t>(cut);
            left -= cut;
        }
        WriteCallSeam::end();
    }
    std::size_t first = 0;
    off_t at = offset;
    while (first < parts.size()) {
        const int count = static_cast<int>(std::min<std::size_t>(parts.size() - first, IOV_MAX));
        const ssize_t put = ::pwritev(fd, parts.data() + first, count, at);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        at += put;
        // Past the parts written whole, into the one written in part.
        auto left = static_cast<std::size_t>(put);
        while (first < parts.size() && left >= parts[first].iov_len) {
            left -= parts[first].iov_len;
            ++first;
        }
        if (left > 0) {
            parts[first].iov_base = static_cast<std::byte*>(parts[first].iov_base) + left;
            parts[first].iov_len -= left;
        }
    }
    return 0;
}

void startFlush(int fd, off_t offset, std::size_t length) noexcept
{
    static_cast<void>(::sync_file_range(fd, offset, static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE));
}

int writeAtFlushing(int fd, off_t offset, std::span<const std::byte> bytes, std::size_t& done) noexcept
{
    done = 0;
    while (done < bytes.size()) {
        const std::span<const std::byte> slice =
            bytes.subspan(done, std::min(FlushSlice, bytes.size() - done));
        const off_t at = offset + static_cast<off_t>(done);
        std::size_t written = 0;
        const int error = writeAt(fd, at, slice, written);
        done += written;
        if (error != 0)
            return error;
        startFlush(fd, at, slice.size());
    }
    return 0;
}

} // namespace bexa::PositionalIo

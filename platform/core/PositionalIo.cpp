/*
 * Reads and writes byte ranges at explicit offsets, leaving the descriptor's own file position
 * alone, and flushes several files at once. The write functions ask WriteCallSeam how many bytes
 * may go out, then loop until all are written or a call fails. Flushing several files uses one
 * kernel context per thread, and whatever the kernel does not take is flushed by the calling
 * thread.
 */
#include "platform/core/PositionalIo.h"

#include "platform/core/WriteCallSeam.h"

#include <algorithm>
#include <vector>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <linux/aio_abi.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

namespace bexa::PositionalIo {

// A result shorter than the buffer means the file ended. For 100 bytes asked at offset 50 of a
// 120-byte file, the first pread gives 70, the next gives 0, and 70 is returned.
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
        // Only the allowed prefix goes out before end() is called. done stays 0, so should end()
        // return, the loop below writes from the first byte.
        static_cast<void>(::pwrite(fd, bytes.data(), allowed, offset));
        WriteCallSeam::end();
    }
    while (done < bytes.size()) {
        // One pwrite may take fewer bytes than asked, so each pass resumes at offset + done.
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
        // iovec has one pointer type for reading and writing; pwritev only reads through it, so
        // the const_cast changes no caller data.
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
            // With 5 bytes allowed and parts of 3 and 4, this writes 3 at offset and 2 at offset +
            // 3; later parts get a cut of 0.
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
        // The kernel refuses more than IOV_MAX parts in one call, so longer lists take several
        // passes.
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
        // For parts of 3, 4 and 5 bytes and put = 5, the first is passed, left becomes 2, and the
        // second shrinks to its last 2 bytes for the next call.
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
    // A length of 0 means up to the end of the file, which flushTogether uses to cover whole
    // files.
    static_cast<void>(::sync_file_range(fd, offset, static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE));
}

int writeAtFlushing(int fd, off_t offset, std::span<const std::byte> bytes, std::size_t& done) noexcept
{
    done = 0;
    while (done < bytes.size()) {
        // 10 MiB go out as slices of 4, 4 and 2 MiB.
        const std::span<const std::byte> slice =
            bytes.subspan(done, std::min(FlushSlice, bytes.size() - done));
        const off_t at = offset + static_cast<off_t>(done);
        std::size_t written = 0;
        const int error = writeAt(fd, at, slice, written);
        // Added before the error check, so done also counts the part of a failed slice that was
        // written.
        done += written;
        if (error != 0)
            return error;
        startFlush(fd, at, slice.size());
    }
    return 0;
}

namespace {

// This thread's context for the kernel's asynchronous flushes; none where the kernel
// refuses one. A forked child makes its own: the parent's is not valid there.
class FlushContext {
public:
    static constexpr long Capacity = 32;

    ~FlushContext()
    {
        // The pid check keeps a forked child from destroying a context it merely inherited as a
        // copied number.
        if (m_context != 0 && m_owner == ::getpid())
            ::syscall(SYS_io_destroy, m_context);
    }
    // A context whose completions can no longer be told apart is not used again.
    void abandon() noexcept { m_context = 0; }
    aio_context_t get() noexcept
    {
        if (m_owner != ::getpid()) {
            // io_setup requires the context to be 0 on entry.
            m_context = 0;
            // Recorded before the attempt, so after a refused setup or abandon() this process does
            // not try again on this thread and get() keeps returning 0.
            m_owner = ::getpid();
            if (::syscall(SYS_io_setup, Capacity, &m_context) != 0)
                m_context = 0;
        }
        return m_context;
    }

private:
    aio_context_t m_context = 0;
    pid_t m_owner = 0;
};

int flushOne(int fd) noexcept
{
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

// Submits the flushes of fds from index 1 on; returns how many the kernel took.
long submitFlushes(aio_context_t context, std::span<const int> fds, std::vector<iocb>& blocks)
{
    // The subtraction needs a non-empty fds; flushTogether comes here only with two or more. Of 40
    // descriptors, 39 are others, 32 are submitted and 7 stay with the caller.
    const std::size_t others = std::min<std::size_t>(fds.size() - 1, FlushContext::Capacity);
    // Sized once before the loop, because submitted keeps pointers into blocks.
    blocks.assign(others, iocb{});
    std::vector<iocb*> submitted;
    for (std::size_t i = 0; i < others; ++i) {
        blocks[i].aio_fildes = static_cast<std::uint32_t>(fds[i + 1]);
        blocks[i].aio_lio_opcode = IOCB_CMD_FDSYNC;
        // The index into fds comes back as event.data, so completions may arrive in any order.
        blocks[i].aio_data = i + 1;
        submitted.push_back(&blocks[i]);
    }
    long taken = 0;
    while (taken < static_cast<long>(others)) {
        // The kernel may take only some of the blocks. They are taken in order, so indexes 1 to
        // taken are its share and the rest begin at taken + 1.
        const long got = ::syscall(SYS_io_submit, context, static_cast<long>(others) - taken, submitted.data() + taken);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        taken += got;
    }
    return taken;
}

} // namespace

std::vector<int> flushTogether(std::span<const int> fds)
{
    std::vector<int> errors(fds.size(), 0);
    if (fds.empty())
        return errors;
    thread_local FlushContext context;
    const aio_context_t kernel = fds.size() > 1 ? context.get() : 0;
    std::vector<iocb> blocks;
    const long taken = kernel != 0 ? submitFlushes(kernel, fds, blocks) : 0;
    // Those the kernel did not take get a head start here and are flushed in turn.
    for (std::size_t i = static_cast<std::size_t>(taken) + 1; i < fds.size(); ++i)
        startFlush(fds[i], 0, 0);
    errors[0] = flushOne(fds[0]);
    long waited = 0;
    std::vector<io_event> events(static_cast<std::size_t>(taken));
    while (waited < taken) {
        // Minimum and maximum are both what is still outstanding and there is no timeout, so this
        // normally waits for all of them at once.
        const long got = ::syscall(SYS_io_getevents, kernel, taken - waited, taken - waited, events.data(), nullptr);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // Flushes the kernel still owes are done here as well: none is reported made
            // before it is.
            context.abandon();
            for (long i = 0; i < taken; ++i)
                errors[static_cast<std::size_t>(i) + 1] = flushOne(fds[static_cast<std::size_t>(i) + 1]);
            break;
        }
        for (long i = 0; i < got; ++i) {
            const io_event& event = events[static_cast<std::size_t>(i)];
            // The kernel reports a failure as a negative errno: a res of -5 is stored as 5.
            errors[static_cast<std::size_t>(event.data)] = event.res < 0 ? static_cast<int>(-event.res) : 0;
        }
        waited += got;
    }
    for (std::size_t i = static_cast<std::size_t>(taken) + 1; i < fds.size(); ++i)
        errors[i] = flushOne(fds[i]);
    return errors;
}

} // namespace bexa::PositionalIo

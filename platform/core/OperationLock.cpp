/*
 * Serialises operations on a folder through a lock on a hidden file there, and lets waiters see
 * who holds it. The outermost lock of a thread opens the file, waits for it and writes its own
 * note into it; two thread-local values then let nested locks, heldHere and lockFile know of it
 * without touching the file. The queries open the file afresh, read-only, and take no lock.
 */
#include "platform/core/OperationLock.h"

#include "platform/core/HolderNote.h"
#include "platform/core/IoError.h"
#include "platform/core/LockWait.h"
#include "platform/core/ProgramFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bexa {

namespace {

thread_local int t_depth = 0;
// The descriptor of the lock this thread holds, to tell its waiters whom it waits for.
thread_local int t_fd = -1;

// The lock file opened to look at it: never through a link, and only a regular file.
FileDescriptor openToLook(const std::filesystem::path& folder)
{
    const std::filesystem::path path = OperationLock::file(folder);
    // O_NONBLOCK keeps the open from hanging on a FIFO put under this name; the fstat below then
    // turns away whatever is not a regular file.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (fd.isOpen() && (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)))
        return {};
    return fd;
}

bool lockedThrough(int fd)
{
    // Zero start and length cover the whole file. A write probe conflicts with read and write
    // locks alike, and fcntl sets l_type to F_UNLCK when nothing conflicts.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

} // namespace

OperationLock::OperationLock()
    : OperationLock(OperationFolder())
{
}

OperationLock::OperationLock(const OperationFolder& folder)
{
    if (t_depth > 0) {
        // A nested lock leaves m_fd empty, so the outermost object must be destroyed last: at
        // depth 2 the first destructor only counts down to 1.
        ++t_depth;
        return;
    }
    const std::filesystem::path path = file(folder.path());
    m_fd = folder.openShared(fileName);
    LockWait::lockWhole(m_fd.get(), path, [&folder] { return holder(folder.path()); });
    HolderNote::write(m_fd.get(), HolderNote::self());
    // Counted only now, since a constructor that throws gets no destructor call to count down
    // again.
    t_depth = 1;
    t_fd = m_fd.get();
}

OperationLock::~OperationLock()
{
    if (--t_depth > 0)
        return;
    t_fd = -1;
    // Cleared while still locked, or it could wipe the next holder's note.
    HolderNote::clear(m_fd.get());
    // Closing the descriptor releases its lock.
}

void OperationLock::lockFile(int fd, const std::filesystem::path& file)
{
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    bool passedOn = false;
    try {
        LockWait::lockWhole(fd, file, [&] {
            std::string holder = HolderNote::of(file);
            // With the operation lock held here, the fallback would name this program itself.
            if (t_fd < 0)
                return holder.empty() ? OperationLock::holder(folder) : holder;
            // Whoever waits for this program's operation waits for that holder as well.
            if (!holder.empty()) {
                HolderNote::write(t_fd, holder);
                passedOn = true;
            }
            return holder;
        });
    } catch (...) {
        if (passedOn)
            HolderNote::write(t_fd, HolderNote::self());
        throw;
    }
    if (passedOn)
        HolderNote::write(t_fd, HolderNote::self());
}

bool OperationLock::heldHere() noexcept
{
    return t_depth > 0;
}

std::filesystem::path OperationLock::file(const std::filesystem::path& folder)
{
    return folder / fileName;
}

std::filesystem::path OperationLock::file()
{
    return file(ProgramFolder::path());
}

bool OperationLock::isHeld(const std::filesystem::path& folder)
{
    const FileDescriptor fd = openToLook(folder);
    return fd.isOpen() && lockedThrough(fd.get());
}

bool OperationLock::isHeld()
{
    return isHeld(ProgramFolder::path());
}

std::string OperationLock::holder(const std::filesystem::path& folder)
{
    const FileDescriptor fd = openToLook(folder);
    return fd.isOpen() ? HolderNote::read(fd.get()) : std::string();
}

std::string OperationLock::holder()
{
    return holder(ProgramFolder::path());
}

} // namespace bexa

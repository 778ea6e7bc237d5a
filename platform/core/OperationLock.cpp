#include "platform/core/OperationLock.h"

#include "platform/core/IoError.h"
#include "platform/core/LockWait.h"
#include "platform/core/PositionalIo.h"
#include "platform/core/ProgramFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bexa {

namespace {

thread_local int t_depth = 0;

std::string userName()
{
    std::vector<char> buffer(4096);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->pw_name;
    return std::to_string(::geteuid());
}

bool lockedThrough(int fd)
{
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

// The lock file opened to look at it: never through a link, and only a regular file.
FileDescriptor openToLook(const std::filesystem::path& folder)
{
    const std::filesystem::path path = OperationLock::file(folder);
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (fd.isOpen() && (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)))
        return {};
    return fd;
}

} // namespace

std::string OperationLock::self()
{
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return std::string(program_invocation_short_name) + " (" + userName() + "@" + host + ", pid "
        + std::to_string(::getpid()) + ")";
}

OperationLock::OperationLock()
    : OperationLock(OperationFolder())
{
}

OperationLock::OperationLock(const OperationFolder& folder)
{
    if (t_depth > 0) {
        ++t_depth;
        return;
    }
    const std::filesystem::path path = file(folder.path());
    m_fd = folder.open(fileName, O_RDWR | O_CREAT, 0666);
    OperationFolder::shareWithEveryAccount(m_fd.get(), path);
    LockWait::lockWhole(m_fd.get(), path, [&folder] { return holder(folder.path()); });
    // Who holds it is only told to waiters: no flush, and no failure matters.
    const std::string self = OperationLock::self();
    if (::ftruncate(m_fd.get(), 0) == 0)
        static_cast<void>(::pwrite(m_fd.get(), self.data(), self.size(), 0));
    t_depth = 1;
}

OperationLock::~OperationLock()
{
    if (--t_depth > 0)
        return;
    static_cast<void>(::ftruncate(m_fd.get(), 0));
    // Closing the descriptor releases its lock.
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
    if (!fd.isOpen() || !lockedThrough(fd.get()))
        return {};
    std::string text(512, '\0');
    const ssize_t got = PositionalIo::readAt(fd.get(), 0, std::as_writable_bytes(std::span(text)));
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

std::string OperationLock::holder()
{
    return holder(ProgramFolder::path());
}

} // namespace bexa

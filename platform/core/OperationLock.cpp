#include "platform/core/OperationLock.h"

#include "platform/core/IoError.h"
#include "platform/core/LockWait.h"
#include "platform/core/PositionalIo.h"
#include "platform/core/OperationFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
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

} // namespace

std::string OperationLock::self()
{
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return std::string(program_invocation_short_name) + " (" + userName() + "@" + host + ", pid "
        + std::to_string(::getpid()) + ")";
}

OperationLock::OperationLock()
{
    if (t_depth > 0) {
        ++t_depth;
        return;
    }
    const std::filesystem::path path = file();
    m_fd = FileDescriptor(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (!m_fd.isOpen())
        throw IoError("Cannot open", path, errno);
    LockWait::lockWhole(m_fd.get(), path, holder);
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

std::filesystem::path OperationLock::file()
{
    return OperationFolder::path() / ".bexa-operation.lock";
}

namespace {

bool lockedThrough(int fd)
{
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

} // namespace

bool OperationLock::isHeld()
{
    const FileDescriptor fd(::open(file().c_str(), O_RDONLY | O_CLOEXEC));
    return fd.isOpen() && lockedThrough(fd.get());
}

std::string OperationLock::holder()
{
    const FileDescriptor fd(::open(file().c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.isOpen() || !lockedThrough(fd.get()))
        return {};
    std::string text(512, '\0');
    const ssize_t got = PositionalIo::readAt(fd.get(), 0, std::as_writable_bytes(std::span(text)));
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

} // namespace bexa

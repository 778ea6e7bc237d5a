#include "platform/core/OperationLock.h"

#include "platform/core/IoError.h"
#include "platform/core/PositionalIo.h"
#include "platform/core/OperationFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <future>
#include <iostream>
#include <mutex>
#include <unistd.h>

namespace bexa {

namespace {

thread_local int t_depth = 0;

struct NoticeSetting {
    std::mutex guard;
    OperationLock::WaitNotice notice = [](const std::string& holder) {
        std::cerr << "Waiting for " << (holder.empty() ? std::string("another program") : holder)
                  << " to finish its work in the program folder.\n";
    };
    std::chrono::milliseconds after{2000};
};

NoticeSetting& noticeSetting()
{
    static NoticeSetting setting;
    return setting;
}

bool setLock(int fd, short type, bool wait)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    while (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) != 0) {
        if (errno == EINTR)
            continue;
        if (!wait && (errno == EAGAIN || errno == EACCES))
            return false;
        throw IoError("Cannot lock", OperationLock::file(), errno);
    }
    return true;
}

} // namespace

std::string OperationLock::self()
{
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return std::string(program_invocation_short_name) + ", process " + std::to_string(::getpid())
        + " on " + host;
}

namespace {

// Waits for the lock on a helper thread, so a wait that lasts can be told while it goes on.
void waitFor(int fd)
{
    NoticeSetting& setting = noticeSetting();
    OperationLock::WaitNotice notice;
    std::chrono::milliseconds after;
    {
        const std::lock_guard guard(setting.guard);
        notice = setting.notice;
        after = setting.after;
    }
    std::future<bool> taken = std::async(std::launch::async, [fd] { return setLock(fd, F_WRLCK, true); });
    if (taken.wait_for(after) != std::future_status::ready && notice)
        notice(OperationLock::holder());
    taken.get();
}

} // namespace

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
    if (!setLock(m_fd.get(), F_WRLCK, false))
        waitFor(m_fd.get());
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

void OperationLock::setWaitNotice(WaitNotice notice, std::chrono::milliseconds after)
{
    NoticeSetting& setting = noticeSetting();
    const std::lock_guard guard(setting.guard);
    setting.notice = std::move(notice);
    setting.after = after;
}

} // namespace bexa

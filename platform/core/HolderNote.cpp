/*
 * Keeps a small text beside a locked file that says who holds its lock, for waiting programs to
 * show. After taking the lock a holder calls noteHeld, which opens the note on first use, locks it
 * and writes self() into it; noteReleased empties and unlocks it but keeps it open for the next
 * hold. A waiter calls of(), which returns the text only while the note is locked through another
 * open of it.
 */
#include "platform/core/HolderNote.h"

#include "platform/core/OperationFolder.h"
#include "platform/core/PositionalIo.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bexa {

namespace {

std::string userName(uid_t account)
{
    // The strings in entry point into buffer, so the name is copied out before buffer goes. A
    // result of 0 with found still null means no such account; its number is then used, such as
    // "1000".
    std::vector<char> buffer(4096);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(account, &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->pw_name;
    return std::to_string(account);
}

bool setLock(int fd, short type) noexcept
{
    // The lock belongs to this open of the file, not to the process, and needs the l_pid of 0 that
    // the zeroed struct gives. F_OFD_SETLK does not wait: a lock held elsewhere gives false.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

std::filesystem::path folderOf(const std::filesystem::path& file)
{
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

} // namespace

HolderNote::HolderNote(std::filesystem::path lockedFile)
    : m_lockedFile(std::move(lockedFile))
{
}

HolderNote::~HolderNote() = default;

void HolderNote::noteHeld() noexcept
{
    if (!m_tried) {
        m_tried = true;
        try {
            const std::filesystem::path note = fileOf(m_lockedFile);
            const OperationFolder folder(folderOf(m_lockedFile));
            const std::string name = note.filename().string();
            // An account that may write the data files but not create files in the folder
            // uses a note another account made.
            m_fd = folder.open(name, O_RDWR);
            if (!m_fd.isOpen()) {
                m_fd = folder.open(name, O_RDWR | O_CREAT, 0666);
                OperationFolder::shareWithEveryAccount(m_fd.get(), note);
            }
        } catch (const std::exception&) {
            m_fd = FileDescriptor();
        }
    }
    if (m_fd.isOpen() && setLock(m_fd.get(), F_WRLCK))
        write(m_fd.get(), self());
}

void HolderNote::noteReleased() noexcept
{
    if (!m_fd.isOpen())
        return;
    // Emptied while still locked: after the unlock, the next holder's text could be the one wiped.
    clear(m_fd.get());
    setLock(m_fd.get(), F_UNLCK);
}

std::string HolderNote::of(const std::filesystem::path& lockedFile)
{
    const std::filesystem::path note = fileOf(lockedFile);
    // O_NONBLOCK keeps the open from hanging on a FIFO of that name; fstat then turns away all but
    // regular files.
    const FileDescriptor fd(::open(note.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!fd.isOpen() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return read(fd.get());
}

std::filesystem::path HolderNote::fileOf(const std::filesystem::path& lockedFile)
{
    // "data/a.dat" gives "data/.a.dat.lock".
    return folderOf(lockedFile) / ("." + lockedFile.filename().string() + ".lock");
}

std::string HolderNote::self()
{
    // Asked at every lock taken: the account's name is read from the password database
    // once for this process and account (a forked child or a changed account asks again).
    struct Described {
        pid_t pid = 0;
        uid_t account = 0;
        std::string text;
    };
    static std::mutex guard;
    static Described described;
    const pid_t pid = ::getpid();
    const uid_t account = ::geteuid();
    const std::lock_guard lock(guard);
    if (described.text.empty() || described.pid != pid || described.account != account) {
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        described = {pid, account,
                     std::string(program_invocation_short_name) + " (" + userName(account) + "@" + host + ", pid "
                         + std::to_string(pid) + ")"};
    }
    return described.text;
}

void HolderNote::write(int fd, const std::string& holder) noexcept
{
    // Cut first, or a shorter text would leave the tail of a longer one behind it.
    if (::ftruncate(fd, 0) == 0)
        static_cast<void>(::pwrite(fd, holder.data(), holder.size(), 0));
}

void HolderNote::clear(int fd) noexcept
{
    static_cast<void>(::ftruncate(fd, 0));
}

std::string HolderNote::read(int fd)
{
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    // F_UNLCK here means a write lock could be placed, so no holder is left and the text is stale.
    if (::fcntl(fd, F_OFD_GETLK, &probe) != 0 || probe.l_type == F_UNLCK)
        return {};
    std::string text(512, '\0');
    const ssize_t got = PositionalIo::readAt(fd, 0, std::as_writable_bytes(std::span(text)));
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

} // namespace bexa

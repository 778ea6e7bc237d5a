#include "platform/core/HolderNote.h"

#include "platform/core/OperationFolder.h"
#include "platform/core/PositionalIo.h"

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace bexa {

namespace {

std::string userName()
{
    std::vector<char> buffer(4096);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return found->pw_name;
    return std::to_string(::geteuid());
}

bool setLock(int fd, short type) noexcept
{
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
    clear(m_fd.get());
    setLock(m_fd.get(), F_UNLCK);
}

std::string HolderNote::of(const std::filesystem::path& lockedFile)
{
    const std::filesystem::path note = fileOf(lockedFile);
    const FileDescriptor fd(::open(note.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (!fd.isOpen() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return read(fd.get());
}

std::filesystem::path HolderNote::fileOf(const std::filesystem::path& lockedFile)
{
    return folderOf(lockedFile) / ("." + lockedFile.filename().string() + ".lock");
}

std::string HolderNote::self()
{
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return std::string(program_invocation_short_name) + " (" + userName() + "@" + host + ", pid "
        + std::to_string(::getpid()) + ")";
}

void HolderNote::write(int fd, const std::string& holder) noexcept
{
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
    if (::fcntl(fd, F_OFD_GETLK, &probe) != 0 || probe.l_type == F_UNLCK)
        return {};
    std::string text(512, '\0');
    const ssize_t got = PositionalIo::readAt(fd, 0, std::as_writable_bytes(std::span(text)));
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}

} // namespace bexa

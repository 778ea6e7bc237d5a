/*
 * Holds a folder open and reaches its files by plain name relative to that descriptor, while the
 * stored path serves the error messages. The constructor records the folder's device and inode,
 * which nameOf compares to accept any path leading to the same folder. Opening shared files builds
 * on the checked open and then widens their permissions.
 */
#include "platform/core/OperationFolder.h"

#include "platform/core/IoError.h"
#include "platform/core/ProgramFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bexa {

OperationFolder::OperationFolder()
    : OperationFolder(ProgramFolder::path())
{
}

OperationFolder::OperationFolder(const std::filesystem::path& folder)
    : m_path(folder.empty() ? std::filesystem::path(".") : folder)
    , m_fd(::open(m_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (!m_fd.isOpen())
        throw IoError("Cannot open the folder", m_path, errno);
    struct stat info {};
    if (::fstat(m_fd.get(), &info) != 0)
        throw IoError("Cannot read", m_path, errno);
    m_device = info.st_dev;
    // The device number differs between computers that mount one share; the inode does not.
    m_identity = info.st_ino;
}

bool OperationFolder::isPlainName(std::string_view name) noexcept
{
    // A NUL is refused because the system call would stop at it and open a shorter name than the
    // one checked.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

std::optional<std::string> OperationFolder::nameOf(const std::filesystem::path& file) const
{
    const std::string name = file.filename().string();
    if (!isPlainName(name))
        return std::nullopt;
    // A bare name such as "a.dat" counts as lying in the current directory, so it matches only
    // when that is this folder.
    const std::filesystem::path parent = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    struct stat info {};
    // stat follows links in the parent path, so a linked route to the folder still matches.
    if (::stat(parent.c_str(), &info) != 0 || info.st_dev != m_device || info.st_ino != m_identity)
        return std::nullopt;
    return name;
}

FileDescriptor OperationFolder::open(std::string_view name, int flags, mode_t mode) const
{
    const std::string plain(name);
    const std::filesystem::path file = m_path / plain;
    if (!isPlainName(name))
        throw IoError("Not a file of the folder:", file, EINVAL);
    FileDescriptor fd;
    do {
        // O_NOFOLLOW makes a link fail with ELOOP, and O_NONBLOCK keeps the open from hanging on a
        // FIFO before the type check below can refuse it.
        fd = FileDescriptor(::openat(m_fd.get(), plain.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode));
    } while (!fd.isOpen() && errno == EINTR);
    if (!fd.isOpen()) {
        if (errno == ENOENT)
            return fd;
        throw IoError("Cannot open", file, errno);
    }
    // The type is read from the open descriptor, so it describes the very file opened even if the
    // name is replaced meanwhile.
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        throw IoError("Cannot read", file, errno);
    if (!S_ISREG(info.st_mode))
        throw IoError("Not a regular file:", file, EINVAL);
    // Only the open waited for nothing; reads and writes of a regular file block as ever.
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    return fd;
}

void OperationFolder::shareWithEveryAccount(int fd, const std::filesystem::path& file)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw IoError("Cannot read", file, errno);
    // Only the owner's files are changed, since others may not chmod them. With umask 022 a new
    // file has 0644, which fails the 0666 test and is widened.
    if (info.st_uid == ::geteuid() && (info.st_mode & 0666) != 0666 && ::fchmod(fd, 0666) != 0)
        throw IoError("Cannot set the permissions of", file, errno);
}

FileDescriptor OperationFolder::openShared(std::string_view name) const
{
    const std::filesystem::path file = m_path / std::string(name);
    try {
        FileDescriptor fd = open(name, O_RDWR | O_CREAT, 0666);
        shareWithEveryAccount(fd.get(), file);
        return fd;
    } catch (const IoError& error) {
        // Only permission failures get the advice below; the error code is kept, so callers can
        // still test for it.
        if (error.errorCode() != EACCES && error.errorCode() != EPERM)
            throw;
        throw IoError("Nothing was written: ask whoever looks after the folder to let this account make files in "
                      "it, or to make one change there first; this account may not make or write",
                      file, error.errorCode());
    }
}

} // namespace bexa

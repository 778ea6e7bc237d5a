#include "platform/core/AtomicFile.h"

#include "platform/core/FileDescriptor.h"
#include "platform/core/IoError.h"
#include "platform/core/PositionalIo.h"
#include "platform/core/SyncFolder.h"
#include "platform/core/WriteCallSeam.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bexa::AtomicFile {

namespace {

constexpr std::string_view nameLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t randomLength = 8;

// ".name." followed by eight random letters, beside the file.
std::string temporaryStem(const std::filesystem::path& target)
{
    return "." + target.filename().string() + ".";
}

bool isTemporaryOf(const std::string& stem, const std::string& name)
{
    return name.size() == stem.size() + randomLength && name.starts_with(stem)
        && name.find_first_not_of(nameLetters, stem.size()) == std::string::npos;
}

bool sameFile(int fd, const std::filesystem::path& path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

// A writer holds an flock on its temporary file until the file is renamed into place, so
// a temporary file whose lock can be taken was left by a writer that died (kill -9, power
// failure) and goes.
void removeLeftovers(const std::filesystem::path& target)
{
    const std::string stem = temporaryStem(target);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), error)) {
        const std::filesystem::path& path = entry.path();
        if (!isTemporaryOf(stem, path.filename().string()))
            continue;
        const FileDescriptor fd(
            ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (fd.isOpen() && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && sameFile(fd.get(), path))
            ::unlink(path.c_str());
    }
}

namespace {

// Owns the temporary file until it has been renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target)
    {
        std::random_device random;
        std::uniform_int_distribution<std::size_t> pick(0, nameLetters.size() - 1);
        const std::string stem = temporaryStem(target);
        int error = EEXIST;
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = stem;
            for (std::size_t i = 0; i < randomLength; ++i)
                name += nameLetters[pick(random)];
            m_path = target.parent_path() / name;
            // Created with 0666 so the umask applies as for any new file; mkstemp would
            // force 0600.
            m_fd = FileDescriptor(
                ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (!m_fd.isOpen()) {
                error = errno;
                if (error == EEXIST)
                    continue;
                break;
            }
            // Another writer's clean-up may have taken the file between its creation and
            // the lock: then it is gone, and another name is tried.
            if (::flock(m_fd.get(), LOCK_EX | LOCK_NB) == 0 && sameFile(m_fd.get(), m_path))
                return;
            m_fd.close();
        }
        throw IoError("Cannot create a temporary file for", target, error);
    }

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    ~TemporaryFile()
    {
        if (!m_renamed)
            ::unlink(m_path.c_str());
    }

    void write(std::string_view content) const
    {
        std::size_t done = 0;
        const int error = PositionalIo::writeAtFlushing(
            m_fd.get(), 0, std::as_bytes(std::span(content.data(), content.size())), done);
        if (error != 0)
            throw IoError("Cannot write", m_path, error);
    }

    void keepPermissionsOf(const struct stat& old) const
    {
        if (::fchmod(m_fd.get(), old.st_mode & 07777) != 0)
            throw IoError("Cannot set the permissions of", m_path, errno);
    }

    // The content is on disk before the rename and the rename before this returns; the
    // lock is held until the temporary name is gone.
    void commit(const std::filesystem::path& target)
    {
        if (::fsync(m_fd.get()) != 0)
            throw IoError("Cannot flush", m_path, errno);
        WriteCallSeam::reached();
        if (::rename(m_path.c_str(), target.c_str()) != 0)
            throw IoError("Cannot replace", target, errno);
        m_renamed = true;
        syncFolder(target.parent_path());
    }

private:
    std::filesystem::path m_path;
    FileDescriptor m_fd;
    bool m_renamed = false;
};

// A symbolic link stays a link: its target is the file replaced.
std::filesystem::path resolvedTarget(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(file, error))
        return file;
    const std::filesystem::path target = std::filesystem::weakly_canonical(file, error);
    if (error)
        throw IoError("Cannot resolve the link", file, error.value());
    return target;
}

// The status of the file replaced; nothing when it does not exist yet. Through a link only
// when followLink.
std::optional<struct stat> statusOf(const std::filesystem::path& target, bool followLink = true)
{
    struct stat status {};
    if ((followLink ? ::stat(target.c_str(), &status) : ::lstat(target.c_str(), &status)) == 0)
        return S_ISREG(status.st_mode) || followLink ? std::optional(status) : std::nullopt;
    if (errno == ENOENT)
        return std::nullopt;
    throw IoError("Cannot read the permissions of", target, errno);
}

void refuseReadOnly(const std::filesystem::path& target, const std::optional<struct stat>& old)
{
    // A file nobody may write was made read-only on purpose: it is not replaced.
    if (old && (old->st_mode & 0222) == 0)
        throw IoError("The file is read-only:", target, EACCES);
}

void writeTarget(const std::filesystem::path& target, std::string_view content, bool followLink)
{
    const std::optional<struct stat> old = statusOf(target, followLink);
    refuseReadOnly(target, old);
    removeLeftovers(target);
    TemporaryFile temporary(target);
    temporary.write(content);
    if (old)
        temporary.keepPermissionsOf(*old);
    temporary.commit(target);
}

} // namespace

void write(const std::filesystem::path& file, std::string_view content)
{
    writeTarget(resolvedTarget(file), content, true);
}

void replace(const std::filesystem::path& file, std::string_view content)
{
    writeTarget(file, content, false);
}

void refuseReadOnly(const std::filesystem::path& file)
{
    const std::filesystem::path target = resolvedTarget(file);
    refuseReadOnly(target, statusOf(target));
}

} // namespace bexa::AtomicFile

#include "platform/core/AtomicFile.h"

#include "platform/core/FileDescriptor.h"
#include "platform/core/IoError.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace bexa::AtomicFile {

namespace {

// Owns the temporary file until it has been renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target)
    {
        // Created with 0666 so the umask applies as for any new file; mkstemp would force 0600.
        static constexpr std::string_view letters =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::random_device random;
        std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);
        std::string stem(1, '.');
        stem += target.filename().string();
        stem += '.';
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = stem;
            for (int i = 0; i < 8; ++i)
                name += letters[pick(random)];
            m_path = target.parent_path() / name;
            m_fd = FileDescriptor(
                ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
            if (m_fd.isOpen() || errno != EEXIST)
                break;
        }
        if (!m_fd.isOpen())
            throw IoError("Cannot create a temporary file for", target, errno);
    }

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    ~TemporaryFile()
    {
        m_fd.close();
        if (!m_renamed)
            ::unlink(m_path.c_str());
    }

    void write(std::string_view content) const
    {
        while (!content.empty()) {
            const ssize_t written = ::write(m_fd.get(), content.data(), content.size());
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                throw IoError("Cannot write", m_path, errno);
            }
            content.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    void keepPermissionsOf(const std::filesystem::path& target) const
    {
        struct stat old {};
        if (::stat(target.c_str(), &old) != 0) {
            if (errno == ENOENT)
                return;
            throw IoError("Cannot read the permissions of", target, errno);
        }
        if (::fchmod(m_fd.get(), old.st_mode & 07777) != 0)
            throw IoError("Cannot set the permissions of", m_path, errno);
    }

    void commit(const std::filesystem::path& target)
    {
        if (::fsync(m_fd.get()) != 0)
            throw IoError("Cannot flush", m_path, errno);
        if (m_fd.close() != 0)
            throw IoError("Cannot close", m_path, errno);
        if (::rename(m_path.c_str(), target.c_str()) != 0)
            throw IoError("Cannot replace", target, errno);
        m_renamed = true;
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

} // namespace

void write(const std::filesystem::path& file, std::string_view content)
{
    const std::filesystem::path target = resolvedTarget(file);
    TemporaryFile temporary(target);
    temporary.write(content);
    temporary.keepPermissionsOf(target);
    temporary.commit(target);
}

} // namespace bexa::AtomicFile

#include "records/TextFile.h"

#include "platform/core/IoError.h"
#include "platform/core/ProgramFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace bexa::TextFile {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) noexcept : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const noexcept { return m_fd; }

private:
    int m_fd;
};

std::optional<std::string> readResolved(const std::filesystem::path& file, bool missingIsError)
{
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT && !missingIsError)
            return std::nullopt;
        throw IoError("Cannot open file", file, errno);
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            throw IoError("Cannot read file", file, errno);
        }
        if (count == 0)
            return content;
        content.append(buffer, static_cast<std::size_t>(count));
    }
}

} // namespace

std::string read(const std::filesystem::path& file)
{
    return *readResolved(ProgramFolder::resolve(file), true);
}

std::optional<std::string> readIfExists(const std::filesystem::path& file)
{
    return readResolved(ProgramFolder::resolve(file), false);
}

} // namespace bexa::TextFile

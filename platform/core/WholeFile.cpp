#include "platform/core/WholeFile.h"

#include "platform/core/FileDescriptor.h"
#include "platform/core/IoError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace bexa {

WholeFile WholeFile::read(const std::filesystem::path& file)
{
    std::optional<WholeFile> content = readIfExists(file);
    if (!content)
        throw IoError("Cannot open", file, ENOENT);
    return std::move(*content);
}

std::optional<WholeFile> WholeFile::readIfExists(const std::filesystem::path& file)
{
    // Non-blocking, so a FIFO or device in the file's place cannot hold the reader up.
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.isOpen()) {
        if (errno == ENOENT)
            return std::nullopt;
        throw IoError("Cannot open", file, errno);
    }
    WholeFile content;
    if (::fstat(fd.get(), &content.status) != 0)
        throw IoError("Cannot read the status of", file, errno);
    if (!S_ISREG(content.status.st_mode))
        throw IoError("Not a regular file:", file, S_ISDIR(content.status.st_mode) ? EISDIR : EINVAL);
    // One byte more than the size, so a file that has not grown is read in one call and
    // the next read sees its end.
    content.bytes.resize(static_cast<std::size_t>(content.status.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == content.bytes.size())
            content.bytes.resize(content.bytes.size() * 2);
        const ssize_t got =
            ::read(fd.get(), content.bytes.data() + filled, content.bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw IoError("Cannot read", file, errno);
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    content.bytes.resize(filled);
    return content;
}

} // namespace bexa

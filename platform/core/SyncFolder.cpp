/*
 * Flushes a folder by opening it and calling fsync on its descriptor, with a counter in between
 * that lets a test make one chosen flush fail.
 */
#include "platform/core/SyncFolder.h"

#include "platform/core/FileDescriptor.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace bexa {

namespace {

std::atomic<std::size_t> failingCall{0};
std::atomic<int> failingError{0};
std::atomic<std::size_t> calls{0};

int flushed(int fd)
{
    const std::size_t at = failingCall.load();
    // Counts only while a failure is set; with 2 the first flush is real, the second fails and
    // later ones are real again.
    if (at != 0 && ++calls == at)
        return failingError.load();
    return ::fsync(fd) == 0 ? 0 : errno;
}

} // namespace

void syncFolder(const std::filesystem::path& folder)
{
    // The parent path of a bare file name is empty, which open() would refuse.
    const std::filesystem::path name = folder.empty() ? "." : folder;
    const FileDescriptor fd(::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen())
        throw IoError("Cannot open the folder", name, errno);
    if (const int error = flushed(fd.get()))
        throw FolderNotFlushed("Cannot flush the folder", name, error);
}

void FolderFlushSeam::failAt(std::size_t call, int error) noexcept
{
    calls = 0;
    failingError = error;
    // Set last, so a flush that sees the new number also finds the count reset and the error in
    // place.
    failingCall = call;
}

} // namespace bexa

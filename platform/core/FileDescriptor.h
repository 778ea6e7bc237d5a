#pragma once

#include <sys/types.h>

namespace bexa {

// Owns an open file descriptor and closes it once, on destruction or when moved over.
class FileDescriptor {
public:
    FileDescriptor() noexcept = default;
    explicit FileDescriptor(int fd) noexcept : m_fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    int get() const noexcept { return m_fd; }
    bool isOpen() const noexcept { return m_fd >= 0; }
    // Gives the descriptor up without closing it.
    int release() noexcept;
    // Closes now and returns close()'s result, so a caller can report a late write error.
    int close() noexcept;

private:
    int m_fd = -1;
};

// open(2) that leaves the file's access time alone where this account may ask that (it owns
// the file): a log read after every change would otherwise give the disk one more inode to
// write at the next flush of its folder. Returns the descriptor, or -1 with errno set.
int openWithoutAccessTime(const char* path, int flags, mode_t mode = 0) noexcept;

} // namespace bexa

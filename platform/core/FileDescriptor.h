#pragma once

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

} // namespace bexa

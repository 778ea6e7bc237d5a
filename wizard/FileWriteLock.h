#pragma once

#include <filesystem>

namespace bexa {

// An exclusive lock on a whole file for as long as the object lives, held on its own
// open file description: the suite's appenders wait for it, and closing another handle
// of the same file in this process does not drop it. Creates a missing file.
// Throws IoError when the file cannot be opened or locked.
class FileWriteLock {
public:
    explicit FileWriteLock(const std::filesystem::path& file);
    ~FileWriteLock();
    FileWriteLock(FileWriteLock&& other) noexcept;
    FileWriteLock& operator=(FileWriteLock&&) = delete;
    FileWriteLock(const FileWriteLock&) = delete;
    FileWriteLock& operator=(const FileWriteLock&) = delete;

    const std::filesystem::path& file() const noexcept { return m_file; }

private:
    std::filesystem::path m_file;
    int m_fd = -1;
};

} // namespace bexa

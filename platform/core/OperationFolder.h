#pragma once

#include "platform/core/FileDescriptor.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace bexa {

// The folder whose files an operation changes, where its lock and its journal lie beside
// them, so every account and every program that shares the folder, by whatever path, finds
// them. Its files are reached by plain name through the open folder and never through a
// link, so nothing a file of the folder names can make a program change anything outside
// it. Throws IoError.
class OperationFolder {
public:
    // The program folder.
    OperationFolder();
    explicit OperationFolder(const std::filesystem::path& folder);

    const std::filesystem::path& path() const noexcept { return m_path; }
    // The folder itself, the same by every path to it and on every computer sharing it,
    // and another for a copy.
    std::uint64_t identity() const noexcept { return m_identity; }

    // A name of one file directly in a folder: not empty, no '/', neither "." nor "..".
    static bool isPlainName(std::string_view name) noexcept;
    // The name of file in this folder; nothing when it lies elsewhere.
    std::optional<std::string> nameOf(const std::filesystem::path& file) const;
    // Opens the file name of this folder without following a link; refused (ELOOP, EINVAL)
    // unless it is a regular file. A file that does not exist gives a closed descriptor,
    // or is created with mode when flags ask for it.
    FileDescriptor open(std::string_view name, int flags, mode_t mode = 0) const;
    // Gives a file this program created the mode every account needs, whatever the umask.
    static void shareWithEveryAccount(int fd, const std::filesystem::path& file);
    // Opens for reading and writing a file every account's operations share (the lock, the
    // journal), made as shareWithEveryAccount makes it when missing. An account that may
    // write the record files but not make files in the folder is told that nothing was
    // written and whom to ask, until an account that may has made the file.
    FileDescriptor openShared(std::string_view name) const;

private:
    std::filesystem::path m_path;
    FileDescriptor m_fd;
    std::uint64_t m_device = 0;
    std::uint64_t m_identity = 0;
};

} // namespace bexa

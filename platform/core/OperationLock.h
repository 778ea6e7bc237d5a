#pragma once

#include "platform/core/FileDescriptor.h"
#include "platform/core/OperationFolder.h"

#include <filesystem>
#include <string>

namespace bexa {

// The lock that comes first in every program's lock order: an operation that writes
// several files of a folder holds it for the whole operation and takes the files' own
// locks after it, in the order of their names; its journal is written only under it. An
// fcntl lock on a hidden file of the folder (OperationFolder), so it holds between programs
// on one machine and on a shared folder; every account that may write the folder's files
// may open it for writing, whoever created it. The holder notes who it is in the file
// (HolderNote), so a program that has waited a while is told which program holds it. Taken
// again by the same thread, it nests. Throws IoError, or WaitCancelled when the user gave
// up waiting.
class OperationLock {
public:
    // The lock of the program folder.
    OperationLock();
    explicit OperationLock(const OperationFolder& folder);
    ~OperationLock();
    OperationLock(const OperationLock&) = delete;
    OperationLock& operator=(const OperationLock&) = delete;

    // Whether the calling thread holds the lock now.
    static bool heldHere() noexcept;
    // The lock file of a folder, by default the program folder's.
    static std::filesystem::path file(const std::filesystem::path& folder);
    static std::filesystem::path file();
    // Whether any program holds the lock of folder now.
    static bool isHeld(const std::filesystem::path& folder);
    static bool isHeld();
    // Who holds the lock of folder, as its holder wrote it; empty when nobody does.
    static std::string holder(const std::filesystem::path& folder);
    static std::string holder();
    // Takes the write lock of file, open as fd: after this lock in the lock order, or
    // alone. A lasting wait names the holder of the file's lock as it noted itself
    // (HolderNote), else the holder of its folder's operation lock; while the calling thread
    // holds the operation lock, the programs waiting for it are told that holder too, since
    // they wait for it as well. Throws as LockWait does.
    static void lockFile(int fd, const std::filesystem::path& file);

    static constexpr std::string_view fileName = ".bexa-operation.lock";

private:
    FileDescriptor m_fd;
};

} // namespace bexa

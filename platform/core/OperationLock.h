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
// may open it for writing, whoever created it. The holder writes who it is into the file,
// so a program that has waited a while is told which program holds it (LockWait). Taken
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
    // This program as a holder describes itself: "bexaview (anna@office, pid 123)".
    static std::string self();

    static constexpr std::string_view fileName = ".bexa-operation.lock";

private:
    FileDescriptor m_fd;
};

} // namespace bexa

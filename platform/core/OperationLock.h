#pragma once

#include "platform/core/FileDescriptor.h"

#include <filesystem>
#include <string>

namespace bexa {

// The lock that comes first in every program's lock order: an operation that writes
// several files holds it for the whole operation and takes the files' own locks after it,
// in the order of their paths; its journal is written only under it. An fcntl lock on a
// hidden file of the program folder, so it holds between programs on one machine and on a
// shared folder. The holder writes who it is into the file, so a program that has waited
// a while is told which program holds it (LockWait). Taken again by the same thread, it
// nests. Throws IoError, or WaitCancelled when the user gave up waiting.
class OperationLock {
public:
    OperationLock();
    ~OperationLock();
    OperationLock(const OperationLock&) = delete;
    OperationLock& operator=(const OperationLock&) = delete;

    // Whether the calling thread holds the lock now.
    static bool heldHere() noexcept;
    // The lock file of the program folder.
    static std::filesystem::path file();
    // Whether any program holds the lock now.
    static bool isHeld();
    // Who holds the lock, as its holder wrote it; empty when nobody does.
    static std::string holder();
    // This program as a holder describes itself: "bexaview (anna@office, pid 123)".
    static std::string self();

private:
    FileDescriptor m_fd;
};

} // namespace bexa

#pragma once

#include "platform/core/FileDescriptor.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace bexa {

// The lock that comes first in every program's lock order: an operation that writes
// several files holds it for the whole operation and takes the files' own locks after it,
// in the order of their paths; its journal is written only under it. An fcntl lock on a
// hidden file of the program folder, so it holds between programs on one machine and on a
// shared folder. The holder writes who it is into the file, so a program that has waited
// a while is told which program holds it. Taken again by the same thread, it nests.
// Throws IoError.
class OperationLock {
public:
    // Told once when a wait lasts: the holder ("bexaview, process 123 on host").
    using WaitNotice = std::function<void(const std::string& holder)>;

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
    // This program as a holder describes itself.
    static std::string self();

    // How a program tells its user of a lasting wait, and after how long; by default one
    // line on standard error after two seconds.
    static void setWaitNotice(WaitNotice notice, std::chrono::milliseconds after);

private:
    FileDescriptor m_fd;
};

} // namespace bexa

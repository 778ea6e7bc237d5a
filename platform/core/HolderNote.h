#pragma once

#include "platform/core/FileDescriptor.h"

#include <filesystem>
#include <string>

namespace bexa {

// Who holds a lock, noted where the programs that wait for it read it: the holder's own
// description ("bexaview (anna@office, pid 123)") in a file the holder keeps locked while it
// holds the lock, so a note left by a program that is gone is never taken for its holder.
// The operation lock's file is its own note; a data file's lock is noted in a hidden file
// beside it, which every account may write and which is never opened through a link. A
// note is only told to waiters: no failure to write one matters.
class HolderNote {
public:
    // The note of the lock of lockedFile, opened once the lock is first taken.
    explicit HolderNote(std::filesystem::path lockedFile);
    ~HolderNote();
    HolderNote(const HolderNote&) = delete;
    HolderNote& operator=(const HolderNote&) = delete;

    // Told once the lock is taken, and before it is let go.
    void noteHeld() noexcept;
    void noteReleased() noexcept;

    // Who holds the lock of lockedFile, as its holder noted it; empty when nobody noted it.
    static std::string of(const std::filesystem::path& lockedFile);
    static std::filesystem::path fileOf(const std::filesystem::path& lockedFile);

    // This program as a holder describes itself.
    static std::string self();
    // Writes holder into the note open as fd, whose lock the caller holds, over what it held.
    static void write(int fd, const std::string& holder) noexcept;
    static void clear(int fd) noexcept;
    // What the note open as fd says while its holder keeps it locked; empty otherwise.
    static std::string read(int fd);

private:
    std::filesystem::path m_lockedFile;
    FileDescriptor m_fd;
    bool m_tried = false;
};

} // namespace bexa

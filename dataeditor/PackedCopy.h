#pragma once

#include "platform/core/FileDescriptor.h"

#include <filesystem>
#include <span>
#include <vector>

namespace bexa {

// The copy a pack makes of the records it keeps: a file of its own, with a unique name
// beside the data file, complete and on disk before the data file is rewritten. It is
// removed when it goes, unless kept because the data file could not be put right.
class PackedCopy {
public:
    explicit PackedCopy(const std::filesystem::path& dataFile);
    ~PackedCopy();
    PackedCopy(const PackedCopy&) = delete;
    PackedCopy& operator=(const PackedCopy&) = delete;

    // Copies of the data file left beside it by packs that never ended (their program was
    // killed): the same hidden names as a copy made now.
    static std::vector<std::filesystem::path> Leftovers(const std::filesystem::path& dataFile);

    const std::filesystem::path& file() const noexcept { return m_file; }
    // Writes all bytes, syncs them and the folder and closes the copy. Throws IoError.
    void writeAndSync(std::span<const std::byte> bytes);
    // The copy stays on disk under file().
    void keep() noexcept { m_keep = true; }

private:
    std::filesystem::path m_file;
    FileDescriptor m_fd;
    bool m_keep = false;
};

} // namespace bexa

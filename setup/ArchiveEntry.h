#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace bexa {

// When an entry replaces a file the folder already holds.
enum class OverwriteRule : std::uint8_t {
    Always = 0,
    // When the entry's version or date is newer than the installed file's.
    WhenNewer = 1,
    // An existing file stays as it is.
    Never = 2,
    // A settings file merged key by key: only keys the target lacks are written.
    Seed = 3,
};

// One file of the setup archive.
struct ArchiveEntry {
    // Where an entry read from an archive file lies in it: its content stays there until
    // it is unpacked, piece by piece, into its target.
    struct Packed {
        std::uint64_t offset = 0;
        std::uint64_t packedSize = 0;
        std::uint64_t size = 0;
        std::uint32_t crc = 0;
    };

    // Relative, "/"-separated, inside the destination folder.
    std::string name;
    OverwriteRule rule = OverwriteRule::Always;
    std::uint32_t mode = 0644;
    // Seconds since the epoch.
    std::int64_t date = 0;
    std::string version;
    // The content of an entry made in memory (packing); empty when packed is set.
    std::string content;
    std::optional<Packed> packed = std::nullopt;

    std::uint64_t size() const noexcept { return packed ? packed->size : content.size(); }
};

} // namespace bexa

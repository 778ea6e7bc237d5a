#pragma once

#include <cstdint>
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

// One file of the setup archive with its content inflated.
struct ArchiveEntry {
    // Relative, "/"-separated, inside the destination folder.
    std::string name;
    OverwriteRule rule = OverwriteRule::Always;
    std::uint32_t mode = 0644;
    // Seconds since the epoch.
    std::int64_t date = 0;
    std::string version;
    std::string content;
};

} // namespace bexa

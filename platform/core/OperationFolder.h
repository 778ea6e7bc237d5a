#pragma once

#include <filesystem>

namespace bexa {

// Where the operation lock and journal of the program folder live. In the program folder
// itself when this user may create files there, so every program on every machine that
// shares it finds them. A program folder made read-only whose logs are still writable
// gets a private folder of this user instead, /var/tmp/bexawiz-<uid>/<folder key>: it
// survives a restart, so the user's next program finds a journal left there. Throws
// IoError when that folder cannot be made safely (another owner, open to others).
class OperationFolder {
public:
    static std::filesystem::path path();
    // The private folder a read-only program folder uses, whether it exists or not.
    static std::filesystem::path fallbackFor(const std::filesystem::path& programFolder);
};

} // namespace bexa

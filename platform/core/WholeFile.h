#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace bexa {

// A file's bytes read in one go, without conversion, with the status the file had when it
// was opened. Only regular files are read.
struct WholeFile {
    std::string bytes;
    struct stat status {};

    // Throws IoError when the file cannot be read, missing included.
    static WholeFile read(const std::filesystem::path& file);
    // Nothing when the file does not exist; IoError on any other failure.
    static std::optional<WholeFile> readIfExists(const std::filesystem::path& file);
};

} // namespace bexa

#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace bexa {

// A whole text file as its bytes, without conversion. Bare names resolve against the
// program folder.
namespace TextFile {

// Throws IoError when the file cannot be read, missing included.
std::string read(const std::filesystem::path& file);
// Nothing when the file does not exist; IoError on any other failure.
std::optional<std::string> readIfExists(const std::filesystem::path& file);

} // namespace TextFile
} // namespace bexa

#pragma once

#include <filesystem>
#include <string_view>

namespace bexa {

// Replaces a whole file through a temporary file in the same folder and a rename, so a
// failure leaves the old file whole. Throws IoError.
namespace AtomicFile {

void write(const std::filesystem::path& file, std::string_view content);

} // namespace AtomicFile
} // namespace bexa

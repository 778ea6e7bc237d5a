#pragma once

#include <filesystem>

namespace bexa {

// Puts a folder's entries on disk, so that a file created, renamed or removed in it stays
// so after a power failure. Throws IoError.
void syncFolder(const std::filesystem::path& folder);

} // namespace bexa

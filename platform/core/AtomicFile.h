#pragma once

#include <filesystem>
#include <string_view>

namespace bexa {

// Replaces a whole file through a temporary file in the same folder and a rename, so a
// failure leaves the old file whole; when it returns, the new content and the rename are
// on disk. A file without any write permission (made read-only by its user) is not
// replaced. Temporary files that an earlier writer left behind go. Throws IoError.
namespace AtomicFile {

void write(const std::filesystem::path& file, std::string_view content);
// The same for the name itself: a link there is replaced, and what it points to is never
// written.
void replace(const std::filesystem::path& file, std::string_view content);
// Throws IoError when write() would refuse the file as read-only.
void refuseReadOnly(const std::filesystem::path& file);
// Removes the temporary files of file that writers which died left behind.
void removeLeftovers(const std::filesystem::path& file);

} // namespace AtomicFile
} // namespace bexa

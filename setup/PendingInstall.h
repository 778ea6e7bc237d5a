#pragma once

#include "setup/SuiteInstaller.h"

#include <filesystem>
#include <optional>

namespace bexa {

// The folder an installation is writing into, noted in the user's settings folder before
// its first write and dropped once it is finished or removed: an installation stopped
// half-way in a folder of the user's choosing, with no menu entry yet, is found again.
namespace PendingInstall {

std::filesystem::path file(const SuiteInstaller::MenuFolders& menu);
// Throws IoError.
void record(const SuiteInstaller::MenuFolders& menu, const std::filesystem::path& folder);
// The noted folder, when it holds what an installation left there (its record or journal).
std::optional<std::filesystem::path> find(const SuiteInstaller::MenuFolders& menu);
// Drops the note when it names folder. Never throws: a note left names a folder that the
// next run finds finished or empty.
void clear(const SuiteInstaller::MenuFolders& menu, const std::filesystem::path& folder) noexcept;

} // namespace PendingInstall
} // namespace bexa

#pragma once

#include <filesystem>
#include <vector>

namespace bexa {

// Removes an installation by its manifest: every file still as it was installed, then
// the folders that became empty. Files the user changed, the settings, system.ini and the
// data files stay.
namespace SuiteUninstaller {

// The installed files that were kept because they changed.
std::vector<std::filesystem::path> uninstall(const std::filesystem::path& folder);

} // namespace SuiteUninstaller
} // namespace bexa

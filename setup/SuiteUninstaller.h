#pragma once

#include "setup/SuiteInstaller.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace bexa {

// Removes an installation by its manifest: every file still as it was installed, then
// the folders that became empty. Files the user changed, the settings, system.ini and the
// data files stay. Only plain files are removed: inside the folder by names that stay in
// it, never through a link, and outside it only the suite's own menu entries.
namespace SuiteUninstaller {

struct Result {
    std::vector<std::filesystem::path> removed;
    // Installed files kept because they changed since.
    std::vector<std::filesystem::path> kept;
};

// Throws IoError when the folder has no manifest or it cannot be read.
Result uninstall(
    const std::filesystem::path& folder,
    const std::optional<SuiteInstaller::MenuFolders>& menu);

} // namespace SuiteUninstaller
} // namespace bexa

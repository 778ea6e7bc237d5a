#pragma once

#include "setup/SuiteInstaller.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bexa {

// An installation already on this computer, as a new run of setup finds it.
namespace InstalledSuite {

// The folder the menu's ToolBar entry starts in, when that folder holds an installation
// record.
std::optional<std::filesystem::path> find(const SuiteInstaller::MenuFolders& menu);
// The suite's programs now running from folder, by name ("bwiztbar", "bexawiz"...).
std::vector<std::string> runningPrograms(const std::filesystem::path& folder);

} // namespace InstalledSuite
} // namespace bexa

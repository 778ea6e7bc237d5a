#pragma once

#include "setup/SuiteInstaller.h"

#include <filesystem>
#include <optional>

class QWidget;

namespace bexa {

// Uninstall as started from the menu: asks first, then shows what was removed and which
// changed files were kept.
namespace UninstallPrompt {

// Whether the installation was removed.
bool run(QWidget* parent, const std::filesystem::path& folder,
         const std::optional<SuiteInstaller::MenuFolders>& menu);

} // namespace UninstallPrompt
} // namespace bexa

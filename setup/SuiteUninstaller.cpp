#include "setup/SuiteUninstaller.h"

#include "platform/core/IoError.h"
#include "setup/InstallManifest.h"

namespace bexa::SuiteUninstaller {

namespace fs = std::filesystem;

namespace {

void removeEmptyFolders(fs::path folder, const fs::path& top)
{
    std::error_code error;
    while (folder != top && folder.has_relative_path() && fs::is_empty(folder, error) && !error) {
        fs::remove(folder, error);
        folder = folder.parent_path();
    }
}

} // namespace

std::vector<fs::path> uninstall(const fs::path& folder)
{
    const InstallManifest manifest = InstallManifest::load(folder);
    std::vector<fs::path> kept;
    for (const auto& [name, record] : manifest.records()) {
        const fs::path file = fs::path(name).is_absolute() ? fs::path(name) : folder / name;
        if (!InstallManifest::isUnchanged(file, record)) {
            std::error_code error;
            if (fs::exists(fs::symlink_status(file, error)))
                kept.push_back(file);
            continue;
        }
        std::error_code error;
        if (!fs::remove(file, error) && error)
            throw IoError("Cannot remove", file, error.value());
        if (!fs::path(name).is_absolute())
            removeEmptyFolders(file.parent_path(), folder);
    }
    std::error_code error;
    fs::remove(folder / InstallManifest::fileName, error);
    if (fs::is_empty(folder, error) && !error)
        fs::remove(folder, error);
    return kept;
}

} // namespace bexa::SuiteUninstaller

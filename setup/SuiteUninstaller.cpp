#include "setup/SuiteUninstaller.h"

#include "platform/core/IoError.h"
#include "setup/EntryName.h"
#include "setup/InstallManifest.h"
#include "setup/MenuEntries.h"

#include <cerrno>
#include <sys/stat.h>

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

// Whether every folder between top and the named file is a real folder, not a link.
bool staysInside(const fs::path& top, const std::string& name)
{
    if (!EntryName::isSafe(name))
        return false;
    fs::path path = top;
    const fs::path relative(name);
    for (auto part = relative.begin(); part != relative.end(); ++part) {
        if (std::next(part) == relative.end())
            return true;
        path /= *part;
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
            return false;
    }
    return true;
}

} // namespace

Result uninstall(const fs::path& folder,
                                const std::optional<SuiteInstaller::MenuFolders>& menu)
{
    if (!InstallManifest::exists(folder))
        throw IoError("There is no installation record (install.log) in", folder, ENOENT);
    const InstallManifest manifest = InstallManifest::load(folder);
    Result result;
    for (const auto& [name, record] : manifest.records()) {
        const bool absolute = fs::path(name).is_absolute();
        const bool allowed = absolute ? menu && MenuEntries::isMenuFile(name, menu->dataHome,
                                                                         menu->configHome)
                                      : staysInside(folder, name);
        if (!allowed)
            continue;
        const fs::path file = absolute ? fs::path(name) : folder / name;
        if (!InstallManifest::isUnchanged(file, record)) {
            std::error_code error;
            if (fs::exists(fs::symlink_status(file, error)))
                result.kept.push_back(file);
            continue;
        }
        std::error_code error;
        if (!fs::remove(file, error) && error)
            throw IoError("Cannot remove", file, error.value());
        result.removed.push_back(file);
        if (!absolute)
            removeEmptyFolders(file.parent_path(), folder);
    }
    std::error_code error;
    fs::remove(folder / InstallManifest::fileName, error);
    if (fs::is_empty(folder, error) && !error)
        fs::remove(folder, error);
    return result;
}

} // namespace bexa::SuiteUninstaller

/*
 * Undoes an installation from its manifest. It first settles an interrupted installation, then
 * goes through the recorded names, deletes the files that still match their record, reports the
 * altered ones, and drops the manifest last.
 */
#include "setup/SuiteUninstaller.h"

#include "platform/core/IoError.h"
#include "setup/InstallManifest.h"
#include "setup/InstallTransaction.h"
#include "setup/PendingInstall.h"

#include <cerrno>

namespace bexa::SuiteUninstaller {

namespace fs = std::filesystem;

Result uninstall(const fs::path& folder, const std::optional<SuiteInstaller::MenuFolders>& menu)
{
    if (!InstallManifest::exists(folder))
        throw IoError("There is no installation record (install.log) in", folder, ENOENT);
    InstallTransaction::recover(folder, menu);
    const InstallManifest manifest = InstallManifest::load(folder);
    Result result;
    for (const auto& [name, record] : manifest.records()) {
        const std::optional<fs::path> file = InstallManifest::fileOf(folder, name, menu);
        if (!file)
            continue;
        // A missing file fails this test too, so only one still present is reported as kept;
        // symlink_status counts a dangling link as present.
        if (!InstallManifest::isUnchanged(*file, record)) {
            std::error_code error;
            if (fs::exists(fs::symlink_status(*file, error)))
                result.kept.push_back(*file);
            continue;
        }
        InstallTransaction::removeFile(*file, fs::path(name).is_absolute() ? file->parent_path() : folder);
        result.removed.push_back(*file);
    }
    // The manifest goes after the loop, so an exception inside it leaves the record for another
    // run.
    std::error_code error;
    fs::remove(folder / InstallManifest::fileName, error);
    if (fs::is_empty(folder, error) && !error)
        fs::remove(folder, error);
    if (menu)
        PendingInstall::clear(*menu, folder);
    return result;
}

} // namespace bexa::SuiteUninstaller

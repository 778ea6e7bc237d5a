/*
 * Keeps one small note, a folder's path and a line break, that leads a later run back to an
 * unfinished installation. record() writes it, find() reads it back and checks the folder for
 * traces, and clear() removes it; all three take its place from file(). Reading goes through
 * noted(), which turns a missing, unreadable or malformed note into no folder at all.
 */
#include "setup/PendingInstall.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/IoError.h"
#include "platform/core/WholeFile.h"
#include "setup/InstallManifest.h"
#include "setup/InstallTransaction.h"

#include <unistd.h>

namespace bexa::PendingInstall {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> noted(const SuiteInstaller::MenuFolders& menu)
{
    try {
        const std::optional<WholeFile> note = WholeFile::readIfExists(file(menu));
        // The closing line break shows that the note is complete; a path cut short could name
        // another folder.
        if (!note || note->bytes.empty() || note->bytes.back() != '\n')
            return std::nullopt;
        const fs::path folder(note->bytes.substr(0, note->bytes.size() - 1));
        // A relative path would mean a different folder for each directory setup is started in.
        return folder.is_absolute() ? std::optional(folder) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

fs::path file(const SuiteInstaller::MenuFolders& menu)
{
    return menu.configHome / "HLV" / "bw2setup.pending";
}

void record(const SuiteInstaller::MenuFolders& menu, const fs::path& folder)
{
    const fs::path note = file(menu);
    std::error_code error;
    fs::create_directories(note.parent_path(), error);
    if (error)
        throw IoError("Cannot create folder", note.parent_path(), error.value());
    AtomicFile::write(note, folder.string() + "\n");
}

std::optional<fs::path> find(const SuiteInstaller::MenuFolders& menu)
{
    const std::optional<fs::path> folder = noted(menu);
    std::error_code error;
    // symlink_status() does not follow links, so a link under the journal's name counts even when
    // its target is gone.
    if (folder && (InstallManifest::exists(*folder) ||
                   fs::exists(fs::symlink_status(*folder / InstallTransaction::journalName, error))))
        return folder;
    return std::nullopt;
}

void clear(const SuiteInstaller::MenuFolders& menu, const fs::path& folder) noexcept
{
    // No readable note also differs from folder, so nothing is removed then, nor when the note
    // belongs to another installation.
    if (noted(menu) != folder)
        return;
    const fs::path note = file(menu);
    ::unlink(note.c_str());
    try {
        AtomicFile::removeLeftovers(note);
    } catch (const std::exception&) {
        // A writer's leftover is taken away by the next note.
    }
    // The settings folder goes again when the note was all it held.
    ::rmdir(note.parent_path().c_str());
}

} // namespace bexa::PendingInstall

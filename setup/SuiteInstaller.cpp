/*
 * Installs the entries of a setup archive into a folder, or updates what is there. install()
 * checks every target, the free space and the later steps' folders before copy() writes anything.
 * copy() then stages the files in one transaction and commits them together, and finish() adds the
 * menu entries and the data-file password. A note of a pending installation is made before the
 * copy and cleared when everything is done or the failed attempt left nothing behind. The manifest
 * in the folder records what was installed, and it decides what a later run may replace or remove.
 */
#include "setup/SuiteInstaller.h"

#include "platform/core/AnsiPath.h"
#include "platform/core/IoError.h"
#include "setup/ArchiveError.h"
#include "setup/InstallCancelled.h"
#include "setup/InstallManifest.h"
#include "setup/InstallTransaction.h"
#include "setup/MenuEntries.h"
#include "setup/PendingInstall.h"
#include "setup/SettingsSeeds.h"
#include "setup/SetupArchive.h"
#include "setup/SuiteUninstaller.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace bexa {

namespace fs = std::filesystem;

namespace {

// The nearest folder that exists at or above path: the one a new target is made in.
fs::path existingFolder(fs::path path)
{
    // Climbs until a folder is found: for /home/ann/new/Docs with only /home/ann present it
    // returns /home/ann. The root is its own parent and ends the loop. A relative path such as
    // "new" climbs to the empty path, which stands for the current folder.
    for (;;) {
        std::error_code error;
        if (fs::is_directory(path, error) || path == path.parent_path() || path.empty())
            return path.empty() ? fs::path(".") : path;
        path = path.parent_path();
    }
}

// A target is written only as a plain file below real folders: never through a link,
// never where a file stands for a folder or a folder for the file, never into a folder
// that cannot be written, never under a name longer than the file system takes.
void checkTarget(const fs::path& top, const fs::path& relative)
{
    // Walks relative one part at a time, adding each to top, so every folder on the way is
    // examined as well as the file. Nothing is created or changed; the first obstacle is thrown.
    fs::path path = top;
    const fs::path last = relative.filename();
    for (const fs::path& part : relative) {
        path /= part;
        struct stat status {};
        // Comparing names alone is not enough: in "Help/Help" the first part equals the file's
        // name but is a folder. The whole path must have been reached too.
        const bool isLast = part == last && path == top / relative;
        // The limit is asked of a folder that exists, since the target's own may still have to be
        // made. A result of zero or less gives no limit to compare with, and the test below is
        // skipped.
        const long nameMax = ::pathconf(existingFolder(path.parent_path()).c_str(), _PC_NAME_MAX);
        // The file is first written under a longer temporary name, so its last part needs room for
        // that addition. With a limit of 255 the name may have at most 255 less stagedExtra bytes.
        const std::size_t length =
            part.string().size() + (isLast ? InstallTransaction::stagedExtra : 0);
        if (nameMax > 0 && length > static_cast<std::size_t>(nameMax))
            throw IoError("The name is longer than this file system allows:", path, ENAMETOOLONG);
        // Goes on rather than stopping, because the lengths of the parts below a missing folder
        // must still be checked.
        if (::lstat(path.c_str(), &status) != 0)
            continue;
        // lstat() reports the link itself and not what it points to. This test comes before the
        // folder test, which would otherwise call a link a file.
        if (S_ISLNK(status.st_mode))
            throw ArchiveError("Setup does not write through the link " + path.string() + ".");
        if (!isLast && !S_ISDIR(status.st_mode))
            throw IoError("A file stands where setup needs a folder:", path, ENOTDIR);
        if (isLast && !S_ISREG(status.st_mode))
            throw IoError("Something other than a file stands where setup writes one:", path,
                          EISDIR);
    }
    // PATH_MAX counts the closing null byte, so a length equal to it is already too long.
    if (path.string().size() + InstallTransaction::stagedExtra >= PATH_MAX)
        throw IoError("The path is longer than this system allows:", path, ENAMETOOLONG);
    const fs::path folder = existingFolder(path.parent_path());
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        throw IoError("Setup cannot write in", folder, errno);
}

// A folder setup writes into after the files are in place: it is a folder, or can be made
// in the nearest folder above it, and can be written.
void checkFolderCanBeWritten(const fs::path& folder)
{
    // The nearest existing path at or above folder decides. fs::status() follows links, so a link
    // that leads to a writable folder is accepted here, unlike in checkTarget().
    for (fs::path path = folder;; path = path.parent_path()) {
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (fs::exists(status)) {
            if (!fs::is_directory(status))
                throw IoError("A file stands where setup needs a folder:", path, ENOTDIR);
            if (::access(path.c_str(), W_OK | X_OK) != 0)
                throw IoError("Setup cannot write in", path, errno);
            return;
        }
        if (path.empty() || path == path.parent_path())
            return;
    }
}

// The folders at and above folder that do not exist yet, the deepest first.
std::vector<fs::path> missingFolders(const fs::path& folder)
{
    // With /home/ann present, /home/ann/HLV/Bexa gives that path and then /home/ann/HLV. Deepest
    // first is the order in which finish() can remove them again. A link counts as existing even
    // when its target is gone.
    std::vector<fs::path> missing;
    for (fs::path path = folder; !path.empty() && path != path.parent_path(); path = path.parent_path()) {
        std::error_code error;
        if (fs::exists(fs::symlink_status(path, error)))
            break;
        missing.push_back(path);
    }
    return missing;
}

// Whether a step undone left the folder as it was before: no journal, and no record of a
// first installation or of a temporary file.
bool nothingLeft(const fs::path& folder, bool fresh)
{
    // Decides after a failed copy whether the pending note can go. Anything doubtful, a manifest
    // that cannot be loaded included, counts as something left, so the note stays and the folder
    // is found again.
    std::error_code error;
    if (fs::exists(fs::symlink_status(folder / InstallTransaction::journalName, error)))
        return false;
    if (!InstallManifest::exists(folder))
        return true;
    // A first installation began without a manifest, so one found now was written by the attempt
    // that failed.
    if (fresh)
        return false;
    try {
        const InstallManifest manifest = InstallManifest::load(folder);
        for (const auto& [name, record] : manifest.records()) {
            if (InstallTransaction::isStagedName(name))
                return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// Counts the full size of each file to be written and subtracts nothing for files it replaces.
// f_bavail leaves out blocks reserved for the superuser, and f_frsize is the unit it is counted
// in. In the message the need is rounded up and the free space down: 2500 bytes needed read as 3
// KB.
void checkFreeSpace(const fs::path& folder, std::uint64_t needed)
{
    const fs::path existing = existingFolder(folder);
    struct statvfs space {};
    if (::statvfs(existing.c_str(), &space) != 0)
        throw IoError("Cannot tell the free space of", existing, errno);
    const std::uint64_t free = std::uint64_t(space.f_bavail) * space.f_frsize;
    if (needed > free)
        throw IoError("There is not enough free space (" + std::to_string(needed / 1024 + 1) +
                          " KB needed, " + std::to_string(free / 1024) + " KB free) in",
                      existing, ENOSPC);
}

// A missing target is written whatever its rule says; the rule matters only for a file already
// there. install() takes Seed entries without regard to this answer, because seeding works on
// existing settings too.
bool shouldWrite(const ArchiveEntry& entry, const fs::path& target,
                 const InstallManifest& previous)
{
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0)
        return true;
    switch (entry.rule) {
    case OverwriteRule::Always:
        return true;
    case OverwriteRule::Never:
    case OverwriteRule::Seed:
        return false;
    case OverwriteRule::WhenNewer: {
        // Either sign of a newer file is enough. With 2.0.7 recorded, an entry of 2.0.8 is written
        // even if its date is older. Without a record the date alone decides, and an equal date
        // keeps the file.
        const auto installed = previous.find(entry.name);
        return (installed && SuiteInstaller::isNewerVersion(entry.version, installed->version)) ||
               entry.date > status.st_mtim.tv_sec;
    }
    }
    return true;
}

// Used for the menu files, which are made in memory and have no version.
InstallManifest::Record recordOf(std::string_view content)
{
    return {SetupArchive::checksum(content), content.size(), {}};
}

} // namespace

// The index holds the entries' headers and not their contents. The archive must therefore stay
// readable and unchanged until install() has unpacked what it needs.
SuiteInstaller SuiteInstaller::fromArchive(const fs::path& archive)
{
    return SuiteInstaller(SetupArchive::index(archive), archive);
}

SuiteInstaller::SuiteInstaller(std::vector<ArchiveEntry> entries, fs::path archive)
    : m_archive(std::move(archive))
    , m_entries(std::move(entries))
{
    for (const ArchiveEntry& entry : m_entries)
        m_carried.insert(entry.name);
}

// Returns a new installer and leaves this one as it was, so the wizard can filter again for a
// second try.
SuiteInstaller SuiteInstaller::only(const std::function<bool(const ArchiveEntry&)>& keep) const
{
    std::vector<ArchiveEntry> kept;
    for (const ArchiveEntry& entry : m_entries) {
        if (keep(entry))
            kept.push_back(entry);
    }
    SuiteInstaller part(std::move(kept), m_archive);
    // The part keeps the names of the whole archive. With its own shorter list, leaving out Help
    // would make copy() take installed help files for ones the archive no longer carries, and
    // remove them.
    part.m_carried = m_carried;
    return part;
}

std::string SuiteInstaller::content(const ArchiveEntry& entry) const
{
    return SetupArchive::content(m_archive, entry);
}

// Compares number by number, not as text: 2.0.10 is newer than 2.0.9 because 10 is more than 9. A
// version that ends early continues with zeros, so 2.0 and 2.0.0 are equal and neither is newer. A
// part that does not begin with a digit counts as 0.
bool SuiteInstaller::isNewerVersion(std::string_view a, std::string_view b)
{
    const auto next = [](std::string_view& text) {
        unsigned long number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // Removes the digits and then one more character, whichever it is. That character is also
        // what makes the loop end: where no digit is found, the text still gets shorter.
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        if (!text.empty())
            text.remove_prefix(1);
        return error == std::errc() ? number : 0UL;
    };
    while (!a.empty() || !b.empty()) {
        const unsigned long left = next(a);
        const unsigned long right = next(b);
        if (left != right)
            return left > right;
    }
    return false;
}

// Works in a fixed order: refuse what cannot succeed, recover an interrupted run, choose the
// entries, note the pending installation, copy, finish. A missing folder is fine and is made by
// copy(). Errors reach the caller as exceptions.
void SuiteInstaller::install(const fs::path& folder, const Options& options,
                             const Progress& progress) const
{
    // The settings name the data files in this folder: a name they cannot hold would
    // leave the programs unable to find them.
    if (const std::optional<std::string> why = AnsiPath::refusal(folder))
        throw std::invalid_argument(*why);
    std::error_code error;
    if (fs::exists(folder, error) && !fs::is_directory(folder, error))
        throw IoError("The destination is not a folder:", folder, ENOTDIR);
    // The manifest and the journal are written into the folder like the entries, so the same
    // obstacles are looked for at their places.
    checkTarget(folder, InstallManifest::fileName);
    checkTarget(folder, InstallTransaction::journalName);
    for (const ArchiveEntry& entry : m_entries)
        checkTarget(folder, entry.name);
    // Recovery comes before the manifest is loaded and the targets are compared, so that both are
    // read as recovery leaves them and not in a half-finished state.
    if (fs::is_directory(folder, error))
        InstallTransaction::recover(folder, options.menu);
    const InstallManifest previous = InstallManifest::load(folder);
    std::vector<const ArchiveEntry*> written;
    std::uint64_t needed = 0;
    for (const ArchiveEntry& entry : m_entries) {
        // Seed entries are listed even when the settings exist. Whether there is anything to write
        // for them is known only in copy(), once SettingsSeeds has looked at the folder.
        if (entry.rule == OverwriteRule::Seed || shouldWrite(entry, folder / entry.name, previous)) {
            written.push_back(&entry);
            needed += entry.size();
        }
    }
    checkFreeSpace(folder, needed);
    // What is written once the files are in place is checked now, so that a failure there
    // does not leave a whole suite behind.
    checkFolderCanBeWritten(options.systemIni.parent_path());
    if (options.menu) {
        for (const fs::path& menuFolder : MenuEntries::folders(options.menu->dataHome, options.menu->configHome))
            checkFolderCanBeWritten(menuFolder);
    }
    // These three facts must be gathered before copy(): afterwards the manifest, the folders and
    // the settings exist, and nothing tells what was there before. finish() needs them to undo a
    // first installation.
    const bool fresh = !InstallManifest::exists(folder);
    std::vector<fs::path> madeFolders = missingFolders(folder);
    std::vector<fs::path> seedsMade;
    for (const ArchiveEntry* entry : written) {
        std::error_code missing;
        // Settings that already exist stay out of the list, since undoing must not delete a file
        // the user had before.
        if (entry->rule == OverwriteRule::Seed && !fs::exists(fs::symlink_status(folder / entry->name, missing)))
            seedsMade.push_back(folder / entry->name);
    }
    // Noted before the first write, so an installation stopped half-way is found again.
    if (options.menu)
        PendingInstall::record(*options.menu, folder);
    // By the time the handler runs, the transaction inside copy() has been destroyed, so
    // nothingLeft() judges the folder as the undone copy left it. The same exception then goes on
    // to the caller, a cancel included.
    try {
        copy(folder, options, previous, written, progress);
    } catch (...) {
        if (options.menu && nothingLeft(folder, fresh))
            PendingInstall::clear(*options.menu, folder);
        throw;
    }
    finish(folder, options, Undo{fresh, std::move(seedsMade), std::move(madeFolders)});
}

// Stages each chosen entry and the removal of outdated files, then commits them all at once. An
// exception before the commit, from a damaged entry, a full disk or a cancel, leaves through the
// transaction, which is then destroyed uncommitted.
void SuiteInstaller::copy(const fs::path& folder, const Options& options, const InstallManifest& previous,
                          const std::vector<const ArchiveEntry*>& written, const Progress& progress) const
{
    // Turns a false answer from the callback into InstallCancelled, which stops the work at any
    // depth. Without a callback nothing can cancel. The number starts at 1 for the first entry.
    const auto goOn = [&progress](const std::string& name, std::size_t number, std::size_t count) {
        if (progress && !progress(name, number, count))
            throw InstallCancelled();
    };
    InstallTransaction files(folder, previous, options.menu);
    files.makeFolders(folder);
    std::size_t number = 0;
    for (const ArchiveEntry* entry : written) {
        ++number;
        goOn(entry->name, number, written.size());
        const fs::path target = folder / entry->name;
        if (entry->rule == OverwriteRule::Seed) {
            // Seeding gives the complete new text of the settings, or nothing when there is
            // nothing to write; the entry is then passed over.
            const std::optional<std::string> seeded =
                SettingsSeeds::seededSettings(folder, content(*entry));
            // The settings are the user's: the uninstaller leaves them.
            if (seeded)
                files.stage(target, entry->mode, std::nullopt, std::nullopt,
                            [&seeded](const InstallTransaction::Writer& write) { write(*seeded); });
            continue;
        }
        // The record must describe the content as installed, because a later run compares the file
        // with it to see whether the user changed it. A packed entry brings its CRC-32 from the
        // archive; one made in memory is summed here.
        const InstallManifest::Record record{
            entry->packed ? entry->packed->crc : SetupArchive::checksum(entry->content),
            entry->size(), entry->version};
        files.stage(target, entry->mode, entry->date, record,
                    [&](const InstallTransaction::Writer& write) {
                        // The content passes through in pieces and is not held in memory whole.
                        // Asking goOn() before each piece lets the user cancel in the middle of a
                        // large file. unpack() throws if size or CRC-32 do not match, which stops
                        // the installation before the commit.
                        SetupArchive::unpack(m_archive, *entry, [&](std::string_view piece) {
                            goOn(entry->name, number, written.size());
                            write(piece);
                        });
                    });
    }
    // What an earlier version installed and this one no longer carries goes, unless the
    // user changed it.
    for (const auto& [name, record] : previous.records()) {
        // Only names relative to folder are candidates. A help page that is recorded, absent from
        // the archive and still equal to its record is removed; the same page edited by the user
        // stays.
        const auto file = InstallManifest::fileOf(folder, name, options.menu);
        if (!fs::path(name).is_absolute() && !m_carried.contains(name) && file &&
            InstallManifest::isUnchanged(*file, record))
            files.removeAtCommit(name, record);
    }
    // The last chance to cancel. From the commit on, the callback is not asked again.
    goOn({}, written.size(), written.size());
    files.commit();
}

// Runs after the copied files are committed, so a failure here cannot be undone by that
// transaction. A first installation is taken away again through the uninstaller and the cause is
// passed on. An update stays in place and is reported as InstallUnfinished.
void SuiteInstaller::finish(const fs::path& folder, const Options& options, const Undo& undo) const
{
    // Completes the sentence "setup could not ..." in InstallUnfinished, so it must be changed
    // before each step begins.
    std::string step = "make the menu entries";
    try {
        if (options.menu) {
            const std::vector<MenuEntries::File> entries =
                MenuEntries(folder).files(options.menu->dataHome, options.menu->configHome);
            // All menu files are checked before any is staged.
            for (const MenuEntries::File& file : entries)
                checkTarget(file.path.parent_path(), file.path.filename());
            // Loads the manifest again, because copy() has committed new records since install()
            // read it.
            InstallTransaction menu(folder, InstallManifest::load(folder), options.menu);
            for (const MenuEntries::File& file : entries) {
                menu.stage(file.path, 0644, std::nullopt, recordOf(file.content),
                           [&file](const InstallTransaction::Writer& write) { write(file.content); });
            }
            menu.commit();
        }
        step = "store the data-file password in " + options.systemIni.string();
        SettingsSeeds::seedDataFilePassword(folder, options.systemIni);
    } catch (const std::exception& error) {
        // The update has already replaced the earlier files, and uninstalling would take away a
        // suite the user had before. The pending note is left, so the next run of setup offers
        // this folder again.
        if (!undo.fresh)
            throw InstallUnfinished(folder, step, error.what());
        try {
            // The seeded settings first, so the uninstaller finds the folder empty.
            for (const fs::path& seeds : undo.seedsMade)
                InstallTransaction::removeFile(seeds, folder);
            SuiteUninstaller::uninstall(folder, options.menu);
            // rmdir() removes empty folders only, so one that has gained other content stays. Its
            // failure is ignored for that reason.
            for (const fs::path& made : undo.madeFolders)
                ::rmdir(made.c_str());
        } catch (const std::exception&) {
            // Reports the error that stopped the step, not the one that stopped the undoing, since
            // the first is what the user has to mend.
            throw InstallUnfinished(folder, step, error.what());
        }
        if (options.menu)
            PendingInstall::clear(*options.menu, folder);
        // Passes on the first error with its own type. The caller can treat it like any failed
        // installation, because nothing is installed now.
        throw;
    }
    // Reached only with the menu entries and the password in place; until here a stop at any point
    // leaves the folder noted as pending.
    if (options.menu)
        PendingInstall::clear(*options.menu, folder);
}

// The message is shown to the user as it stands, so it names the folder, the failed step, its
// cause and both ways on: running setup again or uninstalling.
InstallUnfinished::InstallUnfinished(const fs::path& folder, const std::string& step,
                                     const std::string& cause)
    : std::runtime_error("BexaWiz 98 Pro is installed in " + folder.string() +
                         ", but setup could not " + step + ": " + cause +
                         "\nMend this and run setup again with the same folder to finish the "
                         "installation, or remove it with: " +
                         (folder / "bw2setup").string() + " --uninstall")
{
}

} // namespace bexa

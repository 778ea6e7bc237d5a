/*
 * Installs files so that an interruption leaves either work to take back or work to finish. stage
 * records and writes each new file under a temporary name beside its target, and removeAtCommit
 * collects the files to go. commit writes all of this to a journal and carries it out. Until the
 * journal is written, undo, which the destructor also calls, can take the staged files back; from
 * then on the work only goes forward. recover, given the folder of an earlier run, finishes a
 * journal it finds or else removes the recorded temporary files.
 */
#include "setup/InstallTransaction.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/FileDescriptor.h"
#include "platform/core/IoError.h"
#include "platform/core/PositionalIo.h"
#include "platform/core/SyncFolder.h"
#include "platform/core/WholeFile.h"
#include "platform/core/WriteCallSeam.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <set>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

namespace bexa {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kStagedSuffix = ".bw2new";
// Between the journal's renames, its removals and the install record that follows.
constexpr std::string_view kSectionEnd = "--\n";

struct Journal {
    // Temporary name first, then target name, both in the form InstallManifest::nameOf gives.
    std::vector<std::pair<std::string, std::string>> renames;
    // Each with the record its file still has to match to be removed.
    InstallManifest removals;
    // Saved as the folder's manifest once the renames and removals are done.
    InstallManifest after;
};

// The next section of a journal's text, without its end line.
std::string_view nextSection(std::string_view& rest)
{
    // at only stops at the start of a line, so "--" within a line does not end a section. For
    // "a\tb\n--\n" it moves from 0 to 4, and the section is the first four characters. The last
    // section has no end line and takes all the rest.
    std::size_t at = 0;
    while (at < rest.size() && !rest.substr(at).starts_with(kSectionEnd)) {
        const std::size_t end = rest.find('\n', at);
        at = end == std::string_view::npos ? rest.size() : end + 1;
    }
    const std::string_view section = rest.substr(0, at);
    rest.remove_prefix(std::min(rest.size(), at + kSectionEnd.size()));
    return section;
}

Journal parseJournal(std::string_view text)
{
    Journal journal;
    std::string_view renames = nextSection(text);
    while (!renames.empty()) {
        const std::size_t end = renames.find('\n');
        const std::string_view line = renames.substr(0, end);
        renames.remove_prefix(end == std::string_view::npos ? renames.size() : end + 1);
        const std::size_t tab = line.find('\t');
        if (tab != std::string_view::npos)
            journal.renames.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    journal.removals = InstallManifest::parse(nextSection(text));
    journal.after = InstallManifest::parse(nextSection(text));
    return journal;
}

void removeIfThere(const fs::path& file)
{
    WriteCallSeam::reached();
    // A file that is already gone counts as removed, which lets a journal be carried out a second
    // time.
    if (::unlink(file.c_str()) != 0 && errno != ENOENT)
        throw IoError("Cannot remove", file, errno);
}

// The renames, the removals and the record of a journal, each step repeatable, so a journal
// carried out in part is finished by carrying it out again.
void carryOut(const fs::path& folder, const Journal& journal,
              const std::optional<SuiteInstaller::MenuFolders>& menu)
{
    // Collects the folders with renames, so each is synced once after the loop.
    std::set<fs::path> folders;
    for (const auto& [temporaryName, targetName] : journal.renames) {
        const auto temporary = InstallManifest::fileOf(folder, temporaryName, menu);
        const auto target = InstallManifest::fileOf(folder, targetName, menu);
        // Both names have to be ones setup may change, and they have to belong together. Any other
        // pair in a damaged journal is passed over.
        if (!temporary || !target || InstallTransaction::stagedName(*target) != *temporary)
            continue;
        struct stat status {};
        // When an earlier attempt already made this rename, the temporary file is gone and the
        // target is in place.
        if (::lstat(temporary->c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        WriteCallSeam::reached();
        if (::rename(temporary->c_str(), target->c_str()) != 0)
            throw IoError("Cannot replace", *target, errno);
        folders.insert(target->parent_path());
    }
    for (const auto& [name, record] : journal.removals.records()) {
        // One already gone may have left its folder behind.
        const auto file = InstallManifest::fileOf(folder, name, menu);
        std::error_code error;
        // A file changed since it was installed is kept. One that is missing still goes through
        // removeFile, for the sake of its empty folders.
        if (file && (!fs::exists(fs::symlink_status(*file, error)) ||
                     InstallManifest::isUnchanged(*file, record)))
            InstallTransaction::removeFile(*file, folder);
    }
    // The renames have to reach the disk before the journal that could repeat them is removed.
    for (const fs::path& changed : folders)
        syncFolder(changed);
    // The manifest is saved before the journal goes: a crash between the two leaves the journal,
    // and the next recover repeats the steps.
    journal.after.save(folder);
    removeIfThere(folder / InstallTransaction::journalName);
    syncFolder(folder);
}

} // namespace

// m_before copies the manifest before it is moved into m_manifest, and m_hadRecord reads m_folder.
// Members are initialised in the order the class declares them, so that order has to fit.
// m_hadRecord tells undo whether to restore the manifest file or to delete it.
InstallTransaction::InstallTransaction(fs::path folder, InstallManifest manifest,
                                       std::optional<SuiteInstaller::MenuFolders> menu)
    : m_folder(std::move(folder))
    , m_before(manifest)
    , m_hadRecord(InstallManifest::exists(m_folder))
    , m_manifest(std::move(manifest))
    , m_menu(std::move(menu))
{
}

InstallTransaction::~InstallTransaction()
{
    undo();
}

fs::path InstallTransaction::stagedName(const fs::path& target)
{
    // bin/x becomes bin/.x.bw2new. Staying in the same folder keeps the later rename within one
    // file system, where it replaces the target in one step.
    return target.parent_path() / ("." + target.filename().string() + std::string(kStagedSuffix));
}

bool InstallTransaction::isStagedName(const fs::path& path)
{
    const std::string name = path.filename().string();
    // At least one character has to stand between the dot and the suffix, so ".bw2new" alone is
    // not a staged name.
    return name.size() > kStagedSuffix.size() + 1 && name.front() == '.' &&
           name.ends_with(kStagedSuffix);
}

fs::path InstallTransaction::targetOf(const fs::path& staged)
{
    const std::string name = staged.filename().string();
    // Call only when isStagedName holds, as the length relies on it: ".x.bw2new" has 9 characters,
    // and 9 - 1 - 7 leaves the one of "x".
    return staged.parent_path() / name.substr(1, name.size() - 1 - kStagedSuffix.size());
}

void InstallTransaction::recover(const fs::path& folder,
                                 const std::optional<SuiteInstaller::MenuFolders>& menu)
{
    const fs::path journal = folder / journalName;
    InstallManifest::refuseLink(journal);
    AtomicFile::removeLeftovers(journal);
    AtomicFile::removeLeftovers(folder / InstallManifest::fileName);
    // A journal means that commit had gone past the point of undoing, so its steps are finished
    // rather than taken back.
    if (const std::optional<WholeFile> left = WholeFile::readIfExists(journal)) {
        carryOut(folder, parseJournal(left->bytes), menu);
        return;
    }
    if (!InstallManifest::exists(folder))
        return;
    InstallManifest manifest = InstallManifest::load(folder);
    std::vector<std::string> temporaries;
    // The names are copied out first, because removing a record while walking the map would
    // invalidate the iterator.
    for (const auto& [name, record] : manifest.records()) {
        if (isStagedName(name))
            temporaries.push_back(name);
    }
    if (temporaries.empty())
        return;
    for (const std::string& name : temporaries) {
        // For a menu file the top is its own folder, so removeFile leaves the folders there alone;
        // inside the destination, emptied folders go too.
        if (const auto file = InstallManifest::fileOf(folder, name, menu))
            removeFile(*file, fs::path(name).is_absolute() ? file->parent_path() : folder);
        manifest.remove(name);
    }
    manifest.save(folder);
}

void InstallTransaction::removeFile(const fs::path& file, const fs::path& top)
{
    removeIfThere(file);
    std::error_code error;
    // Climbs while folders are empty: with top /opt/b and file /opt/b/x/y/f, it removes y, then x,
    // and stops at /opt/b. An error while looking also ends the climb.
    for (fs::path folder = file.parent_path();
         folder != top && folder.has_relative_path() && fs::is_empty(folder, error) && !error;
         folder = folder.parent_path()) {
        WriteCallSeam::reached();
        fs::remove(folder, error);
    }
}

void InstallTransaction::makeFolders(const fs::path& folder)
{
    std::vector<fs::path> missing;
    for (fs::path path = folder; !path.empty() && path != path.parent_path();
         path = path.parent_path()) {
        std::error_code error;
        if (fs::exists(fs::symlink_status(path, error)))
            break;
        missing.push_back(path);
    }
    // missing holds the deepest folder first, so it is walked backwards to make parents before
    // children. m_folders keeps that order for undo.
    for (auto made = missing.rbegin(); made != missing.rend(); ++made) {
        if (::mkdir(made->c_str(), 0777) != 0 && errno != EEXIST)
            throw IoError("Cannot create folder", *made, errno);
        m_folders.push_back(*made);
    }
}

void InstallTransaction::stage(const fs::path& target, std::uint32_t mode,
                               std::optional<std::int64_t> date,
                               const std::optional<InstallManifest::Record>& record,
                               const std::function<void(const Writer&)>& fill)
{
    const fs::path temporary = stagedName(target);
    // Recorded before it or its folder exists, so whatever a crash leaves of it is known.
    InstallManifest::append(m_folder, InstallManifest::nameOf(m_folder, temporary),
                            record.value_or(InstallManifest::Record{}));
    makeFolders(target.parent_path());
    // Listed before the file is created, so undo also removes one whose writing failed half-way.
    m_staged.push_back({temporary, target});
    // A temporary file an interrupted install left goes; a link there is removed, never
    // followed.
    removeIfThere(temporary);
    // O_EXCL insists on a new file, and 0600 keeps its content private to the owner until the real
    // mode is set below.
    const FileDescriptor fd(::open(temporary.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.isOpen())
        throw IoError("Cannot write", temporary, errno);
    off_t offset = 0;
    // fill may call the writer many times; the pieces are placed one after another in the order
    // they come.
    fill([&](std::string_view piece) {
        std::size_t done = 0;
        const int error = PositionalIo::writeAt(
            fd.get(), offset, std::as_bytes(std::span(piece.data(), piece.size())), done);
        if (error != 0)
            throw IoError("Cannot write", target, error);
        offset += static_cast<off_t>(done);
    });
    // Set on the open file because the umask does not reduce fchmod, as it would the mode given to
    // open.
    if (::fchmod(fd.get(), mode & 07777) != 0)
        throw IoError("Cannot set the mode of", target, errno);
    if (date) {
        // Access and modification time both get the date. This has to follow the writing, which
        // would set the modification time anew.
        const timespec times[2] = {{*date, 0}, {*date, 0}};
        if (::futimens(fd.get(), times) != 0)
            throw IoError("Cannot set the date of", target, errno);
    }
    // The content has to be on disk before commit renames the file over its target.
    if (::fsync(fd.get()) != 0)
        throw IoError("Cannot write", target, errno);
    if (record)
        m_manifest.add(InstallManifest::nameOf(m_folder, target), *record);
}

void InstallTransaction::removeAtCommit(const std::string& name, const InstallManifest::Record& record)
{
    // Nothing is deleted yet. The record is kept because carryOut compares the file with it, while
    // the manifest to be saved no longer lists the name.
    m_removals.add(name, record);
    m_manifest.remove(name);
}

void InstallTransaction::commit()
{
    std::string text;
    for (const Staged& staged : m_staged) {
        text += InstallManifest::nameOf(m_folder, staged.temporary) + "\t" +
                InstallManifest::nameOf(m_folder, staged.target) + "\n";
    }
    text += kSectionEnd;
    text += m_removals.text();
    text += kSectionEnd;
    text += m_manifest.text();
    const fs::path journal = m_folder / journalName;
    InstallManifest::refuseLink(journal);
    // The turning point: if this throws, m_journaled stays false and undo still takes the staged
    // files back.
    AtomicFile::write(journal, text);
    m_journaled = true;
    m_staged.clear();
    m_folders.clear();
    // Parses the text just written, so a commit and a later recover follow the same path.
    carryOut(m_folder, parseJournal(text), m_menu);
}

void InstallTransaction::undo() noexcept
{
    if (m_journaled || (m_staged.empty() && m_folders.empty()))
        return;
    try {
        // The temporary files go before the manifest is restored, so a crash in between leaves
        // them still recorded for recover.
        for (const Staged& staged : m_staged)
            removeIfThere(staged.temporary);
        m_staged.clear();
        if (m_hadRecord)
            m_before.save(m_folder);
        else
            removeIfThere(m_folder / InstallManifest::fileName);
        // Newest first, so children go before their parents. rmdir fails on a folder that holds
        // anything, which leaves other files there untouched.
        for (auto folder = m_folders.rbegin(); folder != m_folders.rend(); ++folder)
            ::rmdir(folder->c_str());
        m_folders.clear();
    } catch (const std::exception&) {
        // What is left is recorded; the next run removes it.
    }
}

} // namespace bexa

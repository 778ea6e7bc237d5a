#pragma once

#include "setup/ArchiveEntry.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace bexa {

class InstallManifest;

// The files are in place but a later step failed and they could not be taken back: the
// text says where the suite is, which step failed and how to finish.
class InstallUnfinished : public std::runtime_error {
public:
    InstallUnfinished(const std::filesystem::path& folder, const std::string& step,
                      const std::string& cause);
};

// Installs the suite from a setup archive into a folder: the files by their overwrite
// rules, each unpacked piece by piece into a temporary file with its mode and date and
// renamed into place with the others, the settings seeds, the data-file password's
// verifier and, when asked, the menu entries; files an earlier version installed that
// this one no longer carries go when unchanged. The manifest the uninstaller reads records
// each file before it is written. The archive's headers and every target (links, files in
// the way, write access, name lengths, free space) are checked before anything is
// written, and so are the settings folder and the menu folders written after them; a
// failure or a cancel undoes what was written (a failure after the files of an earlier
// installation were replaced leaves them and says so), and what a crash left is finished or
// undone by the next installation or the uninstaller, which the folder noted in the user's
// settings folder leads to.
class SuiteInstaller {
public:
    // Where menu entries go; a staged program folder gets none.
    struct MenuFolders {
        std::filesystem::path dataHome;
        std::filesystem::path configHome;
    };
    struct Options {
        std::filesystem::path systemIni;
        std::optional<MenuFolders> menu;
    };
    // Called before each file and as its content is written, with its name, its number
    // from 1 and the count; false cancels the installation.
    using Progress = std::function<bool(const std::string& name, std::size_t number,
                                        std::size_t count)>;

    // Throws ArchiveError for a damaged archive, IoError when it cannot be read.
    static SuiteInstaller fromArchive(const std::filesystem::path& archive);
    // Entries read from archive, or made in memory when archive is empty.
    explicit SuiteInstaller(std::vector<ArchiveEntry> entries,
                            std::filesystem::path archive = {});

    const std::vector<ArchiveEntry>& entries() const noexcept { return m_entries; }
    // The same installation with only the entries keep accepts.
    SuiteInstaller only(const std::function<bool(const ArchiveEntry&)>& keep) const;
    // The whole content of a small entry.
    std::string content(const ArchiveEntry& entry) const;
    // Throws IoError, ArchiveError (a damaged entry, a link in the way) or InstallCancelled.
    void install(const std::filesystem::path& folder, const Options& options,
                 const Progress& progress = {}) const;

    // Whether the version a is newer than b, compared number by number ("2.0.10" > "2.0.9").
    static bool isNewerVersion(std::string_view a, std::string_view b);

private:
    // What undoes a first installation whose last steps fail.
    struct Undo {
        bool fresh = false;
        std::vector<std::filesystem::path> seedsMade;
        std::vector<std::filesystem::path> madeFolders;
    };
    // The files, all or nothing.
    void copy(const std::filesystem::path& folder, const Options& options, const InstallManifest& previous,
              const std::vector<const ArchiveEntry*>& written, const Progress& progress) const;
    // The menu entries and the data-file password, after the files are in place.
    void finish(const std::filesystem::path& folder, const Options& options, const Undo& undo) const;

    std::filesystem::path m_archive;
    std::vector<ArchiveEntry> m_entries;
    // Every name of the archive, also where only some entries are installed.
    std::set<std::string> m_carried;
};

} // namespace bexa

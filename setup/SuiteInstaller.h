#pragma once

#include "setup/ArchiveEntry.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bexa {

// Installs the suite from a setup archive into a folder: the files by their overwrite
// rules, each through a temporary file and a rename with its mode and date, the settings
// seeds, the data-file password's verifier and, when asked, the menu entries; then the
// manifest the uninstaller reads. The archive is read and checked whole, and every target
// checked, before anything is written.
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
    // Called before each file with its name, its number from 1 and the count.
    using Progress = std::function<void(const std::string& name, std::size_t number,
                                        std::size_t count)>;

    // Throws ArchiveError for a damaged archive, IoError when it cannot be read.
    static SuiteInstaller fromArchive(const std::filesystem::path& archive);
    explicit SuiteInstaller(std::vector<ArchiveEntry> entries);

    const std::vector<ArchiveEntry>& entries() const noexcept { return m_entries; }
    // Throws IoError (or ArchiveError for a link in the way) on failure.
    void install(const std::filesystem::path& folder, const Options& options,
                 const Progress& progress = {}) const;

    // Whether the version a is newer than b, compared number by number ("2.0.10" > "2.0.9").
    static bool isNewerVersion(std::string_view a, std::string_view b);

private:
    std::vector<ArchiveEntry> m_entries;
};

} // namespace bexa

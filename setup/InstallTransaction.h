#pragma once

#include "setup/InstallManifest.h"
#include "setup/SuiteInstaller.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// The files one step of an installation writes, all or nothing even across a crash. Each
// file is recorded in the install record under a temporary name before it is written
// under that name beside its target. commit() puts a journal on disk (the renames, the
// files the installation no longer carries and the install record that follows), carries
// it out and removes it. A failure or a cancel before the journal undoes the step: the
// temporary files, the folders made for them and the record's new lines go. After a crash,
// recover(), which every later installation and the uninstaller run first, finishes a
// journal left on disk, or else removes the recorded temporary files.
class InstallTransaction {
public:
    // Appends a piece of a file's content.
    using Writer = std::function<void(std::string_view piece)>;

    // folder: the destination, which holds the install record and the journal; manifest:
    // the record as it stands before this step; menu: where the suite's menu files lie.
    InstallTransaction(std::filesystem::path folder, InstallManifest manifest,
                       std::optional<SuiteInstaller::MenuFolders> menu);
    InstallTransaction(const InstallTransaction&) = delete;
    InstallTransaction& operator=(const InstallTransaction&) = delete;
    ~InstallTransaction();

    static constexpr std::string_view journalName = "install.journal";
    // The temporary name a target is written under, and back.
    static std::filesystem::path stagedName(const std::filesystem::path& target);
    static bool isStagedName(const std::filesystem::path& path);
    static std::filesystem::path targetOf(const std::filesystem::path& staged);
    // Characters the temporary name adds to a target's name.
    static constexpr std::size_t stagedExtra = 8;

    // Finishes the journal an interrupted installation left in folder, or removes the
    // temporary files its record names. Throws IoError.
    static void recover(const std::filesystem::path& folder,
                        const std::optional<SuiteInstaller::MenuFolders>& menu);
    // Removes a file of an installation into top and the folders below top it leaves empty.
    // Throws IoError.
    static void removeFile(const std::filesystem::path& file, const std::filesystem::path& top);

    // Makes a folder and the missing folders above it, each remembered for undo().
    void makeFolders(const std::filesystem::path& folder);
    // Writes target's temporary file through fill, then its mode and date. record: what the
    // target holds once in place; nothing for a file the uninstaller leaves (the settings).
    // Throws IoError.
    void stage(const std::filesystem::path& target, std::uint32_t mode,
               std::optional<std::int64_t> date,
               const std::optional<InstallManifest::Record>& record,
               const std::function<void(const Writer&)>& fill);
    // A file the installation no longer carries, removed at commit when it is unchanged.
    void removeAtCommit(const std::string& name, const InstallManifest::Record& record);
    // Carries the step out through its journal. Once the journal is on disk a failure
    // leaves it for recover(). Throws IoError.
    void commit();
    void undo() noexcept;

    // The install record as it is once the step is committed.
    const InstallManifest& manifest() const noexcept { return m_manifest; }

private:
    struct Staged {
        std::filesystem::path temporary;
        std::filesystem::path target;
    };

    std::filesystem::path m_folder;
    InstallManifest m_before;
    bool m_hadRecord;
    InstallManifest m_manifest;
    InstallManifest m_removals;
    std::optional<SuiteInstaller::MenuFolders> m_menu;
    std::vector<std::filesystem::path> m_folders;
    std::vector<Staged> m_staged;
    bool m_journaled = false;
};

} // namespace bexa

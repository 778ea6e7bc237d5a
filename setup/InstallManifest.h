#pragma once

#include "setup/SuiteInstaller.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace bexa {

// What an installation wrote, kept in the destination folder so a reinstall knows the
// versions it installed and the uninstaller removes only files still as installed. Names
// inside the destination are relative; menu entries are absolute. One line a file:
//   crc32 (8 hex digits) TAB size TAB version TAB name
class InstallManifest {
public:
    static constexpr std::string_view fileName = "install.log";

    struct Record {
        std::uint32_t crc = 0;
        std::uint64_t size = 0;
        std::string version;
    };

    // The manifest of a folder; empty when the folder has none. Lines that do not parse
    // are skipped: a file they named is then treated as the user's and kept. Throws
    // IoError when the manifest is a link: it is neither read nor written through one.
    static InstallManifest load(const std::filesystem::path& folder);
    // The manifest a text in the file's format holds.
    static InstallManifest parse(std::string_view text);
    std::string text() const;
    void save(const std::filesystem::path& folder) const;
    // Adds one record to the folder's manifest file as a file is written, so an
    // installation that stops part-way can still be removed. Throws IoError.
    static void append(const std::filesystem::path& folder, const std::string& name,
                       const Record& record);
    // Throws IoError when file is a link: setup's own files are never read or written
    // through one.
    static void refuseLink(const std::filesystem::path& file);
    // Whether the folder has a manifest.
    static bool exists(const std::filesystem::path& folder);

    std::optional<Record> find(const std::string& name) const;
    void add(const std::string& name, Record record);
    void remove(const std::string& name);
    const std::map<std::string, Record>& records() const noexcept { return m_records; }

    // Whether a file holds exactly what was installed under that record.
    static bool isUnchanged(const std::filesystem::path& file, const Record& record);

    // The name a file of an installation into folder is recorded under.
    static std::string nameOf(const std::filesystem::path& folder, const std::filesystem::path& file);
    // The file a recorded name stands for, when setup may change it: inside folder by a name
    // that stays in it and through real folders only, or one of the suite's menu files (or
    // its temporary file); nothing for any other name, which a damaged or planted record may
    // hold.
    static std::optional<std::filesystem::path> fileOf(
        const std::filesystem::path& folder, const std::string& name,
        const std::optional<SuiteInstaller::MenuFolders>& menu);

private:
    std::map<std::string, Record> m_records;
};

} // namespace bexa

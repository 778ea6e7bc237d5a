#pragma once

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
    // are skipped: a file they named is then treated as the user's and kept.
    static InstallManifest load(const std::filesystem::path& folder);
    void save(const std::filesystem::path& folder) const;

    std::optional<Record> find(const std::string& name) const;
    void add(const std::string& name, std::string_view content, std::string version);
    const std::map<std::string, Record>& records() const noexcept { return m_records; }

    // Whether a file holds exactly what was installed under that record.
    static bool isUnchanged(const std::filesystem::path& file, const Record& record);

private:
    std::map<std::string, Record> m_records;
};

} // namespace bexa

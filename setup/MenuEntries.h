#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bexa {

// The suite's menu for freedesktop desktops: a nested menu "HLV Software" > "BexaWiz 98"
// with its Help, Docs, Web and Tools sub-menus. Programs become application entries that
// start in the program folder; help pages and documents become application entries that
// open the installed local file. Only entries whose target is installed are made.
class MenuEntries {
public:
    struct File {
        std::filesystem::path path;
        std::string content;
    };

    // installed: the destination folder after its files are written.
    explicit MenuEntries(std::filesystem::path installed);

    // The .desktop and .directory files below dataHome and the menu file below
    // configHome, each with its content.
    std::vector<File> files(const std::filesystem::path& dataHome,
                            const std::filesystem::path& configHome) const;

    // The folders below dataHome and configHome that the menu files go into.
    static std::vector<std::filesystem::path> folders(const std::filesystem::path& dataHome,
                                                      const std::filesystem::path& configHome);
    // Whether file is one of the suite's menu files in the menu folders below dataHome and
    // configHome, whatever the installed folder.
    static bool isMenuFile(const std::filesystem::path& file,
                           const std::filesystem::path& dataHome,
                           const std::filesystem::path& configHome);

private:
    std::filesystem::path m_installed;
};

} // namespace bexa

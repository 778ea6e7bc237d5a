#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// The wizard's lists of recently used customer and product files, most recent first.
class RecentFileList {
public:
    static constexpr std::size_t capacity = 4;

    RecentFileList(std::filesystem::path file, std::string extension);
    // mrucust.txt with ".bwc" files, mruprod.txt with ".bwp" files.
    static RecentFileList customerFiles();
    static RecentFileList productFiles();

    const std::filesystem::path& file() const noexcept { return m_file; }
    const std::string& extension() const noexcept { return m_extension; }

    // At start: a missing list is created holding one empty line. An existing one is
    // never touched, even when another program creates it at the same moment.
    void createIfMissing() const;
    std::vector<std::string> entries() const;
    // Applies withFile() to the saved list, saves the result and returns it.
    std::vector<std::string> remember(std::string_view fileName) const;

    // fileName goes to the top unless the list holds it (ignoring case); entries after
    // the fourth are dropped, then every entry that does not contain the extension
    // (exactly, in lower case), the empty line among them.
    static std::vector<std::string> withFile(std::vector<std::string> list,
                                             std::string_view fileName,
                                             std::string_view extension);

private:
    std::filesystem::path m_file;
    std::string m_extension;
};

} // namespace bexa

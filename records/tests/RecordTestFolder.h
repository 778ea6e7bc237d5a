/*
 * Gives a test an empty folder of its own and registers it as the program folder, so the object
 * must exist before code that looks files up there. Tests plant files with write, compare them
 * with bytes, and lose the whole folder when the object is destroyed.
 */
#pragma once

#include "platform/core/ProgramFolder.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>

namespace bexa {

// A fresh folder that stands in for the program folder during one test.
class RecordTestFolder {
public:
    RecordTestFolder()
    {
        // mkdtemp replaces the X characters in place, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "bexa-records-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
        ProgramFolder::setForTesting(m_path);
    }
    ~RecordTestFolder() { std::filesystem::remove_all(m_path); }
    // A copy would delete the same folder a second time, possibly while the other still uses it.
    RecordTestFolder(const RecordTestFolder&) = delete;
    RecordTestFolder& operator=(const RecordTestFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path file(std::string_view name) const { return m_path / name; }

    std::string bytes(std::string_view name) const
    {
        // Binary mode keeps line ends as they are, so tests can tell CRLF from LF.
        std::ifstream in(file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void write(std::string_view name, std::string_view bytes) const
    {
        std::ofstream out(file(name), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path m_path;
};

} // namespace bexa

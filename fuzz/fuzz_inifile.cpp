// Reads any bytes as an INI file: every section, key and value. Every fourth input also
// writes one key, which must read back while every other value stays as it was.
#include "platform/core/IniFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Keys = std::vector<std::pair<std::string, std::string>>;
using Values = std::vector<std::pair<std::string, Keys>>;

// A folder of its own for the run, removed at exit.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string folder = (fs::temp_directory_path() / "bexa-fuzz-ini-XXXXXX").string();
        if (!::mkdtemp(folder.data()))
            std::abort();
        m_folder = folder;
        m_file = m_folder / "fuzz.ini";
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }
    const fs::path& file() const { return m_file; }

private:
    fs::path m_folder;
    fs::path m_file;
};

// In place, as an editor would: the same inode, often the same size and time.
void writeInPlace(const fs::path& file, const std::uint8_t* data, std::size_t size)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        std::abort();
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0)
            std::abort();
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    ::close(fd);
}

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void require(bool condition)
{
    if (!condition)
        std::abort();
}

Values readAll(const bexa::IniFile& ini)
{
    Values values;
    for (const std::string& section : ini.readSections()) {
        require(ini.sectionExists(section));
        auto& keys = values.emplace_back(section, Keys()).second;
        for (const std::string& key : ini.readSection(section)) {
            require(ini.valueExists(section, key));
            const std::string value = ini.readString(section, key, "");
            require(value.size() <= 1023);
            ini.readInteger(section, key, 0);
            ini.readFloat(section, key, 0.0);
            ini.readBool(section, key, false);
            keys.emplace_back(key, value);
        }
        require(ini.readSectionValues(section).size() == keys.size());
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const ScratchFolder scratch;
    const fs::path& file = scratch.file();
    writeInPlace(file, data, size);
    bexa::IniFile ini(file);
    Values expected = readAll(ini);
    if (size == 0 || data[0] % 4 != 0)
        return 0;

    const std::string key = "FuzzKey";
    const std::string value = "fuzz value";
    if (expected.empty())
        expected.emplace_back("Fuzz", Keys());
    auto& [section, keys] = expected.front();
    try {
        ini.writeString(section, key, value);
    } catch (const bexa::IniError&) {
        // A section read from a file may be empty or hold a stray CR; no write accepts those.
        return 0;
    }
    const auto existing = std::find_if(keys.begin(), keys.end(), [&](const auto& entry) {
        return std::equal(entry.first.begin(), entry.first.end(), key.begin(), key.end(),
                          [](char a, char b) { return asciiLower(a) == asciiLower(b); });
    });
    if (existing == keys.end())
        keys.emplace_back(key, value);
    else
        existing->second = value;
    require(readAll(ini) == expected);
    return 0;
}

/*
 * Gives a test a program folder of its own: construction creates a unique temporary folder and
 * registers it, destruction deletes it with its contents. Tests put files in with write() and
 * compare them with bytes(), both in binary mode so that line ends pass through unchanged.
 */
#pragma once

#include "platform/core/ProgramFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace bexa {

// A scratch program folder for one test, removed afterwards.
class SettingsTestFolder {
public:
    SettingsTestFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "bexa-settings-XXXXXX").string();
        // mkdtemp replaces the X characters in the buffer itself, so the pattern must be writable
        // and holds the real path afterwards.
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a scratch folder");
        m_path = pattern;
        ProgramFolder::setForTesting(m_path);
    }
    ~SettingsTestFolder() { std::filesystem::remove_all(m_path); }
    // A copy would delete the folder while the other object still uses it.
    SettingsTestFolder(const SettingsTestFolder&) = delete;
    SettingsTestFolder& operator=(const SettingsTestFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path file(std::string_view name) const { return m_path / name; }

    std::string bytes(std::string_view name) const
    {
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

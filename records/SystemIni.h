#pragma once

#include "platform/core/IniFile.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace bexa {

// The suite's section [BWiz] of system.ini, which lies in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config) under HLV.
class SystemIni {
public:
    SystemIni();
    explicit SystemIni(std::filesystem::path file);

    static std::filesystem::path defaultFileName();
    const std::filesystem::path& fileName() const noexcept { return m_file.fileName(); }

    // The suite folder the data editor uses, as stored; empty means its own folder.
    std::string directory() const;
    // That folder as a path here: a "\\" separates folders and a relative folder lies in
    // the program folder; the program folder when none is stored.
    std::filesystem::path suiteFolder() const;
    // The stored verifier of the data editor's data-file password; empty when missing.
    std::string password() const;
    // Stores the verifier only where the file holds none (missing or empty), as the
    // installer seeds it; returns whether it was written.
    bool seedPassword(std::string_view verifier);

private:
    IniFile m_file;
};

} // namespace bexa

#pragma once

#include "platform/core/ProgramFolder.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace bexa {

// A fresh folder that stands in for the program folder during one test.
class RecordTestFolder {
public:
    RecordTestFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "bexa-records-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
        ProgramFolder::setForTesting(m_path);
    }
    ~RecordTestFolder() { std::filesystem::remove_all(m_path); }
    RecordTestFolder(const RecordTestFolder&) = delete;
    RecordTestFolder& operator=(const RecordTestFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace bexa

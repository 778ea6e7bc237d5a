/*
 * Reads the suite folder and the password verifier from one section of an ini file, and writes
 * that file only to seed a verifier where none is stored.
 */
#include "records/SystemIni.h"

#include "platform/core/IoError.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/XdgFolders.h"
#include "records/DataFile.h"

#include <system_error>

namespace bexa {

namespace {

constexpr std::string_view kSection = "BWiz";

} // namespace

SystemIni::SystemIni()
    : SystemIni(defaultFileName())
{
}

SystemIni::SystemIni(std::filesystem::path file)
    : m_file(std::move(file))
{
}

std::filesystem::path SystemIni::defaultFileName()
{
    return XdgFolders::configHome() / "HLV" / "system.ini";
}

std::string SystemIni::directory() const
{
    return m_file.readString(kSection, "Directory", "");
}

std::filesystem::path SystemIni::suiteFolder() const
{
    const std::string folder = directory();
    // An empty entry means the program folder itself, so nothing is left to expand or resolve.
    if (folder.empty())
        return ProgramFolder::path();
    return ProgramFolder::resolve(ExpandDataFileName(folder));
}

std::string SystemIni::password() const
{
    return m_file.readString(kSection, "Password", "");
}

bool SystemIni::seedPassword(std::string_view verifier)
{
    // A second seeding leaves the stored verifier as it is and returns false.
    if (!password().empty())
        return false;
    // With an error code the call does not throw its own exception, so a failure reaches the
    // caller as IoError.
    std::error_code error;
    std::filesystem::create_directories(m_file.fileName().parent_path(), error);
    if (error)
        throw IoError("Cannot create folder", m_file.fileName().parent_path(), error.value());
    m_file.writeString(kSection, "Password", verifier);
    return true;
}

} // namespace bexa

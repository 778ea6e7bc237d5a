#include "records/SystemIni.h"

#include "platform/core/IoError.h"
#include "platform/core/ProgramFolder.h"
#include "records/DataFile.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace bexa {

namespace {

constexpr std::string_view kSection = "BWiz";

std::filesystem::path homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        return user->pw_dir;
    throw IoError("No home folder for the configuration", {}, ENOENT);
}

std::filesystem::path configFolder()
{
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        return config;
    return homeFolder() / ".config";
}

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
    return configFolder() / "HLV" / "system.ini";
}

std::string SystemIni::directory() const
{
    return m_file.readString(kSection, "Directory", "");
}

std::filesystem::path SystemIni::suiteFolder() const
{
    const std::string folder = directory();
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
    if (!password().empty())
        return false;
    std::error_code error;
    std::filesystem::create_directories(m_file.fileName().parent_path(), error);
    if (error)
        throw IoError("Cannot create folder", m_file.fileName().parent_path(), error.value());
    m_file.writeString(kSection, "Password", verifier);
    return true;
}

} // namespace bexa

/*
 * Finds the user's base folders from the environment, falling back to a folder under home, which
 * in turn falls back to the password database.
 */
#include "platform/core/XdgFolders.h"

#include "platform/core/IoError.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace bexa::XdgFolders {

namespace {

std::filesystem::path fromEnvironment(const char* name, const std::filesystem::path& fallback)
{
    // An empty value fails the test for '/' as well. When the variable is usable home() is not
    // called, so a missing home folder does not matter.
    if (const char* value = std::getenv(name); value && *value == '/')
        return value;
    return home() / fallback;
}

} // namespace

std::filesystem::path home()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        return user->pw_dir;
    throw IoError("No home folder for the configuration", {}, ENOENT);
}

std::filesystem::path configHome()
{
    return fromEnvironment("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path dataHome()
{
    return fromEnvironment("XDG_DATA_HOME", ".local/share");
}

} // namespace bexa::XdgFolders

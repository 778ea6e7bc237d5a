/*
 * Finds the executable's folder on first use, keeps it in g_override under g_mutex, and resolves
 * relative names against it. A folder set for testing replaces the stored one for later calls.
 */
#include "platform/core/ProgramFolder.h"

#include <mutex>
#include <optional>
#include <system_error>

namespace bexa {
namespace {

std::mutex g_mutex;
std::optional<std::filesystem::path> g_override;

std::filesystem::path executableFolder()
{
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::filesystem::current_path();
    return exe.parent_path();
}

} // namespace

std::filesystem::path ProgramFolder::path()
{
    std::lock_guard lock(g_mutex);
    if (!g_override)
        g_override = executableFolder();
    return *g_override;
}

std::filesystem::path ProgramFolder::resolve(const std::filesystem::path& name)
{
    if (name.is_absolute())
        return name;
    // path() takes the lock itself; g_mutex is not recursive, so it must not be held here.
    return path() / name;
}

void ProgramFolder::setForTesting(const std::filesystem::path& folder)
{
    std::lock_guard lock(g_mutex);
    g_override = folder;
}

} // namespace bexa

#include "platform/core/OperationFolder.h"

#include "platform/core/IoError.h"
#include "platform/core/ProgramFolder.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

namespace bexa {

namespace {

bool mayCreateIn(const std::filesystem::path& folder)
{
    // The effective user decides, as for the open that follows.
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// A folder of this user's alone: made when missing, and refused when it is a link, belongs
// to another user or others may write into it, since a journal there is put back into files.
void makePrivate(const std::filesystem::path& folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw IoError("Cannot create", folder, errno);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0)
        throw IoError("Cannot read", folder, errno);
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 0022) != 0)
        throw IoError("Not a private folder:", folder, EPERM);
}

} // namespace

std::filesystem::path OperationFolder::fallbackFor(const std::filesystem::path& programFolder)
{
    const std::string key = std::filesystem::absolute(programFolder).lexically_normal().string();
    const auto sum = crc32(0, reinterpret_cast<const Bytef*>(key.data()), static_cast<uInt>(key.size()));
    char name[16] = {};
    std::snprintf(name, sizeof name, "%08lx", static_cast<unsigned long>(sum));
    return std::filesystem::path("/var/tmp") / ("bexawiz-" + std::to_string(::geteuid())) / name;
}

std::filesystem::path OperationFolder::path()
{
    const std::filesystem::path folder = ProgramFolder::path();
    if (mayCreateIn(folder))
        return folder;
    const std::filesystem::path fallback = fallbackFor(folder);
    makePrivate(fallback.parent_path());
    makePrivate(fallback);
    return fallback;
}

} // namespace bexa

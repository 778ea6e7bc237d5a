#include "platform/core/SyncFolder.h"

#include "platform/core/IoError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace bexa {

void syncFolder(const std::filesystem::path& folder)
{
    const std::filesystem::path name = folder.empty() ? "." : folder;
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw IoError("Cannot open the folder", name, errno);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0)
        throw IoError("Cannot flush the folder", name, error);
}

} // namespace bexa

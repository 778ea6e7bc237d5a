#include "platform/core/SyncFolder.h"

#include "platform/core/FileDescriptor.h"
#include "platform/core/IoError.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace bexa {

void syncFolder(const std::filesystem::path& folder)
{
    const std::filesystem::path name = folder.empty() ? "." : folder;
    const FileDescriptor fd(::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen())
        throw IoError("Cannot open the folder", name, errno);
    if (::fsync(fd.get()) != 0)
        throw IoError("Cannot flush the folder", name, errno);
}

} // namespace bexa

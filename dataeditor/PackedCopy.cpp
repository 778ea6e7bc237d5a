#include "dataeditor/PackedCopy.h"

#include "platform/core/IoError.h"
#include "platform/core/PositionalIo.h"
#include "platform/core/SyncFolder.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace bexa {

PackedCopy::PackedCopy(const std::filesystem::path& dataFile)
{
    const std::filesystem::path folder = dataFile.parent_path();
    std::string pattern = (folder / ("." + dataFile.filename().string() + ".pack-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        throw IoError("Cannot create the packed copy of", dataFile, errno);
    m_fd = FileDescriptor(fd);
    m_file = name.data();
}

PackedCopy::~PackedCopy()
{
    if (!m_keep) {
        std::error_code ignored;
        std::filesystem::remove(m_file, ignored);
    }
}

void PackedCopy::writeAndSync(std::span<const std::byte> bytes)
{
    std::size_t done = 0;
    int error = PositionalIo::writeAtFlushing(m_fd.get(), 0, bytes, done);
    if (error == 0 && ::fsync(m_fd.get()) != 0)
        error = errno;
    if (error == 0 && m_fd.close() != 0)
        error = errno;
    if (error != 0)
        throw IoError("Cannot write", m_file, error);
    syncFolder(m_file.parent_path());
}

} // namespace bexa

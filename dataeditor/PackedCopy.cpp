/*
 * Makes a uniquely named file beside a data file, fills it, and removes it on destruction unless
 * keep was called. The constructor creates the file empty, and writeAndSync then writes it once
 * and closes it. Leftovers finds such files by the same name pattern.
 */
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

namespace {

constexpr std::string_view UniqueSuffix = "XXXXXX";

std::string copyPrefix(const std::filesystem::path& dataFile)
{
    return "." + dataFile.filename().string() + ".pack-";
}

} // namespace

std::vector<std::filesystem::path> PackedCopy::Leftovers(const std::filesystem::path& dataFile)
{
    const std::string prefix = copyPrefix(dataFile);
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dataFile.parent_path(), error)) {
        const std::string name = entry.path().filename().string();
        // For a data file a.dat the prefix is .a.dat.pack- and a copy's name has exactly six
        // characters more.
        if (name.size() == prefix.size() + UniqueSuffix.size() && name.starts_with(prefix))
            found.push_back(entry.path());
    }
    return found;
}

PackedCopy::PackedCopy(const std::filesystem::path& dataFile)
{
    const std::filesystem::path folder = dataFile.parent_path();
    std::string pattern = (folder / (copyPrefix(dataFile) + std::string(UniqueSuffix))).string();
    // mkstemp writes the unique name over the six X's in place, so it needs a writable buffer that
    // ends in a null.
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
    // A step runs only if those before it succeeded, so the error reported is the first one.
    if (error == 0 && m_fd.close() != 0)
        error = errno;
    if (error != 0)
        throw IoError("Cannot write", m_file, error);
    // The bytes are synced by now; the folder is synced so that the file's name lasts too.
    syncFolder(m_file.parent_path());
}

} // namespace bexa

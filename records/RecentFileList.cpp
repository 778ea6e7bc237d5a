/*
 * Keeps a short most-recently-used list in a text file, one file and one extension to an object. A
 * change runs through remember(), which reads the saved list, passes it to the static withFile()
 * and writes back what that returns. The object holds no entries itself, so calls work from what
 * is on disk at that moment.
 */
#include "records/RecentFileList.h"

#include "platform/core/IoError.h"
#include "platform/core/ProgramFolder.h"
#include "records/StringHelpers.h"
#include "records/TextList.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace bexa {

RecentFileList::RecentFileList(std::filesystem::path file, std::string extension)
    : m_file(std::move(file))
    , m_extension(std::move(extension))
{
}

RecentFileList RecentFileList::customerFiles()
{
    return {std::filesystem::path(TextList::recentCustomersFile), ".bwc"};
}

RecentFileList RecentFileList::productFiles()
{
    return {std::filesystem::path(TextList::recentProductsFile), ".bwp"};
}

void RecentFileList::createIfMissing() const
{
    const std::filesystem::path file = ProgramFolder::resolve(m_file);
    // O_EXCL makes the existence test and the creation one step; with a separate check, a list
    // created in between could be opened and overwritten.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST)
            return;
        throw IoError("Cannot create file", file, errno);
    }
    const std::string emptyLine = TextList::format({std::string()});
    const ssize_t written = ::write(fd, emptyLine.data(), emptyLine.size());
    // Saved before close(), which may change errno. A short write sets no errno, so it is reported
    // as ENOSPC.
    const int writeError = errno;
    ::close(fd);
    if (written != static_cast<ssize_t>(emptyLine.size()))
        throw IoError("Cannot write file", file, written < 0 ? writeError : ENOSPC);
}

std::vector<std::string> RecentFileList::entries() const
{
    return TextList::readIfExists(m_file);
}

std::vector<std::string> RecentFileList::remember(std::string_view fileName) const
{
    std::vector<std::string> list = withFile(entries(), fileName, m_extension);
    TextList::write(m_file, list);
    return list;
}

std::vector<std::string> RecentFileList::withFile(std::vector<std::string> list,
                                                  std::string_view fileName,
                                                  std::string_view extension)
{
    // With four entries saved, a new name makes five and the last falls off; a listed name keeps
    // its place. Entries the filter below removes still count towards the four.
    if (!TextList::indexOf(list, fileName))
        list.insert(list.begin(), std::string(fileName));
    if (list.size() > capacity)
        list.resize(capacity);
    // A data file copied from elsewhere keeps its case: Stock.BWP is a product file.
    std::erase_if(list, [extension](const std::string& entry) {
        return LowerCaseString(entry).find(extension) == std::string::npos;
    });
    return list;
}

} // namespace bexa

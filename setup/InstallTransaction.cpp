#include "setup/InstallTransaction.h"

#include "platform/core/FileDescriptor.h"
#include "platform/core/IoError.h"
#include "platform/core/SyncFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace bexa {

namespace fs = std::filesystem;

InstallTransaction::~InstallTransaction()
{
    undo();
}

fs::path InstallTransaction::stagedName(const fs::path& target)
{
    return target.parent_path() / ("." + target.filename().string() + ".bw2new");
}

void InstallTransaction::makeFolders(const fs::path& folder)
{
    std::vector<fs::path> missing;
    for (fs::path path = folder; !path.empty() && path != path.parent_path();
         path = path.parent_path()) {
        std::error_code error;
        if (fs::exists(fs::symlink_status(path, error)))
            break;
        missing.push_back(path);
    }
    for (auto made = missing.rbegin(); made != missing.rend(); ++made) {
        if (::mkdir(made->c_str(), 0777) != 0 && errno != EEXIST)
            throw IoError("Cannot create folder", *made, errno);
        m_folders.push_back(*made);
    }
}

void InstallTransaction::stage(const fs::path& target, std::uint32_t mode,
                               std::optional<std::int64_t> date,
                               const std::function<void(const Writer&)>& fill)
{
    makeFolders(target.parent_path());
    const fs::path temporary = stagedName(target);
    // A temporary file an interrupted install left goes; a link there is removed, never
    // followed.
    ::unlink(temporary.c_str());
    const FileDescriptor fd(::open(temporary.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.isOpen())
        throw IoError("Cannot write", temporary, errno);
    m_staged.push_back({temporary, target});
    fill([&](std::string_view piece) {
        while (!piece.empty()) {
            const ssize_t done = ::write(fd.get(), piece.data(), piece.size());
            if (done < 0 && errno == EINTR)
                continue;
            if (done <= 0)
                throw IoError("Cannot write", target, done < 0 ? errno : ENOSPC);
            piece.remove_prefix(static_cast<std::size_t>(done));
        }
    });
    if (::fchmod(fd.get(), mode & 07777) != 0)
        throw IoError("Cannot set the mode of", target, errno);
    if (date) {
        const timespec times[2] = {{*date, 0}, {*date, 0}};
        if (::futimens(fd.get(), times) != 0)
            throw IoError("Cannot set the date of", target, errno);
    }
    if (::fsync(fd.get()) != 0)
        throw IoError("Cannot write", target, errno);
}

void InstallTransaction::commit()
{
    std::set<fs::path> folders;
    for (const Staged& staged : m_staged) {
        if (::rename(staged.temporary.c_str(), staged.target.c_str()) != 0)
            throw IoError("Cannot replace", staged.target, errno);
        folders.insert(staged.target.parent_path());
    }
    m_staged.clear();
    for (const fs::path& folder : folders)
        syncFolder(folder);
    m_folders.clear();
}

void InstallTransaction::undo() noexcept
{
    for (const Staged& staged : m_staged)
        ::unlink(staged.temporary.c_str());
    m_staged.clear();
    for (auto folder = m_folders.rbegin(); folder != m_folders.rend(); ++folder)
        ::rmdir(folder->c_str());
    m_folders.clear();
}

} // namespace bexa

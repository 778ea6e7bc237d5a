#include "setup/SuiteInstaller.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/IoError.h"
#include "platform/core/WholeFile.h"
#include "setup/ArchiveError.h"
#include "setup/InstallManifest.h"
#include "setup/MenuEntries.h"
#include "setup/SettingsSeeds.h"
#include "setup/SetupArchive.h"

#include <charconv>
#include <fcntl.h>
#include <sys/stat.h>

namespace bexa {

namespace fs = std::filesystem;

namespace {

void createFolder(const fs::path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        throw IoError("Cannot create folder", folder, error.value());
}

// Writing below a link could put files outside the chosen folder.
void refuseLinks(const fs::path& folder, const std::string& name)
{
    fs::path path = folder;
    for (const fs::path& part : fs::path(name)) {
        path /= part;
        std::error_code error;
        if (fs::is_symlink(fs::symlink_status(path, error)))
            throw ArchiveError("Setup does not write through the link " + path.string() + ".");
    }
}

void writeFile(const fs::path& file, const std::string& content, std::uint32_t mode,
               std::optional<std::int64_t> date)
{
    createFolder(file.parent_path());
    AtomicFile::write(file, content);
    if (::chmod(file.c_str(), mode) != 0)
        throw IoError("Cannot set the mode of", file, errno);
    if (date) {
        const timespec times[2] = {{*date, 0}, {*date, 0}};
        if (::utimensat(AT_FDCWD, file.c_str(), times, 0) != 0)
            throw IoError("Cannot set the date of", file, errno);
    }
}

bool shouldWrite(const ArchiveEntry& entry, const fs::path& target,
                 const InstallManifest& previous)
{
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0)
        return true;
    switch (entry.rule) {
    case OverwriteRule::Always:
        return true;
    case OverwriteRule::Never:
    case OverwriteRule::Seed:
        return false;
    case OverwriteRule::WhenNewer: {
        const auto installed = previous.find(entry.name);
        return (installed && SuiteInstaller::isNewerVersion(entry.version, installed->version)) ||
               entry.date > status.st_mtim.tv_sec;
    }
    }
    return true;
}

} // namespace

SuiteInstaller SuiteInstaller::fromArchive(const fs::path& archive)
{
    return SuiteInstaller(SetupArchive::read(WholeFile::read(archive).bytes));
}

SuiteInstaller::SuiteInstaller(std::vector<ArchiveEntry> entries)
    : m_entries(std::move(entries))
{
}

bool SuiteInstaller::isNewerVersion(std::string_view a, std::string_view b)
{
    const auto next = [](std::string_view& text) {
        unsigned long number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        if (!text.empty())
            text.remove_prefix(1);
        return error == std::errc() ? number : 0UL;
    };
    while (!a.empty() || !b.empty()) {
        const unsigned long left = next(a);
        const unsigned long right = next(b);
        if (left != right)
            return left > right;
    }
    return false;
}

void SuiteInstaller::install(const fs::path& folder, const Options& options,
                             const Progress& progress) const
{
    for (const ArchiveEntry& entry : m_entries)
        refuseLinks(folder, entry.name);
    createFolder(folder);
    const InstallManifest previous = InstallManifest::load(folder);
    InstallManifest manifest = previous;
    std::size_t number = 0;
    for (const ArchiveEntry& entry : m_entries) {
        if (progress)
            progress(entry.name, ++number, m_entries.size());
        if (entry.rule == OverwriteRule::Seed) {
            SettingsSeeds::seedSettings(folder, entry.content);
            continue;
        }
        const fs::path target = folder / entry.name;
        if (!shouldWrite(entry, target, previous))
            continue;
        writeFile(target, entry.content, entry.mode, entry.date);
        manifest.add(entry.name, entry.content, entry.version);
    }
    SettingsSeeds::seedDataFilePassword(folder, options.systemIni);
    if (options.menu) {
        for (const MenuEntries::File& file :
             MenuEntries(folder).files(options.menu->dataHome, options.menu->configHome)) {
            writeFile(file.path, file.content, 0644, std::nullopt);
            manifest.add(file.path.string(), file.content, {});
        }
    }
    manifest.save(folder);
}

} // namespace bexa

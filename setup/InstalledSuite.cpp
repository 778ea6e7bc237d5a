/*
 * Looks for an installation in what the system itself shows. find() takes the folder from a Path
 * line of the ToolBar's desktop entry, as MenuEntries writes it, and accepts it when an install
 * record exists there. runningPrograms() matches a folder against the exe links under /proc. A
 * menu entry that cannot be read counts as no installation.
 */
#include "setup/InstalledSuite.h"

#include "platform/core/WholeFile.h"
#include "setup/InstallManifest.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace bexa::InstalledSuite {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 5> kPrograms{"bwiztbar", "bexawiz", "bexaview",
                                                      "bexamail", "bexadata"};
constexpr std::string_view kDeleted = " (deleted)";

} // namespace

std::optional<fs::path> find(const SuiteInstaller::MenuFolders& menu)
{
    std::optional<WholeFile> entry;
    try {
        entry = WholeFile::readIfExists(menu.dataHome / "applications" /
                                        "hlv-bexawiz98-toolbar.desktop");
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!entry)
        return std::nullopt;
    std::string_view rest = entry->bytes;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        // A last line without a line break gives npos, and npos + 1 would wrap to 0 and read the
        // same line for ever.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.starts_with("Path=")) {
            const fs::path folder(line.substr(5));
            if (InstallManifest::exists(folder))
                return folder;
        }
    }
    return std::nullopt;
}

std::vector<std::string> runningPrograms(const fs::path& folder)
{
    std::error_code error;
    // The exe links hold resolved paths, so a folder reached through a symbolic link has to be
    // resolved too before the two can match.
    const fs::path installed = fs::weakly_canonical(folder, error);
    std::vector<std::string> running;
    for (const fs::directory_entry& process : fs::directory_iterator("/proc", error)) {
        std::error_code readError;
        std::string exe = fs::read_symlink(process.path() / "exe", readError).string();
        if (readError)
            continue;
        // Linux adds this suffix to the link of a running program whose file was removed or
        // replaced: "/opt/b/bexawiz (deleted)" still counts as bexawiz in /opt/b.
        if (exe.ends_with(kDeleted))
            exe.resize(exe.size() - kDeleted.size());
        const fs::path program(exe);
        const std::string name = program.filename().string();
        if (program.parent_path() == installed &&
            std::find(kPrograms.begin(), kPrograms.end(), name) != kPrograms.end() &&
            std::find(running.begin(), running.end(), name) == running.end())
            running.push_back(name);
    }
    return running;
}

} // namespace bexa::InstalledSuite

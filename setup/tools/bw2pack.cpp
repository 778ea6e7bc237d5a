// Packs the suite's files into a setup archive at build time:
//   bw2pack ARCHIVE VERSION FOLDER...
// Every regular file below each folder becomes an entry named by its path inside that
// folder; executables carry VERSION. A link or a name packed twice stops the build.
#include "platform/core/AtomicFile.h"
#include "platform/core/WholeFile.h"
#include "setup/ArchiveError.h"
#include "setup/PackRules.h"
#include "setup/SetupArchive.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <set>
#include <vector>

namespace {

using namespace bexa;
namespace fs = std::filesystem;

void packFolder(const fs::path& folder, const std::string& version,
                std::vector<ArchiveEntry>& entries, std::set<std::string>& names)
{
    std::vector<fs::path> files;
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(folder)) {
        if (item.is_symlink())
            throw ArchiveError("A link cannot be packed: " + item.path().string());
        if (item.is_regular_file())
            files.push_back(item.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        ArchiveEntry entry;
        entry.name = file.lexically_relative(folder).generic_string();
        if (!names.insert(entry.name).second)
            throw ArchiveError("A file is packed twice: " + entry.name);
        WholeFile whole = WholeFile::read(file);
        const bool executable = (whole.status.st_mode & 0111) != 0;
        entry.rule = PackRules::ruleFor(entry.name, executable);
        entry.mode = executable ? 0755 : 0644;
        entry.date = whole.status.st_mtim.tv_sec;
        if (executable)
            entry.version = version;
        entry.content = std::move(whole.bytes);
        entries.push_back(std::move(entry));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: bw2pack ARCHIVE VERSION FOLDER...\n";
        return 2;
    }
    try {
        std::vector<ArchiveEntry> entries;
        std::set<std::string> names;
        for (int i = 3; i < argc; ++i)
            packFolder(argv[i], argv[2], entries, names);
        AtomicFile::write(argv[1], SetupArchive::write(entries));
    } catch (const std::exception& error) {
        std::cerr << "bw2pack: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

/*
 * Sorts files by their lower-cased extension and keeps backups and exports off the data files.
 * DataFileKindOf() knows fewer record files than HasDataFileExtension(): .bwl and .bwi give None
 * there, yet are still protected as targets.
 */
#include "dataeditor/DataFileKind.h"

#include "dataeditor/EditorRefusal.h"
#include "records/StringHelpers.h"

#include <array>
#include <string_view>
#include <sys/stat.h>

namespace bexa {

namespace {

std::string extensionOf(const std::filesystem::path& file)
{
    return LowerCaseString(file.extension().string());
}

} // namespace

DataFileKind DataFileKindOf(const std::filesystem::path& file)
{
    const std::string extension = extensionOf(file);
    if (extension == ".bwc")
        return DataFileKind::Customer;
    if (extension == ".bwp")
        return DataFileKind::Product;
    if (extension == ".csv")
        return DataFileKind::Csv;
    return DataFileKind::None;
}

bool HasDataFileExtension(const std::filesystem::path& file)
{
    static constexpr std::array<std::string_view, 4> extensions{".bwc", ".bwp", ".bwl", ".bwi"};
    const std::string extension = extensionOf(file);
    for (std::string_view candidate : extensions) {
        if (extension == candidate)
            return true;
    }
    return false;
}

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    // stat follows symbolic links, so a link to the data file counts as the same file.
    struct stat first {};
    struct stat second {};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void RequireExportTarget(const std::filesystem::path& target, const std::filesystem::path& dataFile)
{
    // Both tests are needed: the extension protects record files that are not open, the identity
    // an open file reached under a name with another extension. A target that does not exist yet
    // can fail only on its extension.
    if (HasDataFileExtension(target) || IsSameFile(target, dataFile))
        throw EditorRefusal("Can not write over " + LowerCaseString(target.filename().string())
                            + ": it is a BexaWiz data file.");
}

} // namespace bexa

/*
 * Loads and saves a list of log paths as a text file; load() creates the file when it is absent
 * and save() puts the entries in order before writing.
 */
#include "records/RecentLogList.h"

#include "records/StringHelpers.h"
#include "records/TextFile.h"
#include "records/TextList.h"

#include <algorithm>

namespace bexa::RecentLogList {

std::vector<std::string> load(const std::filesystem::path& file)
{
    const std::optional<std::string> text = TextFile::readIfExists(file);
    if (text)
        return TextList::parse(*text);
    TextList::write(file, {});
    return {};
}

void save(const std::filesystem::path& file, std::vector<std::string> logs)
{
    // std::unique drops only neighbours, so equal paths must be brought together first. The stable
    // sort keeps their given order: Day.log followed by day.LOG leaves Day.log.
    std::stable_sort(logs.begin(), logs.end(), [](const std::string& a, const std::string& b) {
        return CompareTextIgnoringCase(a, b) < 0;
    });
    const auto duplicates =
        std::unique(logs.begin(), logs.end(), [](const std::string& a, const std::string& b) {
            return SameTextIgnoringCase(a, b);
        });
    logs.erase(duplicates, logs.end());
    TextList::write(file, logs);
}

} // namespace bexa::RecentLogList

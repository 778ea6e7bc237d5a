#include "records/DataFileNames.h"

#include "platform/core/Formatting.h"
#include "platform/core/ProgramFolder.h"
#include "records/StringHelpers.h"

#include <algorithm>

namespace bexa::DataFileNames {

namespace {

// The companion file of a data file: its last characters replaced. An existing companion is
// found whatever its case (files copied from elsewhere keep theirs); a new one follows the
// case of the characters it replaces (STOCK.BWP gives STOCK.BWV).
std::filesystem::path companionOf(const std::filesystem::path& name, std::size_t count, std::string_view by)
{
    const std::string& text = name.native();
    const std::size_t kept = text.size() - std::min(count, text.size());
    std::string replaced(by);
    for (std::size_t i = 0; i < replaced.size() && kept + i < text.size(); ++i) {
        if (text[kept + i] >= 'A' && text[kept + i] <= 'Z')
            replaced[i] = UpCaseString(replaced.substr(i, 1)).front();
    }
    const std::filesystem::path companion = text.substr(0, kept) + replaced;
    std::error_code error;
    if (std::filesystem::exists(ProgramFolder::resolve(companion), error))
        return companion;
    const std::string wanted = companion.filename().string();
    for (const auto& entry : std::filesystem::directory_iterator(ProgramFolder::resolve(companion).parent_path(), error)) {
        if (SameTextIgnoringCase(entry.path().filename().string(), wanted))
            return companion.parent_path() / entry.path().filename();
    }
    return companion;
}

} // namespace

std::filesystem::path itemFileOf(const std::filesystem::path& log)
{
    return companionOf(log, 3, "bwi");
}

std::filesystem::path keywordFileOf(const std::filesystem::path& productFile)
{
    return companionOf(productFile, 1, "v");
}

std::string monthlyLogName(DateTimeValue date)
{
    return Format::formatDateTime("mm-yyyy", date) + ".bwl";
}

std::string annualLogName(DateTimeValue date)
{
    return Format::formatDateTime("yyyy", date) + ".bwl";
}

} // namespace bexa::DataFileNames

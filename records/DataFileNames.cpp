#include "records/DataFileNames.h"

#include "platform/core/Formatting.h"

#include <algorithm>

namespace bexa::DataFileNames {

namespace {

std::filesystem::path withLastCharactersReplaced(const std::filesystem::path& name,
                                                 std::size_t count, std::string_view by)
{
    const std::string& text = name.native();
    return text.substr(0, text.size() - std::min(count, text.size())) + std::string(by);
}

} // namespace

std::filesystem::path itemFileOf(const std::filesystem::path& log)
{
    return withLastCharactersReplaced(log, 3, "bwi");
}

std::filesystem::path keywordFileOf(const std::filesystem::path& productFile)
{
    return withLastCharactersReplaced(productFile, 1, "v");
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

#include "mailer/TransferRecord.h"

#include "platform/core/Formatting.h"
#include "platform/core/ProgramFolder.h"
#include "records/StringHelpers.h"
#include "records/TextList.h"

#include <algorithm>
#include <vector>

namespace bexa {

namespace {

constexpr char separator = '\t';

std::string fileNamePart(std::string_view name)
{
    const std::size_t cut = name.find_last_of("/\\:");
    return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

} // namespace

TransferRecord::TransferRecord(std::string_view logName, DateTimeValue statementDate)
    : m_file(ProgramFolder::resolve(fileNamePart(logName).substr(0, 1) + "-"
                                    + Format::formatDateTime("mm-yyyy", statementDate) + ".log"))
    , m_date(Format::formatDateTime("mm-dd-yyyy", statementDate))
{
}

bool TransferRecord::contains(std::string_view number) const
{
    const std::vector<std::string> lines = TextList::readIfExists(m_file);
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        const std::size_t tab = line.find(separator);
        const std::string_view date = tab == std::string::npos ? std::string_view() : std::string_view(line).substr(tab + 1);
        return SameTextIgnoringCase(std::string_view(line).substr(0, tab), number) && (date.empty() || date == m_date);
    });
}

void TransferRecord::add(std::string_view number) const
{
    std::vector<std::string> lines = TextList::readIfExists(m_file);
    lines.push_back(std::string(number) + separator + m_date);
    TextList::write(m_file, lines);
}

} // namespace bexa

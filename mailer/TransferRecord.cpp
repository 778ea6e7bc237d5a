/*
 * Names the monthly record file and adds transfers to it. The constructor derives both the file
 * and the date text from the statement date, so add writes in the month of that date, not of
 * today. Lookups go through a new TransferHistory each time, which reads the files again and so
 * sees lines added since.
 */
#include "mailer/TransferRecord.h"

#include "mailer/TransferHistory.h"
#include "platform/core/Formatting.h"
#include "platform/core/ProgramFolder.h"
#include "records/TextList.h"

#include <vector>

namespace bexa {

namespace {

// Takes what follows the last slash, backslash or colon: "C:\logs\q.bwl" gives "q.bwl".
std::string fileNamePart(std::string_view name)
{
    const std::size_t cut = name.find_last_of("/\\:");
    return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

} // namespace

std::filesystem::path TransferRecord::FileFor(std::string_view logName, DateTimeValue day)
{
    return ProgramFolder::resolve(fileNamePart(logName).substr(0, 1) + "-" + Format::formatDateTime("mm-yyyy", day)
                                  + ".log");
}

TransferRecord::TransferRecord(std::string_view logName, DateTimeValue statementDate)
    : m_logName(logName)
    , m_statementDate(statementDate)
    , m_file(FileFor(logName, statementDate))
    , m_date(Format::formatDateTime(dateFormat, statementDate))
{
}

bool TransferRecord::contains(std::string_view number) const
{
    return TransferHistory(m_logName).billed(number, m_statementDate);
}

void TransferRecord::add(std::string_view number) const
{
    std::vector<std::string> lines = TextList::readIfExists(m_file);
    lines.push_back(std::string(number) + separator + m_date);
    TextList::write(m_file, lines);
}

} // namespace bexa

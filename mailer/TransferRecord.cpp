#include "mailer/TransferRecord.h"

#include "platform/core/Formatting.h"
#include "platform/core/ProgramFolder.h"
#include "records/StringHelpers.h"
#include "records/TextList.h"
#include "viewer/LogQueries.h"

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

// The record file of the month holding this day.
std::filesystem::path monthFile(std::string_view logName, DateTimeValue day)
{
    return ProgramFolder::resolve(fileNamePart(logName).substr(0, 1) + "-" + Format::formatDateTime("mm-yyyy", day)
                                  + ".log");
}

bool holdsLine(const std::filesystem::path& file, std::string_view number, const std::string& date)
{
    const std::vector<std::string> lines = TextList::readIfExists(file);
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        const std::size_t tab = line.find(separator);
        const std::string_view lineDate =
            tab == std::string::npos ? std::string_view() : std::string_view(line).substr(tab + 1);
        return SameTextIgnoringCase(std::string_view(line).substr(0, tab), number) && lineDate == date;
    });
}

} // namespace

TransferRecord::TransferRecord(std::string_view logName, DateTimeValue statementDate)
    : m_logName(logName)
    , m_statementDate(statementDate)
    , m_file(monthFile(logName, statementDate))
    , m_date(Format::formatDateTime("mm-dd-yyyy", statementDate))
{
}

bool TransferRecord::contains(std::string_view number) const
{
    if (holdsLine(m_file, number, m_date))
        return true;
    // The earlier program billed, on any day of its month, the statement date next after
    // it by a clock that could put that date a day either way: every month from a period
    // before the statement date up to it may hold its line.
    const CalendarDate last = DateTime::decodeDate(m_statementDate);
    CalendarDate month = DateTime::decodeDate(m_statementDate - LogPeriodDays(m_logName));
    for (;;) {
        if (holdsLine(monthFile(m_logName, DateTime::encodeDate(month.year, month.month, 1)), number, {}))
            return true;
        if (month.year == last.year && month.month == last.month)
            return false;
        month = month.month == 12 ? CalendarDate{month.year + 1, 1, 1} : CalendarDate{month.year, month.month + 1, 1};
    }
}

void TransferRecord::add(std::string_view number) const
{
    std::vector<std::string> lines = TextList::readIfExists(m_file);
    lines.push_back(std::string(number) + separator + m_date);
    TextList::write(m_file, lines);
}

} // namespace bexa

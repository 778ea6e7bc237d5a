#include "mailer/TransferHistory.h"

#include "logs/LogQueries.h"
#include "mailer/TransferRecord.h"
#include "platform/core/Formatting.h"
#include "records/StringHelpers.h"
#include "records/TextList.h"

#include <algorithm>

namespace bexa {

TransferHistory::TransferHistory(std::string_view logName)
    : m_logName(logName)
{
}

const std::vector<std::string>& TransferHistory::linesOf(const std::filesystem::path& file) const
{
    auto found = m_files.find(file);
    if (found == m_files.end())
        found = m_files.emplace(file, TextList::readIfExists(file)).first;
    return found->second;
}

bool TransferHistory::holdsLine(const std::filesystem::path& file, std::string_view number,
                                std::string_view date) const
{
    const std::vector<std::string>& lines = linesOf(file);
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        const std::size_t tab = line.find(TransferRecord::separator);
        const std::string_view lineDate =
            tab == std::string::npos ? std::string_view() : std::string_view(line).substr(tab + 1);
        return SameTextIgnoringCase(std::string_view(line).substr(0, tab), number) && lineDate == date;
    });
}

bool TransferHistory::billed(std::string_view number, DateTimeValue statementDate) const
{
    if (holdsLine(TransferRecord::FileFor(m_logName, statementDate), number,
                  Format::formatDateTime(TransferRecord::dateFormat, statementDate)))
        return true;
    // The earlier program billed, on any day of its month, the statement date next after
    // it by a clock that could put that date a day either way: every month from a period
    // before the statement date up to it may hold its line.
    const CalendarDate last = DateTime::decodeDate(statementDate);
    CalendarDate month = DateTime::decodeDate(statementDate - LogPeriodDays(m_logName));
    for (;;) {
        if (holdsLine(TransferRecord::FileFor(m_logName, DateTime::encodeDate(month.year, month.month, 1)), number, {}))
            return true;
        if (month.year == last.year && month.month == last.month)
            return false;
        month = month.month == 12 ? CalendarDate{month.year + 1, 1, 1} : CalendarDate{month.year, month.month + 1, 1};
    }
}

} // namespace bexa

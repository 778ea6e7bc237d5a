#include "mailer/SentInvoiceRecord.h"

#include "platform/core/Formatting.h"
#include "platform/core/ProgramFolder.h"
#include "records/StringHelpers.h"
#include "records/TextList.h"

#include <algorithm>

namespace bexa {

namespace {

constexpr char separator = '\t';

std::string logFileName(std::string_view logName)
{
    return std::filesystem::path(logName).filename().string();
}

} // namespace

SentInvoiceRecord::SentInvoiceRecord()
    : SentInvoiceRecord(ProgramFolder::resolve(fileName))
{
}

SentInvoiceRecord::SentInvoiceRecord(std::filesystem::path file)
    : m_file(std::move(file))
{
}

std::vector<std::string> SentInvoiceRecord::sentOf(std::string_view logName,
                                                    const std::vector<std::string>& numbers) const
{
    const std::string log = logFileName(logName);
    std::vector<std::string> sentNumbers;
    for (const std::string& line : TextList::readIfExists(m_file)) {
        const std::size_t first = line.find(separator);
        const std::size_t second = line.find(separator, first == std::string::npos ? first : first + 1);
        if (first == std::string::npos || !SameTextIgnoringCase(std::string_view(line).substr(0, first), log))
            continue;
        sentNumbers.push_back(line.substr(first + 1, second == std::string::npos ? second : second - first - 1));
    }
    std::vector<std::string> result;
    std::copy_if(numbers.begin(), numbers.end(), std::back_inserter(result), [&](const std::string& number) {
        return TextList::indexOf(sentNumbers, number).has_value();
    });
    return result;
}

void SentInvoiceRecord::add(std::string_view logName, std::string_view number, DateTimeValue when) const
{
    std::vector<std::string> lines = TextList::readIfExists(m_file);
    lines.push_back(logFileName(logName) + separator + std::string(number) + separator
                    + Format::formatDateTime("mm-dd-yyyy hh:nn", when));
    TextList::write(m_file, lines);
}

} // namespace bexa

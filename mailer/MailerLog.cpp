/*
 * Adds the mailer's opening rules and its own list of invoice numbers to the log model. The
 * listing functions let the model select, then pass its numbers through listNumbers, which
 * replaces the list. A successful open leaves the list empty until one of them is called.
 */
#include "mailer/MailerLog.h"

#include "platform/core/DateText.h"
#include "records/DataFile.h"
#include "records/TextList.h"

#include <system_error>

namespace bexa {

namespace {

bool listed(const std::vector<std::string>& numbers, const std::string& number)
{
    return TextList::indexOf(numbers, number).has_value();
}

} // namespace

MailerLog::OpenOutcome MailerLog::open(const std::string& logName)
{
    std::error_code error;
    // With the error code, a path that can't be examined counts as not found instead of throwing.
    if (!std::filesystem::is_regular_file(ExpandDataFileName(logName), error))
        return OpenOutcome::NotFound;
    close();
    if (m_model.open(logName).outcome != LogModel::OpenOutcome::Opened) {
        close();
        return OpenOutcome::Unrecognized;
    }
    // The item file's path comes from the opened model, so this test can't be made before the log
    // is open.
    if (!std::filesystem::is_regular_file(m_model.itemPath(), error)) {
        close();
        return OpenOutcome::NoItemFile;
    }
    return OpenOutcome::Opened;
}

void MailerLog::close()
{
    m_model = LogModel();
    m_numbers.clear();
}

void MailerLog::listMatching(const std::string& term)
{
    m_model.listMatching(term, SearchTerm::LetterCase::IgnoringCase, false);
    listNumbers(m_model.numbers());
}

void MailerLog::listAll()
{
    m_model.listAll(false);
    listNumbers(m_model.numbers());
}

void MailerLog::listNumbers(const std::vector<std::string>& numbers)
{
    m_numbers.clear();
    for (const std::string& number : numbers) {
        // The first spelling is kept: "A1" followed by "a1" lists just "A1".
        if (!listed(m_numbers, number))
            m_numbers.push_back(number);
    }
}

std::string MailerLog::lastMonthName() const
{
    return DateText("mmmm", m_model.lastDate());
}

} // namespace bexa

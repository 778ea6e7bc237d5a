#include "mailer/MailerLog.h"

#include "platform/core/Clock.h"
#include "platform/core/Formatting.h"
#include "platform/core/IoError.h"
#include "platform/core/ProgramFolder.h"
#include "records/DataFile.h"
#include "records/StringHelpers.h"
#include "records/TextList.h"
#include "viewer/DateText.h"

#include <system_error>

namespace bexa {

namespace {

std::string fileNamePart(std::string_view name)
{
    const std::size_t separator = name.find_last_of("/\\:");
    return std::string(separator == std::string_view::npos ? name : name.substr(separator + 1));
}

bool listed(const std::vector<std::string>& numbers, const std::string& number)
{
    return TextList::indexOf(numbers, number).has_value();
}

} // namespace

MailerLog::OpenOutcome MailerLog::open(const std::string& logName)
{
    close();
    std::error_code error;
    if (!std::filesystem::is_regular_file(ExpandDataFileName(logName), error))
        return OpenOutcome::NotFound;
    if (m_model.open(logName).outcome != LogModel::OpenOutcome::Opened) {
        close();
        return OpenOutcome::Unrecognized;
    }
    if (!std::filesystem::is_regular_file(m_model.itemPath(), error)) {
        close();
        return OpenOutcome::NoItemFile;
    }
    loadTransferRecord();
    return OpenOutcome::Opened;
}

void MailerLog::close()
{
    m_model = LogModel();
    m_numbers.clear();
    m_transferRecordFile.clear();
    m_transferRecordState = TransferRecord::NotRecurring;
    m_transferred.clear();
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
        if (!listed(m_numbers, number))
            m_numbers.push_back(number);
    }
}

std::string MailerLog::lastMonthName() const
{
    return DateText("mmmm", m_model.lastDate());
}

std::filesystem::path MailerLog::transferRecordFileOf(const std::string& logName)
{
    const std::string file = fileNamePart(logName);
    return ProgramFolder::resolve(file.substr(0, 1) + "-" + Format::formatDateTime("mm-yyyy", Clock::now())
                                  + ".log");
}

bool MailerLog::wasTransferred(const std::string& number) const
{
    return listed(m_transferred, number);
}

void MailerLog::recordTransfer(const std::string& number)
{
    std::vector<std::string> updated = m_transferred;
    updated.push_back(number);
    TextList::write(m_transferRecordFile, updated);
    m_transferred = std::move(updated);
}

void MailerLog::loadTransferRecord()
{
    if (!m_model.isRecurring())
        return;
    m_transferRecordFile = transferRecordFileOf(m_model.logName());
    try {
        std::error_code error;
        // Created only when missing: emptying a record that cannot be read would bill
        // every invoice again.
        if (!std::filesystem::exists(m_transferRecordFile, error) && !error)
            TextList::write(m_transferRecordFile, {});
        m_transferred = TextList::read(m_transferRecordFile);
        m_transferRecordState = TransferRecord::Loaded;
    } catch (const IoError&) {
        m_transferred.clear();
        m_transferRecordState = TransferRecord::Unreadable;
    }
}

} // namespace bexa

#include "mailer/StatementDates.h"

#include "mailer/MailerHelpers.h"
#include "records/NumberHelpers.h"
#include "records/TextList.h"
#include "viewer/LogQueries.h"
#include "viewer/LogSnapshot.h"

#include <cmath>

namespace bexa {

StatementDates::StatementDates(std::string_view logName)
    : m_period(LogPeriodDays(logName))
{
}

long long StatementDates::daysUntilDue(DateTimeValue invoiceDate, DateTimeValue now) const
{
    const auto days = static_cast<long long>(std::trunc(now - invoiceDate));
    const long long remainder = days % m_period;
    if (days > 0 && remainder == 0)
        return 0;
    return m_period - remainder;
}

DateTimeValue StatementDates::statementDate(DateTimeValue invoiceDate, DateTimeValue now) const
{
    return now + static_cast<double>(daysUntilDue(invoiceDate, now));
}

std::vector<std::string> StatementDates::dueWithin(const LogSnapshot& log, long long days, DateTimeValue now) const
{
    std::vector<std::string> numbers;
    log.log().scan([&](std::size_t, std::span<const std::byte> bytes) {
        if (IsVoidStatus(InvoiceRecord::termsOf(bytes)))
            return true;
        const InvoiceRecord record = InvoiceRecord::decode(bytes);
        const std::string number = record.InvoiceNumber;
        if (daysUntilDue(record.InvoiceDate, now) <= days && !TextList::indexOf(numbers, number))
            numbers.push_back(number);
        return true;
    });
    return numbers;
}

int StatementDates::DaysLeftInMonth(DateTimeValue today)
{
    const CalendarDate date = DateTime::decodeDate(today);
    return MailerHelpers::DaysInMonth(date.month, date.year) - date.day;
}

int StatementDates::HorizonFor(int tag, DateTimeValue today)
{
    return IntMin(tag, DaysLeftInMonth(today));
}

} // namespace bexa

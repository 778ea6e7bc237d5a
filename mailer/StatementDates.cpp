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

namespace {

long long dayOf(DateTimeValue value)
{
    return static_cast<long long>(std::trunc(value));
}

} // namespace

long long StatementDates::statementDay(DateTimeValue invoiceDate, DateTimeValue now) const
{
    const long long today = dayOf(now);
    const long long filed = DateTime::isInCalendar(invoiceDate) ? dayOf(invoiceDate) : today;
    const long long elapsed = today - filed;
    const long long periods = elapsed <= 0 ? 1 : (elapsed + m_period - 1) / m_period;
    return filed + periods * m_period;
}

long long StatementDates::daysUntilDue(DateTimeValue invoiceDate, DateTimeValue now) const
{
    return statementDay(invoiceDate, now) - dayOf(now);
}

DateTimeValue StatementDates::statementDate(DateTimeValue invoiceDate, DateTimeValue now) const
{
    const DateTimeValue time = DateTime::isInCalendar(invoiceDate) ? invoiceDate : 0;
    return DateTime::combine(static_cast<DateTimeValue>(statementDay(invoiceDate, now)), time);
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

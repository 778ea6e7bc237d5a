/*
 * Works out when an invoice of a recurring log is billed next. Dates are reduced to whole days and
 * statement dates are numbered 1, 2, 3 and so on, each one period after the last. The search
 * starts at the first number that is not yet past and walks back through the transfer history to
 * the last one billed. The due list and the day count both rest on statementDate, so they agree on
 * the day.
 */
#include "mailer/StatementDates.h"

#include "logs/LogQueries.h"
#include "logs/LogSnapshot.h"
#include "mailer/MailerHelpers.h"
#include "mailer/TransferHistory.h"
#include "records/NumberHelpers.h"
#include "records/TextList.h"

#include <algorithm>
#include <cmath>

namespace bexa {

StatementDates::StatementDates(std::string_view logName)
    : m_period(LogPeriodDays(logName))
{
}

namespace {

// Drops the time of day: 100.75 becomes 100.
long long dayOf(DateTimeValue value)
{
    return static_cast<long long>(std::trunc(value));
}

} // namespace

long long StatementDates::filedDay(DateTimeValue invoiceDate, DateTimeValue now)
{
    return DateTime::isInCalendar(invoiceDate) ? dayOf(invoiceDate) : dayOf(now);
}

long long StatementDates::upcomingPeriod(DateTimeValue invoiceDate, DateTimeValue now) const
{
    const long long elapsed = dayOf(now) - filedDay(invoiceDate, now);
    // The division rounds up. With a period of 30, 30 days elapsed give (30 + 29) / 30 = 1, a date
    // that falls today, and 31 give 60 / 30 = 2. An invoice of today or dated ahead gets 1, as
    // there is no statement date 0.
    return elapsed <= 0 ? 1 : (elapsed + m_period - 1) / m_period;
}

DateTimeValue StatementDates::dateOf(long long day, DateTimeValue invoiceDate)
{
    const DateTimeValue time = DateTime::isInCalendar(invoiceDate) ? invoiceDate : 0;
    return DateTime::combine(static_cast<DateTimeValue>(day), time);
}

std::vector<DateTimeValue> StatementDates::overdueDates(std::string_view number, DateTimeValue invoiceDate,
                                                        DateTimeValue now, const TransferHistory& history) const
{
    // Filed on day 100 with a period of 30, on day 195 the upcoming number is 4, so days 190, 160
    // and 130 are tried in that order. If 130 was billed, 160 and 190 are overdue. Dates before
    // the latest billed one are not looked at.
    const long long filed = filedDay(invoiceDate, now);
    std::vector<DateTimeValue> overdue;
    // Back from the last date passed to the last one billed.
    for (long long period = upcomingPeriod(invoiceDate, now) - 1; period >= 1; --period) {
        const DateTimeValue date = dateOf(filed + period * m_period, invoiceDate);
        if (history.billed(number, date))
            break;
        overdue.push_back(date);
    }
    std::reverse(overdue.begin(), overdue.end());
    return overdue;
}

DateTimeValue StatementDates::statementDate(std::string_view number, DateTimeValue invoiceDate, DateTimeValue now,
                                            const TransferHistory& history) const
{
    const std::vector<DateTimeValue> overdue = overdueDates(number, invoiceDate, now, history);
    if (!overdue.empty())
        return overdue.front();
    return dateOf(filedDay(invoiceDate, now) + upcomingPeriod(invoiceDate, now) * m_period, invoiceDate);
}

long long StatementDates::daysUntilDue(std::string_view number, DateTimeValue invoiceDate, DateTimeValue now,
                                       const TransferHistory& history) const
{
    return dayOf(statementDate(number, invoiceDate, now, history)) - dayOf(now);
}

std::vector<std::string> StatementDates::dueWithin(const LogSnapshot& log, long long days, DateTimeValue now,
                                                   const TransferHistory& history) const
{
    std::vector<std::string> numbers;
    log.log().scan([&](std::size_t, std::span<const std::byte> bytes) {
        // The status is read from the raw bytes first, so a voided invoice is passed over without
        // decoding the whole record.
        if (IsVoidStatus(InvoiceRecord::termsOf(bytes)))
            return true;
        const InvoiceRecord record = InvoiceRecord::decode(bytes);
        const std::string number = record.InvoiceNumber;
        // Overdue invoices have a negative count and so pass any horizon from 0 up.
        if (daysUntilDue(number, record.InvoiceDate, now, history) <= days && !TextList::indexOf(numbers, number))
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
    // With 3 days left, a tag of 7 gives 3 and a tag of 0 stays 0.
    return IntMin(tag, DaysLeftInMonth(today));
}

} // namespace bexa

#pragma once

#include "platform/core/DateTime.h"

#include <string>
#include <string_view>
#include <vector>

namespace bexa {

class LogSnapshot;
class TransferHistory;

// When the invoices of a recurring log are billed again: every period (30, 91 or 182
// days by the log's name) after their date. Counted in calendar days, whatever the hour
// of the invoice's filing or of the clock: a statement date is the invoice's day plus a
// whole number of periods, at least one. Each is billed once: the statement date to bill
// is the oldest that has passed since the invoice's last transfer (or since its date)
// without one, and when none has, the first on or after today. The due list, a
// transferred invoice's date and the once-per-period check all use that one day.
class StatementDates {
public:
    explicit StatementDates(std::string_view logName);

    int periodDays() const { return m_period; }
    // The statement dates that passed unbilled since the invoice's last transfer, oldest
    // first, at the invoice's time of day. A damaged invoice date counts as today.
    std::vector<DateTimeValue> overdueDates(std::string_view number, DateTimeValue invoiceDate, DateTimeValue now,
                                            const TransferHistory& history) const;
    // The statement date to bill, at the invoice's time of day.
    DateTimeValue statementDate(std::string_view number, DateTimeValue invoiceDate, DateTimeValue now,
                                const TransferHistory& history) const;
    // Calendar days from today to the statement date to bill: below 0 when it is overdue,
    // 0 when it is today, otherwise 1 to the period (more for an invoice dated ahead); an
    // invoice filed today is next due a period from today.
    long long daysUntilDue(std::string_view number, DateTimeValue invoiceDate, DateTimeValue now,
                           const TransferHistory& history) const;

    // The numbers of the log's invoices due within days, overdue ones included (each once,
    // voided left out), in file order.
    std::vector<std::string> dueWithin(const LogSnapshot& log, long long days, DateTimeValue now,
                                       const TransferHistory& history) const;

    // Days left in the month of today: 0 on its last day.
    static int DaysLeftInMonth(DateTimeValue today);
    // A fixed horizon cut at the month's end.
    static int HorizonFor(int tag, DateTimeValue today);

private:
    // The invoice's day (days since 1899-12-30), today for a damaged date.
    static long long filedDay(DateTimeValue invoiceDate, DateTimeValue now);
    // The number of the first statement date on or after today.
    long long upcomingPeriod(DateTimeValue invoiceDate, DateTimeValue now) const;
    // The statement date on that day, at the invoice's time of day.
    static DateTimeValue dateOf(long long day, DateTimeValue invoiceDate);

    int m_period;
};

} // namespace bexa

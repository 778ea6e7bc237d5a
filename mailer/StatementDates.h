#pragma once

#include "platform/core/DateTime.h"

#include <string>
#include <string_view>
#include <vector>

namespace bexa {

class LogSnapshot;

// When the invoices of a recurring log are billed again: every period (30, 91 or 182
// days by the log's name) after their date. Counted in calendar days, whatever the hour
// of the invoice's filing or of the clock: the statement date is the invoice's day plus
// a whole number of periods, at least one, the first on or after today. The due list, a
// transferred invoice's date and the once-per-period check all use that one day.
class StatementDates {
public:
    explicit StatementDates(std::string_view logName);

    int periodDays() const { return m_period; }
    // Calendar days from today to the invoice's statement date: 0 when it is today,
    // otherwise 1 to the period (more for an invoice dated ahead); an invoice filed today
    // is next due a period from today. A damaged invoice date counts as today.
    long long daysUntilDue(DateTimeValue invoiceDate, DateTimeValue now) const;
    // The statement day, at the invoice's time of day.
    DateTimeValue statementDate(DateTimeValue invoiceDate, DateTimeValue now) const;

    // The numbers of the log's invoices due within days (each once, voided left out),
    // in file order.
    std::vector<std::string> dueWithin(const LogSnapshot& log, long long days, DateTimeValue now) const;

    // Days left in the month of today: 0 on its last day.
    static int DaysLeftInMonth(DateTimeValue today);
    // A fixed horizon cut at the month's end.
    static int HorizonFor(int tag, DateTimeValue today);

private:
    // The statement day's number (days since 1899-12-30).
    long long statementDay(DateTimeValue invoiceDate, DateTimeValue now) const;

    int m_period;
};

} // namespace bexa

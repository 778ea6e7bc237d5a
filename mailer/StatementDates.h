#pragma once

#include "platform/core/DateTime.h"

#include <string>
#include <string_view>
#include <vector>

namespace bexa {

class LogSnapshot;

// When the invoices of a recurring log are billed again: every period (30, 91 or 182
// days by the log's name) after their date. The due list, a transferred invoice's date
// and the once-per-period check all use the statement date computed here.
class StatementDates {
public:
    explicit StatementDates(std::string_view logName);

    int periodDays() const { return m_period; }
    // Whole days from now to the invoice's next statement date: 0 when today is one (a
    // whole number of periods after its date, at least one), otherwise 1 to the period;
    // an invoice filed today is next due a period from now.
    long long daysUntilDue(DateTimeValue invoiceDate, DateTimeValue now) const;
    // now plus daysUntilDue.
    DateTimeValue statementDate(DateTimeValue invoiceDate, DateTimeValue now) const;

    // The numbers of the log's invoices due within days (each once, voided left out),
    // in file order.
    std::vector<std::string> dueWithin(const LogSnapshot& log, long long days, DateTimeValue now) const;

    // Days left in the month of today: 0 on its last day.
    static int DaysLeftInMonth(DateTimeValue today);
    // A fixed horizon cut at the month's end.
    static int HorizonFor(int tag, DateTimeValue today);

private:
    int m_period;
};

} // namespace bexa

#pragma once

#include "logs/SearchTerm.h"
#include "platform/core/DateTime.h"
#include "records/DataFile.h"

#include <array>
#include <string>
#include <string_view>

namespace bexa {

// Searching invoice logs, classifying logs by name and moving invoices between logs,
// shared by the viewer and the mailer. Text tests are exact substring tests.

// The invoice matches the term: an aging, day-of-month or date-range term, or the term
// inside one of its texts, its shipping or credit printed in general format, or its
// invoice date printed "mmmm dd, yyyy". A voided invoice matches only when includeVoided.
// An invoice date outside the calendar (a damaged record) matches no date test.
bool InvoiceMatches(const InvoiceRecord& record, const SearchTerm& term, bool includeVoided);
bool InvoiceMatches(const InvoiceRecord& record, std::string_view term, bool includeVoided);
// The term inside one of the item's texts or its amounts printed in general format.
bool ItemMatches(const InvoiceItemRecord& item, const SearchTerm& term);
bool ItemMatches(const InvoiceItemRecord& item, std::string_view term);
// The term inside one of an item's amounts (Quantity, Tax1, Tax2, UnitCost) as stored,
// printed in general format.
bool ItemAmountsMatch(const InvoiceItemRecord::StoredAmounts& amounts, const SearchTerm& term);
// The term inside an invoice's ShippingCost or Credit printed in general format.
bool InvoiceAmountsMatch(const std::array<double, 2>& amounts, const SearchTerm& term);
// A voided invoice is left out of a search that does not include voided ones.
bool LeftOutAsVoided(std::string_view status, bool includeVoided);

// "AGING: n": the invoice is n days old or older and its status is not "PAID".
bool MatchesAgingTerm(std::string_view status, const SearchTerm& term, DateTimeValue invoiceDate);
bool MatchesAgingTerm(std::string_view status, std::string_view term, DateTimeValue invoiceDate);
// "DATES: a - b" (days a to b of the month) or "DATES: a, b" (day a or day b).
bool MatchesDatesTerm(const SearchTerm& term, DateTimeValue invoiceDate);
bool MatchesDatesTerm(std::string_view term, DateTimeValue invoiceDate);
// "date - date" in the locale's short date format, both days whole.
bool InDateRange(const SearchTerm& term, DateTimeValue invoiceDate);
bool InDateRange(std::string_view term, DateTimeValue invoiceDate);

// Upper-cased, the status holds "VOID" but not "AVOID".
bool IsVoidStatus(std::string_view status);
// Some record's upper-cased status holds "VOID" (a status with "AVOID" counts too).
bool LogHasVoided(const LogFile& log);
// The title holds "invoice", "receipt" or "statement", ignoring case.
bool IsSalesDocument(std::string_view title);
bool SameDay(DateTimeValue a, DateTimeValue b);

// The viewer's chart totals.
using SalesTotals = std::array<double, 200>;
void ClearTotals(SalesTotals& totals);

// Log names may carry a folder; the file-name part follows the last "/", "\" or ":".
bool IsRecurringLog(std::string_view logName);
// "yyyy.bwl": a file name of exactly 8 characters.
bool IsAnnualLogName(std::string_view logName);
// The file name up to its first ".", first letter upper case; empty without a ".".
std::string LogTitle(std::string_view logName);
// 30 for a monthly log, 91 for a quarterly one, otherwise 182.
int LogPeriodDays(std::string_view logName);
// Now for a log that is not recurring; otherwise the end of the invoice's current period
// (a full period from now for an invoice date outside the calendar).
DateTimeValue NextStatementDate(const InvoiceRecord& record, std::string_view logName);

// Appends the invoice with this number, renumbered and dated to its next statement date,
// to the target log, and its items, renumbered, to the target item file. The source
// files stay as they are; a source that is also the target works too.
void TransferInvoice(std::string_view logName, std::string_view number, const LogFile& sourceLog,
                     ItemFile& targetItems, LogFile& targetLog, std::string_view newNumber,
                     const ItemFile& sourceItems);

// The first character upper case (a-z only), the rest unchanged.
std::string CapitalizeFirst(std::string_view text);

} // namespace bexa

/*
 * Decides whether a record matches a search term, reads a log's kind and period from its file
 * name, and copies an invoice into another log under a new number. The matching overloads that
 * take the term as text parse it into a SearchTerm and pass it on to the overloads that hold the
 * tests. InvoiceMatches joins the special-term tests with those on texts, amounts and the printed
 * date. TransferInvoice gets its new date from NextStatementDate, which builds on the file-name
 * functions. No state is kept between calls, but ages and statement dates depend on the clock.
 */
#include "logs/LogQueries.h"

#include "platform/core/Clock.h"
#include "platform/core/Formatting.h"
#include "records/InvoiceLogRoutines.h"
#include "records/RecordBytes.h"
#include "records/StringHelpers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bexa {

namespace {

bool anyOccursInNumber(const auto& amounts, const SearchTerm& term)
{
    return std::ranges::any_of(amounts, [&](const auto& amount) { return term.occursInNumber(amount); });
}

bool occursInBlock(const CustomerRecord& block, const SearchTerm& term)
{
    return term.occursIn(block.Name)
        || std::ranges::any_of(block.Lines, [&](const std::string& line) { return term.occursIn(line); });
}

std::string_view fileNamePart(std::string_view logName)
{
    // "books/monthly.bwl" gives "monthly.bwl"; a name that ends in a separator gives an empty
    // part.
    const std::size_t separator = logName.find_last_of("/\\:");
    return separator == std::string_view::npos ? logName : logName.substr(separator + 1);
}

} // namespace

bool InvoiceMatches(const InvoiceRecord& record, const SearchTerm& term, bool includeVoided)
{
    // Tested before any match, so that not even an aging or date term brings back a voided
    // invoice.
    if (LeftOutAsVoided(record.Terms, includeVoided))
        return false;
    // A special term that fails here is still looked for as plain text below.
    if (MatchesAgingTerm(record.Terms, term, record.InvoiceDate)
        || MatchesDatesTerm(term, record.InvoiceDate) || InDateRange(term, record.InvoiceDate))
        return true;
    for (const std::string* field : {&record.InvoiceNumber, &record.ShipVia, &record.InvoiceType,
                                     &record.Terms, &record.Notations, &record.StatementMessage}) {
        if (term.occursIn(*field))
            return true;
    }
    if (occursInBlock(record.Seller, term) || occursInBlock(record.SoldTo, term)
        || occursInBlock(record.BillTo, term))
        return true;
    if (InvoiceAmountsMatch({record.ShippingCost, record.Credit}, term))
        return true;
    // The order matters: the cheap term test spares most of the formatting, and the calendar test
    // keeps a damaged date away from formatDateTime.
    return term.mayOccurInDate() && DateTime::isInCalendar(record.InvoiceDate)
        && term.occursIn(Format::formatDateTime("mmmm dd, yyyy", record.InvoiceDate));
}

bool InvoiceMatches(const InvoiceRecord& record, std::string_view term, bool includeVoided)
{
    // Parses the term anew on each call; a loop over many records should build one SearchTerm and
    // use the other overload.
    return InvoiceMatches(record, SearchTerm(term), includeVoided);
}

bool ItemMatches(const InvoiceItemRecord& item, const SearchTerm& term)
{
    return term.occursIn(item.InvoiceNumber) || term.occursIn(item.ProductID)
        || term.occursIn(item.ProductName) || term.occursIn(item.Description)
        || anyOccursInNumber(std::array{item.Quantity, item.Tax1, item.Tax2, item.UnitCost}, term);
}

bool ItemAmountsMatch(const InvoiceItemRecord::StoredAmounts& amounts, const SearchTerm& term)
{
    return term.occursInAnyNumber(amounts);
}

bool InvoiceAmountsMatch(const std::array<double, 2>& amounts, const SearchTerm& term)
{
    // LogSearch also calls this with amounts taken from undecoded bytes, so both routes must keep
    // sharing this one test.
    return anyOccursInNumber(amounts, term);
}

bool LeftOutAsVoided(std::string_view status, bool includeVoided)
{
    return !includeVoided && IsVoidStatus(status);
}

bool ItemMatches(const InvoiceItemRecord& item, std::string_view term)
{
    return ItemMatches(item, SearchTerm(term));
}

bool MatchesAgingTerm(std::string_view status, const SearchTerm& term, DateTimeValue invoiceDate)
{
    if (!term.agingDays() || !DateTime::isInCalendar(invoiceDate))
        return false;
    // The age keeps its fraction of a day: an invoice dated noon 30 days ago is about 29.9 days
    // old at 10:00, and "AGING: 30" takes it from noon on.
    const long double age = static_cast<long double>(Clock::now()) - invoiceDate;
    // The whole status must be "PAID", in any case, to stop the aging; "Paid in part" still ages.
    return *term.agingDays() <= age && UpCaseString(status) != "PAID";
}

bool MatchesAgingTerm(std::string_view status, std::string_view term, DateTimeValue invoiceDate)
{
    return MatchesAgingTerm(status, SearchTerm(term), invoiceDate);
}

bool MatchesDatesTerm(const SearchTerm& term, DateTimeValue invoiceDate)
{
    if (!term.days() || !DateTime::isInCalendar(invoiceDate))
        return false;
    const SearchTerm::Days& days = *term.days();
    const long double day = DateTime::decodeDate(invoiceDate).day;
    // Both ends count: 5 and 10 take days 5 to 10. A first day above the second matches nothing.
    if (days.separator == SearchTerm::DaySeparator::Range)
        return days.first <= day && day <= days.second;
    return day == days.first || day == days.second;
}

bool MatchesDatesTerm(std::string_view term, DateTimeValue invoiceDate)
{
    return MatchesDatesTerm(SearchTerm(term), invoiceDate);
}

bool InDateRange(const SearchTerm& term, DateTimeValue invoiceDate)
{
    // Compared with the time of day included, so the range's end has to lie at the close of its
    // last day for that day to count whole.
    return term.dateRange() && DateTime::isInCalendar(invoiceDate)
        && term.dateRange()->start <= invoiceDate
        && invoiceDate <= term.dateRange()->end;
}

bool InDateRange(std::string_view term, DateTimeValue invoiceDate)
{
    return InDateRange(SearchTerm(term), invoiceDate);
}

bool IsVoidStatus(std::string_view status)
{
    const std::string upper = UpCaseString(status);
    // One "AVOID" anywhere outweighs a "VOID" elsewhere in the status.
    return Contains(upper, "VOID") && !Contains(upper, "AVOID");
}

bool LogHasVoided(const LogFile& log)
{
    InvoiceRecord record;
    // Just the status is taken from the raw bytes for the test. The record is there because
    // findFirst asks for one; the answer is whether anything was found.
    return log
        .findFirst(
            [](std::span<const std::byte> bytes) {
                return Contains(UpCaseString(InvoiceRecord::termsOf(bytes)), "VOID");
            },
            record)
        .has_value();
}

bool IsSalesDocument(std::string_view title)
{
    const std::string lower = LowerCaseString(title);
    return Contains(lower, "invoice") || Contains(lower, "receipt") || Contains(lower, "statement");
}

bool SameDay(DateTimeValue a, DateTimeValue b)
{
    // The fraction of a date value is its time of day, so cutting it off leaves the day.
    return std::trunc(a) == std::trunc(b);
}

void ClearTotals(SalesTotals& totals)
{
    totals.fill(0.0);
}

bool IsRecurringLog(std::string_view logName)
{
    const std::string_view name = fileNamePart(logName);
    return Contains(name, "monthly") || Contains(name, "quarterly") || Contains(name, "semiannual");
}

bool IsAnnualLogName(std::string_view logName)
{
    // "1998.bwl" is 4 + 1 + 3 = 8 characters; the length alone decides, not the digits or the
    // extension.
    return fileNamePart(logName).size() == 8;
}

std::string LogTitle(std::string_view logName)
{
    const std::string_view name = fileNamePart(logName);
    // The first dot ends the title: "monthly.old.bwl" becomes "Monthly".
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos)
        return {};
    return CapitalizeFirst(name.substr(0, dot));
}

int LogPeriodDays(std::string_view logName)
{
    // The file name alone: a folder called "monthly" says nothing about the log.
    const std::string_view name = fileNamePart(logName);
    if (Contains(name, "monthly"))
        return 30;
    if (Contains(name, "quarterly"))
        return 91;
    // Reached by semiannual logs and by names of no known period, so callers test IsRecurringLog
    // first, as NextStatementDate does.
    return 182;
}

DateTimeValue NextStatementDate(const InvoiceRecord& record, std::string_view logName)
{
    const DateTimeValue now = Clock::now();
    if (!IsRecurringLog(logName))
        return now;
    const long long period = LogPeriodDays(logName);
    // A damaged invoice date counts as today's: the invoice starts a full period.
    const DateTimeValue invoiceDate = DateTime::isInCalendar(record.InvoiceDate) ? record.InvoiceDate : now;
    // Whole calendar days, so neither the hour of filing nor the clock's moves the date.
    const long long days = static_cast<long long>(std::trunc(now)) - static_cast<long long>(std::trunc(invoiceDate));
    // With a period of 30, an invoice 40 days old gives 30 - 40 % 30 = 20 days from now, and one
    // exactly 30 days old a full 30. One dated 5 days ahead has days = -5, which gives 35, a
    // period after its own date.
    return now + static_cast<double>(period - days % period);
}

void TransferInvoice(std::string_view logName, std::string_view number, const LogFile& sourceLog,
                     ItemFile& targetItems, LogFile& targetLog, std::string_view newNumber,
                     const ItemFile& sourceItems)
{
    InvoiceRecord record;
    // An unknown number ends here, before either target is touched.
    if (!FindInvoice(sourceLog, number, record))
        return;
    // Cut once and used for both the invoice and its lines, so a long number cannot leave them
    // under different numbers.
    const std::string renumbered = RecordBytes::cut(newNumber, InvoiceRecord::InvoiceNumberLength);

    // Collected before anything is appended, so a log that is its own target ends.
    std::vector<InvoiceItemRecord> lines;
    sourceItems.scan([&](std::size_t, std::span<const std::byte> bytes) {
        if (InvoiceItemRecord::numberOf(bytes) == number) {
            lines.push_back(InvoiceItemRecord::decode(bytes));
            lines.back().InvoiceNumber = renumbered;
        }
        return true;
    });

    // Has to read the old invoice date before this assignment replaces it.
    record.InvoiceDate = NextStatementDate(record, logName);
    record.InvoiceNumber = renumbered;
    targetLog.append(record);
    targetItems.append(std::span<const InvoiceItemRecord>(lines));
}

std::string CapitalizeFirst(std::string_view text)
{
    std::string result(text);
    // Tests the plain range a-z, so digits, accented bytes and capitals stay as they are whatever
    // the locale.
    if (!result.empty() && result[0] >= 'a' && result[0] <= 'z')
        result[0] = static_cast<char>(result[0] - 'a' + 'A');
    return result;
}

} // namespace bexa

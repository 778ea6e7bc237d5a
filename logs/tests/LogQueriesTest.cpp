/*
 * Tests how invoice and item records are matched against search terms, how log names and statement
 * dates are worked out, and how an invoice is copied from one log to another. The fixture is given
 * noon on December 20, 1998 as the current time, so ages and next dates come out as fixed numbers.
 * Simple cases build a record with invoice() and at() and ask the matching functions directly;
 * cases that need files open logs and item files and append to them. The closing search test takes
 * record-by-record matching as the reference and requires the whole-file searches of LogSearch to
 * give the same answers.
 */
#include "logs/DateTimeRec.h"
#include "logs/LogQueries.h"
#include "logs/LogSearch.h"
#include "logs/tests/FixtureLogs.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/ProgramFolder.h"
#include "records/InvoiceLogRoutines.h"
#include "records/Real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <unistd.h>

namespace bexa {
namespace {

class LogQueries : public FixtureLogs {
protected:
    // at() runs here before the object exists, which works because it is static and touches no
    // member.
    LogQueries()
        : FixtureLogs(at(1998, 12, 20, 12))
    {
    }

    // The default amounts 3.5 and 5 hold no digit 0, and ZeroMatchesZeroAmounts depends on that.
    // One date fills both the invoice date and the credit date, so a date term cannot tell the two
    // apart in these tests.
    static InvoiceRecord invoice(const std::string& number, DateTimeValue date,
                                 const std::string& terms = "DUE ON RECEIPT")
    {
        InvoiceRecord record;
        record.InvoiceNumber = number;
        record.InvoiceDate = date;
        record.CreditDate = date;
        record.Terms = terms;
        record.ShippingCost = 3.5;
        record.Credit = 5;
        record.SoldTo.Name = "Ann Lee";
        record.BillTo.Lines[0] = "Acme Widgets";
        return record;
    }

    // Adds a day number and a fraction of a day, so plain arithmetic on the result counts in days:
    // now - 29.9 is 2.4 hours short of 30 full days. The hour defaults to noon.
    static DateTimeValue at(int year, int month, int day, int hour = 12, int minute = 0, int second = 0)
    {
        return DateTime::encodeDate(year, month, day) + DateTime::encodeTime(hour, minute, second);
    }

};

TEST_F(LogQueries, PlainTextOccursInTheRecordsTexts)
{
    const InvoiceRecord record = invoice("A-17", at(1998, 12, 5));
    // Dates are searched as text with the month's name and a two-digit day, so "December 05" is
    // found while "December 5," and "12/05/98" are not. An empty term matches nothing rather than
    // everything.
    const std::pair<const char*, bool> cases[] = {
        {"A-17", true},      {"Ann", true},          {"Widgets", true},  {"widgets", false},
        {"RECEIPT", true},   {"3.5", true},          {"5", true},        {"December 05", true},
        {"December 5,", false}, {"12/05/98", false}, {"", false},        {"Zzz", false},
    };
    for (const auto& [term, matches] : cases)
        EXPECT_EQ(InvoiceMatches(record, term, false), matches) << term;
}

TEST_F(LogQueries, IgnoringCaseUpperCasesBothSides)
{
    const InvoiceRecord record = invoice("a-17", at(1998, 12, 5));
    // The record's number is lower case and the term "A-17" upper case, while "widgets" is the
    // other way round, so folding only one side would fail one of them.
    const std::pair<const char*, bool> cases[] = {
        {"widgets", true}, {"A-17", true}, {"december 05", true}, {"ann lee", true},
        {"Zzz", false},    {"", false},
    };
    for (const auto& [term, matches] : cases)
        EXPECT_EQ(InvoiceMatches(record, SearchTerm(term, SearchTerm::LetterCase::IgnoringCase), false),
                  matches)
            << term;
    // Without a letter case argument a SearchTerm compares exactly, so "widgets" misses "Widgets".
    EXPECT_FALSE(InvoiceMatches(record, SearchTerm("widgets"), false));
}

TEST_F(LogQueries, ZeroMatchesZeroAmounts)
{
    // The day must be free of zeros as well: the 5th is written "December 05" and would match "0"
    // by itself.
    InvoiceRecord record = invoice("A", at(1998, 12, 15));
    EXPECT_FALSE(InvoiceMatches(record, "0", false)); // 3.5, 5 and December 15, 1998
    record.Credit = 0;
    EXPECT_TRUE(InvoiceMatches(record, "0", false));
}

TEST_F(LogQueries, DayOfMonthTerms)
{
    struct Case {
        const char* term;
        int day;
        bool matches;
    };
    // A dash gives a range with both ends included, and a comma gives separate days, so "5,20"
    // leaves out day 10. A single day, a missing colon or a start that is not a number matches no
    // day at all, even where the day would fit, as with "DATES: 7" on the 7th.
    const Case cases[] = {
        {"DATES: 1 - 15", 1, true},  {"DATES: 1 - 15", 15, true}, {"DATES: 1 - 15", 16, false},
        {"dates:5,20", 5, true},     {"dates:5,20", 20, true},    {"dates:5,20", 10, false},
        {"DATES: 7", 7, false},      {"DATES 1 - 15", 7, false},  {"DATES: x - 15", 7, false},
        {"Dates: 10-10", 10, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesDatesTerm(c.term, at(1998, 11, c.day)), c.matches) << c.term << " day " << c.day;
}

TEST_F(LogQueries, AgingTerms)
{
    // The age must reach the full number of days: exactly 30 matches, 29.9 does not.
    EXPECT_TRUE(MatchesAgingTerm("NET 30", "aging: 30", now - 30));
    EXPECT_FALSE(MatchesAgingTerm("NET 30", "aging: 30", now - 29.9));
    // A status of "paid" in either case takes the invoice out of aging, but only as the whole
    // text: "PAID IN FULL" on the next line still ages.
    EXPECT_FALSE(MatchesAgingTerm("paid", "AGING: 30", now - 40));
    EXPECT_TRUE(MatchesAgingTerm("PAID IN FULL", "AGING: 30", now - 40));
    // The aging check does not look at voiding. InvoiceMatches leaves voided invoices out by its
    // last argument, as the two calls at the end of this test show.
    EXPECT_TRUE(MatchesAgingTerm("VOID", "AGING:30", now - 40));
    EXPECT_FALSE(MatchesAgingTerm("NET 30", "AGING: thirty", now - 40));
    EXPECT_FALSE(MatchesAgingTerm("NET 30", "AGING 30", now - 40));

    const InvoiceRecord voided = invoice("V", now - 40, "VOID");
    EXPECT_FALSE(InvoiceMatches(voided, "AGING: 30", false));
    EXPECT_TRUE(InvoiceMatches(voided, "AGING: 30", true));
}

TEST_F(LogQueries, DateRanges)
{
    const char* term = "12/01/98 - 12/15/98";
    // The last day counts almost to its end: 23:58 is inside and 23:59:30 is outside. The first
    // day counts from midnight.
    EXPECT_TRUE(InDateRange(term, at(1998, 12, 15, 23, 58)));
    EXPECT_FALSE(InDateRange(term, at(1998, 12, 15, 23, 59, 30)));
    EXPECT_TRUE(InDateRange(term, at(1998, 12, 1, 0, 0)));
    EXPECT_FALSE(InDateRange(term, at(1998, 11, 30, 23, 59)));
    // One date alone is not a range, even when it is the invoice's own day, and InvoiceMatches
    // does not find it as text either.
    EXPECT_FALSE(InDateRange("12/15/98", at(1998, 12, 15)));
    EXPECT_FALSE(InDateRange("12/01/98 - soon", at(1998, 12, 15)));
    EXPECT_FALSE(InvoiceMatches(invoice("A", at(1998, 12, 15)), "12/15/98", true));
    EXPECT_TRUE(InvoiceMatches(invoice("A", at(1998, 12, 15)), term, true));
}

TEST_F(LogQueries, DateRangesWhereTheDateSeparatorIsADash)
{
    // With a dash as separator the term holds five dashes, and only the middle one divides the
    // range. The two formats put the year first and last, so the split cannot rely on one field
    // order.
    for (const char* format : {"yyyy-MM-dd", "dd-MM-yy"}) {
        LocaleInfo locale = LocaleInfo::us();
        locale.shortDateFormat = format;
        locale.dateSeparator = '-';
        LocaleInfo::setCurrent(locale);
        const std::string term = std::string(format).starts_with("yyyy")
            ? "1998-12-01 - 1998-12-15"
            : "01-12-98 - 15-12-98";
        EXPECT_TRUE(InDateRange(term, at(1998, 12, 15, 23, 58))) << term;
        EXPECT_TRUE(InDateRange(term, at(1998, 12, 1, 0, 0))) << term;
        EXPECT_FALSE(InDateRange(term, at(1998, 12, 15, 23, 59, 30))) << term;
        EXPECT_FALSE(InDateRange(term, at(1998, 11, 30, 23, 59))) << term;
    }
}

TEST_F(LogQueries, VoidedInvoices)
{
    const InvoiceRecord voided = invoice("A", at(1998, 12, 5), "VOID - merged");
    EXPECT_FALSE(InvoiceMatches(voided, "Ann", false));
    EXPECT_TRUE(InvoiceMatches(voided, "Ann", true));
    // The status has to begin with the word, in either case: "VOID - merged" counts as voided
    // above, "AVOID LATE FEES" does not.
    EXPECT_TRUE(IsVoidStatus("void"));
    EXPECT_FALSE(IsVoidStatus("AVOID LATE FEES"));
    EXPECT_FALSE(IsVoidStatus("PAID"));

    LogFile log = OpenLogFile("12-1998.bwl");
    log.append(invoice("A", now, "NET 30"));
    EXPECT_FALSE(LogHasVoided(log));
    // LogHasVoided is wider than IsVoidStatus: terms that merely contain "void" are enough for it,
    // so the two cannot be swapped for each other.
    log.append(invoice("B", now, "avoid late fees"));
    EXPECT_TRUE(LogHasVoided(log));
}

TEST_F(LogQueries, ItemsMatchTheirTextsAndPrintedAmounts)
{
    InvoiceItemRecord item;
    item.InvoiceNumber = "A-17";
    item.ProductID = "W-1";
    item.ProductName = "Widget";
    item.Description = "Blue widget";
    item.Quantity = 2;
    item.Tax1 = 7.5;
    // Rounding to Real48 loses digits, and the amount's text becomes 19.9899999999907. The term
    // "19.99" does not occur in that text, so it finds nothing.
    item.UnitCost = Real48::round(19.99L);
    const std::pair<const char*, bool> cases[] = {
        {"A-17", true}, {"Blue", true}, {"7.5", true}, {"19.9899999999907", true},
        {"19.99", false}, {"blue", false}, {"", false},
    };
    for (const auto& [term, matches] : cases)
        EXPECT_EQ(ItemMatches(item, term), matches) << term;
}

TEST_F(LogQueries, LogNames)
{
    // The title is the file name without folder and extension, with its first letter raised; both
    // slash styles end a folder. A name without an extension gives an empty title.
    EXPECT_EQ(LogTitle("C:\\logs\\12-1998.bwl"), "12-1998");
    EXPECT_EQ(LogTitle("/srv/logs/monthly.bwl"), "Monthly");
    EXPECT_EQ(LogTitle("1998.bwl"), "1998");
    EXPECT_EQ(LogTitle("noextension"), "");
    EXPECT_FALSE(IsAnnualLogName("C:\\logs\\12-1998.bwl"));
    EXPECT_TRUE(IsAnnualLogName("/srv/1998.bwl"));
    EXPECT_TRUE(IsRecurringLog("/srv/quarterly.bwl"));
    // Only the file name decides, not a folder called "monthly", and the name is compared with its
    // case, so "Monthly.bwl" is not recurring.
    EXPECT_FALSE(IsRecurringLog("/srv/monthly/12-1998.bwl"));
    EXPECT_FALSE(IsRecurringLog("Monthly.bwl"));

    EXPECT_EQ(LogPeriodDays("monthly.bwl"), 30);
    EXPECT_EQ(LogPeriodDays("quarterly.bwl"), 91);
    EXPECT_EQ(LogPeriodDays("semiannual.bwl"), 182);
    // A log that is not recurring gets the same 182 days as a semiannual one.
    EXPECT_EQ(LogPeriodDays("12-1998.bwl"), 182);
    EXPECT_EQ(LogPeriodDays("/srv/monthly/quarterly.bwl"), 91); // the folder does not count
}

TEST_F(LogQueries, NextStatementDate)
{
    // The next date falls on a whole number of periods after the invoice date. Here 100 days have
    // passed, 100 mod 91 is 9, and 91 - 9 leaves 82 days to go. In the monthly case below, 65 mod
    // 30 is 5, which leaves 25.
    EXPECT_EQ(NextStatementDate(invoice("A", now - 100.3), "quarterly.bwl"), now + 82);
    EXPECT_EQ(NextStatementDate(invoice("A", now), "/srv/monthly.bwl"), now + 30);
    EXPECT_EQ(NextStatementDate(invoice("A", now - 65), "monthly.bwl"), now + 25);
    // A log that is not recurring has no period to complete, so the answer is the current time
    // however old the invoice is.
    EXPECT_EQ(NextStatementDate(invoice("A", now - 1000), "12-1998.bwl"), now);
}

TEST_F(LogQueries, NextStatementDateCountsCalendarDaysWhateverTheHour)
{
    // From the 17th to the 18th is one calendar day at any hour, so 29 of 30 days remain and the
    // result is January 16. Counting elapsed 24-hour spans would give zero days at 8:30 and move
    // the result to January 17.
    const DateTimeValue filed = at(1998, 12, 17, 16, 50);
    for (const int hour : {0, 8, 16, 17, 23}) {
        Clock::setForTesting(at(1998, 12, 18, hour, 30));
        EXPECT_EQ(std::trunc(NextStatementDate(invoice("A", filed), "monthly.bwl")), std::trunc(at(1999, 1, 16))) << hour;
    }
    // Puts the clock back to the fixture's time after the loop left it at 23:30 on December 18.
    Clock::setForTesting(now);
}

TEST_F(LogQueries, DamagedDateDoesNotMatchAndTheSearchGoesOn)
{
    // A value that is not a number and two far beyond any calendar date, one on each side. They
    // must count as no match and must not stop the search before the sound record after them.
    const DateTimeValue damagedDates[] = {std::numeric_limits<double>::quiet_NaN(), 1e12, -1e12};
    // Each term matches the sound invoice by its date only.
    const char* terms[] = {"November", "DATES: 1-10", "AGING: 30"};
    for (std::size_t i = 0; i < std::size(damagedDates); ++i) {
        const DateTimeValue damaged = damagedDates[i];
        // Each damaged value gets a log of its own, so the damaged record is at index 0 and the
        // sound one at index 1 every time.
        LogFile log = OpenLogFile("damaged" + std::to_string(i) + ".bwl");
        log.append(invoice("D-1", damaged));
        // November 5 lies within days 1 to 10 and is 45 days old at the fixture's time, so all
        // three terms find it.
        log.append(invoice("S-1", at(1998, 11, 5)));
        for (const char* text : terms) {
            const SearchTerm term(text);
            EXPECT_FALSE(InvoiceMatches(*log.read(0), term, false)) << damaged << " " << text;
            EXPECT_EQ(LogSearch::matchingInvoices(log, term, false), std::vector<std::size_t>{1})
                << damaged << " " << text;
        }
    }
}

TEST_F(LogQueries, NextStatementDateOfADamagedDateStartsAFullPeriod)
{
    for (const DateTimeValue damaged : {std::numeric_limits<double>::quiet_NaN(), 1e12, -1e12}) {
        // With no usable date no days count as elapsed, so a whole period of 30 days is left.
        EXPECT_EQ(NextStatementDate(invoice("A", damaged), "monthly.bwl"), now + 30) << damaged;
        EXPECT_EQ(NextStatementDate(invoice("A", damaged), "12-1998.bwl"), now) << damaged;
    }
}

TEST_F(LogQueries, TransferInvoiceCopiesTheInvoiceAndItsItems)
{
    LogFile source = OpenLogFile("quarterly.bwl");
    ItemFile sourceItems = OpenItemFile("quarterly.bwi");
    source.append(invoice("Q-1", now - 100.3));
    for (const char* product : {"one", "two", "three"}) {
        InvoiceItemRecord item;
        item.InvoiceNumber = "Q-1";
        item.ProductName = product;
        sourceItems.append(item);
        // The same line is stored again under "q-1". Numbers are compared with their case, so only
        // three of the six items may be copied.
        item.InvoiceNumber = "q-1";
        sourceItems.append(item);
    }
    LogFile target = OpenLogFile("12-1998.bwl");
    ItemFile targetItems = OpenItemFile("12-1998.bwi");
    // At 34 characters this is longer than the 25 that the number field keeps. Invoice and items
    // must be cut alike, or the copied items would no longer belong to the copied invoice.
    const std::string newNumber = "NEW-" + std::string(30, '9');

    // The path passed first names the source log and sets the period: quarterly gives the 82 days
    // worked out in NextStatementDate.
    TransferInvoice(folder.file("quarterly.bwl").string(), "Q-1", source, targetItems, target, newNumber,
                    sourceItems);
    ASSERT_EQ(target.count(), 1u);
    ASSERT_EQ(targetItems.count(), 3u);
    const std::string cut = newNumber.substr(0, 25);
    EXPECT_EQ(target.read(0)->InvoiceNumber, cut);
    EXPECT_EQ(target.read(0)->InvoiceDate, now + 82);
    EXPECT_EQ(target.read(0)->SoldTo.Name, "Ann Lee");
    EXPECT_EQ(targetItems.read(2)->ProductName, "three");
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(targetItems.read(i)->InvoiceNumber, cut);
    EXPECT_EQ(source.count(), 1u);
    EXPECT_EQ(sourceItems.count(), 6u);
    EXPECT_EQ(source.read(0)->InvoiceNumber, "Q-1");

    // A number the source does not hold adds nothing to the target and raises no error.
    TransferInvoice("12-1998.bwl", "missing", source, targetItems, target, "X", sourceItems);
    EXPECT_EQ(target.count(), 1u);
}

TEST_F(LogQueries, TransferIntoTheSameLogEnds)
{
    LogFile log = OpenLogFile("monthly.bwl");
    ItemFile items = OpenItemFile("monthly.bwi");
    log.append(invoice("M-1", now));
    InvoiceItemRecord item;
    item.InvoiceNumber = "M-1";
    items.append(item);
    items.append(item);

    // Source and target are the same files and the new number equals the old one, so every copy
    // would itself qualify for copying. The records present at the start must bound the work, or
    // it would never end.
    TransferInvoice("monthly.bwl", "M-1", log, items, log, "M-1", items);
    EXPECT_EQ(log.count(), 2u);
    EXPECT_EQ(items.count(), 4u);
}

TEST_F(LogQueries, SmallHelpers)
{
    EXPECT_EQ(CapitalizeFirst("monthly"), "Monthly");
    // The byte E9 lies outside ASCII and is left as it is.
    EXPECT_EQ(CapitalizeFirst("\xE9t\xE9"), "\xE9t\xE9");
    EXPECT_EQ(CapitalizeFirst(""), "");
    for (const char* title : {"INVOICE", "TAX INVOICE", "RECEIPT", "STATEMENT", "Rent invoice"})
        EXPECT_TRUE(IsSalesDocument(title)) << title;
    for (const char* title : {"ESTIMATE", "QUOTE", "NOT A BILL", "PURCHASE ORDER"})
        EXPECT_FALSE(IsSalesDocument(title)) << title;
    EXPECT_TRUE(SameDay(at(1998, 12, 5, 1), at(1998, 12, 5, 23)));
    EXPECT_FALSE(SameDay(at(1998, 12, 5, 23), at(1998, 12, 6, 0)));
    SalesTotals totals;
    // Filled with a nonzero value first, so the zero read afterwards can only come from
    // ClearTotals.
    totals.fill(3);
    ClearTotals(totals);
    EXPECT_EQ(totals[199], 0.0);

    DateTimeRec holder;
    // A new DateTimeRec starts at the current time of the pinned clock.
    EXPECT_EQ(holder.Value, now);
    EXPECT_EQ(holder.FormatAs("mm/dd/yyyy"), "12/20/1998");
}

TEST_F(LogQueries, WholeFileSearchesAgreeWithRecordByRecordMatching)
{
    LogFile log = OpenLogFile("12-1998.bwl");
    ItemFile items = OpenItemFile("12-1998.bwi");
    // Invoice 3 and its item hold "12.75" in their bytes only across two fields: a full
    // 15-character text ending in "12", then the next text's length byte 46 ('.') and "75".
    const std::string endsIn12 = "Road freight 12";
    const std::string startsWith75 = "75 pallets" + std::string(36, '*');
    for (int i = 0; i < 40; ++i) {
        // Invoices 0, 7, 14, 21, 28 and 35 are voided. Number 10 only contains the word, and the
        // searches must still keep it.
        const char* status = i % 7 == 0 ? "VOID" : i == 10 ? "AVOID LATE FEES" : "NET 30";
        // The remainder keeps the day between 1 and 28, always valid in November; invoice 28 is
        // back on the 1st.
        InvoiceRecord record = invoice("N" + std::to_string(i), at(1998, 11, 1 + i % 28), status);
        record.ShippingCost = i % 3;
        // Every fifth invoice has a credit of 12.75 and the others a negative one, which gives
        // "-1" and "-3" something to find. The item's Tax1 below follows the same rule of five.
        record.Credit = i % 5 == 0 ? 12.75 : -i;
        InvoiceItemRecord item;
        item.InvoiceNumber = record.InvoiceNumber;
        item.ProductName = i % 5 == 0 ? "Gadget" : "Widget";
        item.UnitCost = Real48::round(i * 1.25L);
        item.Quantity = i % 4 + 1;
        item.Tax1 = i % 5 == 0 ? Real48::round(12.75L) : 0;
        item.Tax2 = i % 6 == 0 ? -10 : 0;
        item.Description = "Size " + std::to_string(i);
        if (i == 3) {
            record.ShipVia = endsIn12;
            record.InvoiceType = startsWith75;
            item.ProductID = "Part no. 000012";
            item.ProductName = startsWith75;
        }
        log.append(record);
        items.append(item);
    }
    // "12.75 pallets" exists only across the field border of record 3 and must find nothing, while
    // "Road freight 12" and "75 pallets" each lie within one field. The other terms cover amounts,
    // pieces of date text, the special date terms and words in the wrong case.
    for (const char* text :
         {"Gadget", "N1", "0", "3.75", "DATES: 1-10", "AGING: 30", "11/05/98 - 11/09/98",
          "November 0", "none", "1.25", "-1", "4", "17", "12.75", "2.7", "-3", "1998", "November",
          "ember 1", "VOID", "AVOID", "Road freight 12", "75 pallets", "12.75 pallets", "gadget",
          "NOVEMBER 0", "road FREIGHT", "void"}) {
      for (const auto letterCase : {SearchTerm::LetterCase::Exact, SearchTerm::LetterCase::IgnoringCase}) {
        const SearchTerm term(text, letterCase);
        for (const bool includeVoided : {false, true}) {
            std::vector<std::size_t> invoices;
            std::unordered_set<std::string> numbers;
            // One item was appended per invoice, so the log's count also bounds the items and
            // index i means the same pair in both files.
            for (std::size_t i = 0; i < log.count(); ++i) {
                if (InvoiceMatches(*log.read(i), term, includeVoided))
                    invoices.push_back(i);
                if (ItemMatches(*items.read(i), term))
                    numbers.insert(items.read(i)->InvoiceNumber);
            }
            EXPECT_EQ(LogSearch::matchingInvoices(log, term, includeVoided), invoices)
                << text << includeVoided;
            EXPECT_EQ(LogSearch::numbersWithMatchingItems(items, term), numbers) << text;
        }
      }
    }
    // Only the amounts hold "12.75": voided invoices 0 and 35 are left out, 10 is not
    // voided, and 3 holds it only across fields.
    const SearchTerm amount("12.75");
    EXPECT_EQ(LogSearch::matchingInvoices(log, amount, false),
              (std::vector<std::size_t>{5, 10, 15, 20, 25, 30}));
    EXPECT_EQ(LogSearch::matchingInvoices(log, amount, true).size(), 8u);
    // The item search has no setting for voided invoices, so N0 and N35 are included here.
    EXPECT_EQ(LogSearch::numbersWithMatchingItems(items, amount),
              (std::unordered_set<std::string>{"N0", "N5", "N10", "N15", "N20", "N25", "N30", "N35"}));
}

} // namespace
} // namespace bexa

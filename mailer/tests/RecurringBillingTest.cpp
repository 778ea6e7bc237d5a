/*
 * Tests the billing of recurring invoices: when a statement date falls due, and how a transfer
 * copies the invoice and its items into the log of the current month and notes it in a record
 * file. StatementDates works out the dates, TransferHistory and TransferRecord tell which periods
 * are already billed, and InvoiceTransfer uses a MailerLog opened on the recurring log to do the
 * copying. Tests first write small log and item files into a temporary folder, then act at a given
 * time, then read the results. Written records are mostly read back through decodedRecords, an
 * independent decoder, so that a mistake shared by the suite's writer and reader cannot hide.
 * Later tests break a transfer off, make flushes fail or run two processes at once to show that an
 * invoice is billed once or not at all.
 */
#include "mailer/InvoiceTransfer.h"
#include "mailer/LateCharge.h"
#include "mailer/MailerLog.h"
#include "mailer/StatementDates.h"
#include "mailer/TransferHistory.h"
#include "mailer/TransferRecord.h"
#include "mailer/tests/RecordDecoder.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Formatting.h"
#include "platform/core/IoError.h"
#include "platform/core/LocaleInfo.h"
#include "records/DataFile.h"
#include "records/DataFileNames.h"
#include "records/SettingsCatalogue.h"
#include "records/tests/RecordTestFolder.h"
#include "tests/CrashPoints.h"
#include "tests/FolderFlushFailures.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cmath>

namespace bexa {
namespace {

// Computed at run time: the calendar's tables are not ready during static initialisation.
DateTimeValue decemberFourteenth()
{
    // Dates count days and the time of day is the fraction, so the two are added and whole numbers
    // can be added or subtracted as days.
    return DateTime::encodeDate(1998, 12, 14) + DateTime::encodeTime(15, 30, 0);
}

// Invoice date and credit date start out equal; a transfer moves the first to the statement date,
// so a test can tell the two apart afterwards. Passing VOID as the terms makes a voided invoice.
InvoiceRecord invoice(const std::string& number, DateTimeValue date, const std::string& terms = "NET 30")
{
    InvoiceRecord record;
    record.InvoiceNumber = number;
    record.InvoiceDate = date;
    record.CreditDate = date;
    record.Terms = terms;
    record.InvoiceType = "INVOICE";
    record.BillTo.Name = "Ann Lee";
    return record;
}

// Quantity is 1, so the unit cost is also the line's total. The invoice number ties the line to
// its invoice, whatever order the lines are stored in.
InvoiceItemRecord item(const std::string& number, const std::string& id, long double cost)
{
    InvoiceItemRecord line;
    line.InvoiceNumber = number;
    line.ProductID = id;
    line.ProductName = "Service";
    line.Description = "Monthly service";
    line.Quantity = 1;
    line.UnitCost = cost;
    return line;
}

// Gives each test an empty data folder, US formats and a clock standing at 15:30 on December 14,
// 1998. Data files are named without a folder in the tests and end up in this one.
class RecurringBillingTest : public ::testing::Test {
protected:
    const DateTimeValue december14 = decemberFourteenth();

    void SetUp() override
    {
        LocaleInfo::setCurrent(LocaleInfo::us());
        // The clock is shared by the whole process, so TearDown has to release it or later tests
        // would run in 1998. Tests that play on other days set it again themselves.
        Clock::setForTesting(december14);
    }
    void TearDown() override { Clock::setForTesting(std::nullopt); }

    // Invoices go to the log and their lines to the item file of the same base name. Both file
    // objects end with this function, before a test opens the log through MailerLog.
    void writeMonthly(const std::vector<InvoiceRecord>& invoices, const std::vector<InvoiceItemRecord>& items) const
    {
        LogFile log = OpenLogFile("monthly.bwl");
        for (const InvoiceRecord& record : invoices)
            log.append(record);
        ItemFile itemFile = OpenItemFile("monthly.bwi");
        for (const InvoiceItemRecord& line : items)
            itemFile.append(line);
    }

    RecordTestFolder folder;
};

// Periods are 30 days for monthly, 91 for quarterly and 182 for semiannual logs. The answer is the
// period less the calendar days since filing, and it goes negative once the date has passed
// unbilled.
TEST_F(RecurringBillingTest, DaysUntilDueTable)
{
    struct Case {
        const char* log;
        double daysAgo;
        long long due;
    };
    // Never transferred: a statement date that has passed is overdue.
    const std::vector<Case> cases{
        {"monthly.bwl", 29, 1},      {"monthly.bwl", 30, 0},     {"monthly.bwl", 60, -30},
        {"monthly.bwl", 31, -1},     {"monthly.bwl", 0, 30},     {"monthly.bwl", 0.4, 30},
        {"quarterly.bwl", 100.3, -9}, {"quarterly.bwl", 91, 0},   {"semiannual.bwl", 1, 181},
    };
    for (const Case& c : cases) {
        // The third quarterly figure can be followed by hand: 100.3 days before 15:30 on December
        // 14 is a morning exactly 100 calendar days earlier, and 91 - 100 = -9. In the same way
        // 0.4 days ago is still today, so the full 30 days remain.
        EXPECT_EQ(StatementDates(c.log).daysUntilDue("R-1", december14 - c.daysAgo, december14, TransferHistory(c.log)),
                  c.due)
            << c.log << " " << c.daysAgo;
    }
    // Once its first period is billed, the quarterly invoice is next due in 82 days.
    TransferRecord("quarterly.bwl", december14 - 100.3 + 91).add("R-1");
    // The history is read anew so that it sees the record just added. With day 91 billed the next
    // date is day 182, and 182 - 100 = 82.
    EXPECT_EQ(StatementDates("quarterly.bwl").daysUntilDue("R-1", december14 - 100.3, december14,
                                                           TransferHistory("quarterly.bwl")),
              82);
}

// A horizon is the number of days to look ahead: the one asked for, or the days left in the month
// if those are fewer.
TEST_F(RecurringBillingTest, HorizonsStopAtTheMonthsEnd)
{
    struct Case {
        int year, month, day, tag, horizon;
    };
    // December 30 leaves one day, so 3 becomes 1, and on the 31st nothing is left. February 1
    // leaves 28 days in 2000, a leap year, but 27 in 1900, which is not one. On April 20 ten days
    // are left, so 7 stays 7.
    const std::vector<Case> cases{
        {1998, 12, 30, 3, 1}, {1998, 12, 31, 30, 0}, {1998, 12, 5, 30, 26}, {2000, 2, 1, 30, 28},
        {1900, 2, 1, 30, 27}, {1996, 2, 20, 10, 9},  {1998, 4, 20, 7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatementDates::HorizonFor(c.tag, DateTime::encodeDate(c.year, c.month, c.day)), c.horizon)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

// An invoice belongs in the list when its days until due do not exceed the horizon. Voided
// invoices are left out, and numbers that differ only in case count as one.
TEST_F(RecurringBillingTest, DueListLeavesOutVoidedAndRepeats)
{
    // Due in 1, 0 and 20 days for R-1, R-2 and R-3, which is why the horizons 0, 3 and 20 below
    // each let in one more. R-4 and r-1 would also be due in 1 day, but one is voided and the
    // other repeats R-1.
    writeMonthly({invoice("R-1", december14 - 29), invoice("R-2", december14 - 30), invoice("R-3", december14 - 10),
                  invoice("R-4", december14 - 29, "VOID"), invoice("r-1", december14 - 29)},
                 {});
    MailerLog log;
    ASSERT_EQ(log.open("monthly.bwl"), MailerLog::OpenOutcome::Opened);
    const StatementDates dates("monthly.bwl");
    const TransferHistory history("monthly.bwl");
    EXPECT_EQ(dates.dueWithin(log.model().snapshot(), 0, december14, history), std::vector<std::string>{"R-2"});
    // The list keeps the order of the log and is not sorted by urgency: R-1 comes first although
    // R-2 is due sooner.
    EXPECT_EQ(dates.dueWithin(log.model().snapshot(), 3, december14, history),
              (std::vector<std::string>{"R-1", "R-2"}));
    EXPECT_EQ(dates.dueWithin(log.model().snapshot(), 20, december14, history),
              (std::vector<std::string>{"R-1", "R-2", "R-3"}));
}

TEST_F(RecurringBillingTest, TransferWritesTheNewInvoiceItsItemsAndTheRecordOnce)
{
    // The lines of the two invoices are interleaved on purpose, so that a transfer has to pick its
    // lines by invoice number and not by position.
    writeMonthly({invoice("1001ABC", december14 - 29), invoice("1002ABC", december14 - 29)},
                 {item("1001ABC", "S-1", 40), item("1002ABC", "S-2", 15), item("1001ABC", "S-3", 2.5L)});
    MailerLog log;
    ASSERT_EQ(log.open("monthly.bwl"), MailerLog::OpenOutcome::Opened);
    const InvoiceTransfer transfer{IniFile(SettingsCatalogue::defaultFileName())};

    const InvoiceTransfer::Result first = transfer.transfer(log, "1001ABC", december14);
    ASSERT_EQ(first.outcome, InvoiceTransfer::Outcome::Transferred) << first.failure;
    // Without serial numbering the new number is made of the date, the time to the minute and the
    // letters that end the old number, here ABC.
    EXPECT_EQ(first.newNumber, "19981214-1530-ABC");
    EXPECT_EQ(first.targetLog, folder.file("12-1998.bwl"));
    // Two invoices transferred in one minute never share a number.
    const InvoiceTransfer::Result second = transfer.transfer(log, "1002ABC", december14);
    ASSERT_EQ(second.outcome, InvoiceTransfer::Outcome::Transferred) << second.failure;
    // The same minute and the same letters would give the same number again, so the second one
    // gets the suffix -2.
    EXPECT_EQ(second.newNumber, "19981214-1530-ABC-2");

    // Filed 29 days ago with a period of 30, both invoices have their statement date tomorrow,
    // December 15.
    const std::string statementDate = pythonRepr(december14 + 1);
    // The new invoice carries the statement date as its own date, while the original date is kept
    // in the sixth field.
    EXPECT_EQ(decodedRecords(folder.file("12-1998.bwl"), "log"),
              (std::vector<std::string>{
                  "19981214-1530-ABC|" + statementDate + "|NET 30|0.0|0.0|" + pythonRepr(december14 - 29) + "|Ann Lee",
                  "19981214-1530-ABC-2|" + statementDate + "|NET 30|0.0|0.0|" + pythonRepr(december14 - 29) + "|Ann Lee"}));
    EXPECT_EQ(decodedRecords(folder.file("12-1998.bwi"), "items"),
              (std::vector<std::string>{"19981214-1530-ABC|S-1|Service|Monthly service|1.0|0.0|0.0|40.0",
                                        "19981214-1530-ABC|S-3|Service|Monthly service|1.0|0.0|0.0|2.5",
                                        "19981214-1530-ABC-2|S-2|Service|Monthly service|1.0|0.0|0.0|15.0"}));
    // A record line is the original number, a tab, the statement date and a line end. The original
    // number is what later transfers look up.
    EXPECT_EQ(folder.bytes("m-12-1998.log"), "1001ABC\t12-15-1998\r\n1002ABC\t12-15-1998\r\n");

    // Asking again must be refused without touching the log, so the bytes are compared and not
    // just the number of records.
    const std::string before = folder.bytes("12-1998.bwl");
    EXPECT_EQ(transfer.transfer(log, "1001ABC", december14).outcome,
              InvoiceTransfer::Outcome::AlreadyTransferred);
    EXPECT_EQ(folder.bytes("12-1998.bwl"), before);
}

// A transfer that fails after it has begun must take back what it wrote, both when the month's
// files are new and when they already hold other invoices.
TEST_F(RecurringBillingTest, AFailureMidTransferLeavesEveryFileAsItWas)
{
    writeMonthly({invoice("1001", december14 - 29), invoice("1002", december14 - 29, "VOID")},
                 {item("1001", "S-1", 40), item("1001", "S-2", 5)});
    // The first round has no target files, so undoing means leaving none of the new data; the
    // second has one invoice and one line that must survive unchanged.
    for (const bool targetExists : {false, true}) {
        if (targetExists) {
            OpenLogFile("12-1998.bwl").append(invoice("OTHER", december14));
            OpenItemFile("12-1998.bwi").append(item("OTHER", "X", 1));
        }
        MailerLog log;
        ASSERT_EQ(log.open("monthly.bwl"), MailerLog::OpenOutcome::Opened);
        const std::string logBefore = folder.bytes("12-1998.bwl");
        const std::string itemsBefore = folder.bytes("12-1998.bwi");
        // The last argument replaces the step that writes the transfer record, so the failure
        // comes at a chosen point in the transfer.
        const InvoiceTransfer::Result result = InvoiceTransfer{IniFile(SettingsCatalogue::defaultFileName())}.transfer(
            log, "1001", december14,
            [](const TransferRecord&, const std::string&) { throw IoError("disk full", "m-12-1998.log", 28); });
        EXPECT_EQ(result.outcome, InvoiceTransfer::Outcome::Failed);
        EXPECT_EQ(folder.bytes("12-1998.bwl"), logBefore);
        EXPECT_EQ(folder.bytes("12-1998.bwi"), itemsBefore);
        EXPECT_FALSE(std::filesystem::exists(folder.file("m-12-1998.log")));
        const InvoiceTransfer transfer{IniFile(SettingsCatalogue::defaultFileName())};
        // The failed attempt must not count as billed: a check still finds the invoice ready to be
        // transferred.
        EXPECT_EQ(transfer.check(log, "1001", december14).outcome, InvoiceTransfer::Outcome::Transferred);
        EXPECT_EQ(transfer.check(log, "1002", december14).outcome, InvoiceTransfer::Outcome::Voided);
    }
}

// Walks the clock through several periods of one invoice. The target log follows the day of the
// transfer, while the record file follows the statement date, so a transfer on January 5 for April
// 1 files into January's log but is recorded in April's file.
TEST_F(RecurringBillingTest, EachStatementDateIsTransferredOnce)
{
    struct Step {
        int year, month, day;
        InvoiceTransfer::Outcome outcome;
        int statementYear, statementMonth, statementDay;
        const char* recordFile;
    };
    // The steps of a case build on each other: whether one is refused depends on the transfers
    // made before it.
    struct Case {
        const char* log;
        int year, month, day; // the invoice's date, at noon
        std::vector<Step> steps; // at noon, in order
    };
    using enum InvoiceTransfer::Outcome;
    const std::vector<Case> cases{
        // Statement dates Dec 31, Apr 1, Jul 1: transferred in December, the quarter is not
        // billed again in the months before its statement date, nor on it; the next one is.
        {"quarterly.bwl", 1998, 10, 1,
         {{1998, 12, 14, Transferred, 1998, 12, 31, "q-12-1998.log"},
          {1998, 12, 31, AlreadyTransferred, 1998, 12, 31, "q-12-1998.log"},
          {1999, 1, 5, Transferred, 1999, 4, 1, "q-04-1999.log"},
          {1999, 2, 10, AlreadyTransferred, 1999, 4, 1, "q-04-1999.log"},
          {1999, 4, 1, AlreadyTransferred, 1999, 4, 1, "q-04-1999.log"},
          {1999, 4, 2, Transferred, 1999, 7, 1, "q-07-1999.log"}}},
        // Statement dates Dec 30 and Jun 30.
        {"semiannual.bwl", 1998, 7, 1,
         {{1998, 12, 14, Transferred, 1998, 12, 30, "s-12-1998.log"},
          {1999, 3, 15, Transferred, 1999, 6, 30, "s-06-1999.log"},
          {1999, 5, 20, AlreadyTransferred, 1999, 6, 30, "s-06-1999.log"},
          {1999, 7, 1, Transferred, 1999, 12, 29, "s-12-1999.log"}}},
        // Statement dates Mar 1 and Mar 31: two periods in one month, each billed once.
        {"monthly.bwl", 1999, 1, 30,
         {{1999, 2, 20, Transferred, 1999, 3, 1, "m-03-1999.log"},
          {1999, 3, 1, AlreadyTransferred, 1999, 3, 1, "m-03-1999.log"},
          {1999, 3, 2, Transferred, 1999, 3, 31, "m-03-1999.log"},
          {1999, 3, 31, AlreadyTransferred, 1999, 3, 31, "m-03-1999.log"}}},
    };
    for (const Case& c : cases) {
        const DateTimeValue invoiceDate = DateTime::encodeDate(c.year, c.month, c.day) + 0.5;
        OpenLogFile(c.log).append(invoice("R-1", invoiceDate));
        OpenItemFile(DataFileNames::itemFileOf(folder.file(c.log))).append(item("R-1", "S-1", 40));
        MailerLog log;
        ASSERT_EQ(log.open(c.log), MailerLog::OpenOutcome::Opened);
        for (const Step& step : c.steps) {
            const DateTimeValue now = DateTime::encodeDate(step.year, step.month, step.day) + 0.5;
            Clock::setForTesting(now);
            const std::string when = std::string(c.log) + " " + Format::formatDateTime("mm-dd-yyyy", now);
            const std::filesystem::path target = InvoiceTransfer::TargetLogOf(now);
            // Cases share target logs, for example two of them file into December 1998, so growth
            // is measured from the count before each step.
            const std::size_t filed = std::filesystem::exists(target) ? decodedRecords(target, "log").size() : 0;
            const InvoiceTransfer::Result result =
                InvoiceTransfer{IniFile(SettingsCatalogue::defaultFileName())}.transfer(log, "R-1", now);
            ASSERT_EQ(result.outcome, step.outcome) << when;
            const DateTimeValue statementDate =
                DateTime::encodeDate(step.statementYear, step.statementMonth, step.statementDay) + 0.5;
            // A refused transfer still reports the statement date and the record file it was
            // refused for.
            EXPECT_EQ(result.statementDate, statementDate) << when;
            EXPECT_EQ(result.recordFile, folder.file(step.recordFile)) << when;
            const std::vector<std::string> filedNow = decodedRecords(target, "log");
            if (step.outcome != Transferred) {
                EXPECT_EQ(filedNow.size(), filed) << when;
                continue;
            }
            ASSERT_EQ(filedNow.size(), filed + 1) << when;
            // Takes the second field together with the bar that closes it, so a date that merely
            // begins with the same digits does not match.
            EXPECT_EQ(filedNow.back().substr(filedNow.back().find('|') + 1, pythonRepr(statementDate).size() + 1),
                      pythonRepr(statementDate) + "|")
                << when;
            // The record is searched and not compared whole, since one file can hold several
            // periods: March 1 and March 31 both go to m-03-1999.log.
            EXPECT_NE(folder.bytes(step.recordFile).find("R-1\t" + Format::formatDateTime("mm-dd-yyyy", statementDate)
                                                         + "\r\n"),
                      std::string::npos)
                << when;
        }
    }
}

// A recurring invoice whose statement date passed while nobody opened the mailer: it is
// listed as due, and each transfer bills the oldest period not billed, with that period's
// date and in that period's record, then the next one, until the one ahead is billed.
TEST_F(RecurringBillingTest, PeriodsThatPassedUnbilledAreBilledOnceEachInOrder)
{
    struct Case {
        const char* name;
        const char* log;
        int year, month, day;                  // the day the mailer is opened, at noon
        std::vector<CalendarDate> overdue;     // listed as overdue that day
        std::vector<CalendarDate> transfers;   // billed by each transfer in turn
    };
    // Filed on Dec 18, 2026: monthly statement dates Jan 17, Feb 16 and Mar 18; quarterly
    // Mar 19, Jun 18 and Sep 17.
    const std::vector<Case> cases{
        {"on the date", "monthly.bwl", 2027, 1, 17, {}, {{2027, 1, 17}}},
        {"3 days late", "1-monthly.bwl", 2027, 1, 20, {{2027, 1, 17}}, {{2027, 1, 17}, {2027, 2, 16}}},
        {"40 days late", "2-monthly.bwl", 2027, 2, 26, {{2027, 1, 17}, {2027, 2, 16}},
         {{2027, 1, 17}, {2027, 2, 16}, {2027, 3, 18}}},
        {"quarterly 100 days late", "quarterly.bwl", 2027, 6, 27, {{2027, 3, 19}, {2027, 6, 18}},
         {{2027, 3, 19}, {2027, 6, 18}, {2027, 9, 17}}},
    };
    // Everything happens at noon, so the statement dates also fall at noon and can be compared
    // exactly.
    const DateTimeValue filed = DateTime::encodeDate(2026, 12, 18) + 0.5;
    const auto dateOf = [](const CalendarDate& date) { return DateTime::encodeDate(date.year, date.month, date.day) + 0.5; };
    for (const Case& c : cases) {
        OpenLogFile(c.log).append(invoice("R-1", filed));
        OpenItemFile(DataFileNames::itemFileOf(folder.file(c.log))).append(item("R-1", "S-1", 40));
        const DateTimeValue now = DateTime::encodeDate(c.year, c.month, c.day) + 0.5;
        Clock::setForTesting(now);
        MailerLog log;
        ASSERT_EQ(log.open(c.log), MailerLog::OpenOutcome::Opened);
        const StatementDates dates(c.log);

        // Due today, and overdue since the oldest date passed.
        EXPECT_EQ(dates.dueWithin(log.model().snapshot(), 0, now, TransferHistory(c.log)),
                  std::vector<std::string>{"R-1"})
            << c.name;
        std::vector<DateTimeValue> overdue;
        for (const CalendarDate& date : c.overdue)
            overdue.push_back(dateOf(date));
        // A date is overdue only from the day after it: on January 17 itself the list is empty, on
        // January 20 it holds January 17.
        EXPECT_EQ(dates.overdueDates("R-1", filed, now, TransferHistory(c.log)), overdue) << c.name;

        const std::filesystem::path target = InvoiceTransfer::TargetLogOf(now);
        // The first two cases both file into January 2027, so the second starts with the first
        // one's record already there.
        const std::size_t before = std::filesystem::exists(target) ? decodedRecords(target, "log").size() : 0;
        const InvoiceTransfer transfer{IniFile(SettingsCatalogue::defaultFileName())};
        // The clock stands still while the transfers go on, so it is the record alone that moves
        // each one to the next period. Three days late, the first bills January 17 and the second
        // February 16, which is still ahead.
        for (std::size_t i = 0; i < c.transfers.size(); ++i) {
            const DateTimeValue statementDate = dateOf(c.transfers[i]);
            const std::string when = std::string(c.name) + " transfer " + Format::intToStr(static_cast<long long>(i + 1));
            const InvoiceTransfer::Result result = transfer.transfer(log, "R-1", now);
            ASSERT_EQ(result.outcome, InvoiceTransfer::Outcome::Transferred) << when << result.failure;
            EXPECT_EQ(result.statementDate, statementDate) << when;
            EXPECT_EQ(result.recordFile, TransferRecord::FileFor(c.log, statementDate)) << when;
            const std::vector<std::string> records = decodedRecords(target, "log");
            ASSERT_EQ(records.size(), before + i + 1) << when;
            EXPECT_EQ(records.back().substr(records.back().find('|') + 1, pythonRepr(statementDate).size() + 1),
                      pythonRepr(statementDate) + "|")
                << when;
            EXPECT_NE(folder.bytes(result.recordFile.filename().string())
                          .find("R-1\t" + Format::formatDateTime("mm-dd-yyyy", statementDate) + "\r\n"),
                      std::string::npos)
                << when;
        }
        // Nothing is billed twice.
        const InvoiceTransfer::Result again = transfer.transfer(log, "R-1", now);
        EXPECT_EQ(again.outcome, InvoiceTransfer::Outcome::AlreadyTransferred) << c.name;
        // The refusal names the last period billed, not the next one that could be.
        EXPECT_EQ(again.statementDate, dateOf(c.transfers.back())) << c.name;
        EXPECT_EQ(decodedRecords(target, "log").size(), before + c.transfers.size()) << c.name;
        EXPECT_TRUE(dates.overdueDates("R-1", filed, now, TransferHistory(c.log)).empty()) << c.name;
    }
}

// Breaks the transfer off at each crash point the helper finds and expects the files either as
// they were or as a complete transfer leaves them, with nothing in between.
TEST_F(RecurringBillingTest, EveryCrashPointLeavesTheFilesAsBeforeOrAfterTheTransfer)
{
    const std::size_t points = test::expectBeforeOrAfterAtEveryCrash(
        folder.path(),
        [&] {
            // Emptying the folder first lets this setup give the same starting files however often
            // it is run.
            for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
                std::filesystem::remove_all(entry.path());
            writeMonthly({invoice("1001", december14 - 29)}, {item("1001", "S-1", 40), item("1001", "S-2", 5)});
            // The target log and the record file already exist while the target item file does
            // not, so the transfer has to add to some files and create another.
            OpenLogFile("12-1998.bwl").append(invoice("OTHER", december14));
            folder.write("m-12-1998.log", "0999\t12-15-1998\r\n");
            SettingsCatalogue settings(IniFile(SettingsCatalogue::defaultFileName()), SettingsReader::Mailer);
            // With serial numbers on, the transfer also has to move the last number from 120 to
            // 121, one more change that must go together with the rest.
            settings.setSerialInvoices(true);
            settings.setLastInvoice("120");
        },
        [&] {
            MailerLog log;
            log.open("monthly.bwl");
            const InvoiceTransfer::Result result =
                InvoiceTransfer{IniFile(SettingsCatalogue::defaultFileName())}.transfer(log, "1001", december14);
            // An ordinary refusal must not pass for a finished transfer, so it is turned into an
            // exception.
            if (result.outcome != InvoiceTransfer::Outcome::Transferred)
                throw std::runtime_error(result.failure);
        },
        [] { OpenItemFile("12-1998.bwi"); });
    // A lower limit on the points shows that the transfer really was interrupted; with none, the
    // test would pass without checking anything.
    EXPECT_GE(points, 6u);
}

// Whichever flush of the folder fails, the invoice is either not transferred and the
// transfer fails, or transferred once and the transfer says whether its folder reached
// the disk; a transfer again in the same period does nothing.
TEST_F(RecurringBillingTest, AFailedFolderFlushNeverHidesWhetherTheInvoiceWasTransferred)
{
    // Opens the log afresh on each call, so a second attempt relies on what is in the files and
    // not on what an earlier MailerLog remembers.
    const auto transferred = [&] {
        MailerLog log;
        log.open("monthly.bwl");
        return InvoiceTransfer{IniFile(SettingsCatalogue::defaultFileName())}.transfer(log, "1001", december14);
    };
    const std::size_t flushes = test::forEachFolderFlushFailure(
        [&] {
            for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
                std::filesystem::remove_all(entry.path());
            writeMonthly({invoice("1001", december14 - 29)}, {item("1001", "S-1", 40)});
        },
        [&] {
            const InvoiceTransfer::Result result = transferred();
            // A transfer that reports failure is passed on as an IoError; one that was made hands
            // back its completion, which the check below receives.
            if (result.outcome != InvoiceTransfer::Outcome::Transferred)
                throw IoError(result.failure, folder.path(), EIO);
            return result.completion;
        },
        [&](std::size_t call, const std::optional<OperationJournal::Completion>& made) {
            // The result and the file must agree: a completion means exactly one invoice in the
            // target log, and none means that log is empty.
            EXPECT_EQ(OpenLogFile("12-1998.bwl").count(), made ? 1u : 0u) << call;
            if (made) {
                EXPECT_EQ(transferred().outcome, InvoiceTransfer::Outcome::AlreadyTransferred) << call;
            }
        });
    EXPECT_GE(flushes, 2u);
}

// Two mailers transfer the same list at once: each invoice is billed once, under numbers of
// its own, and recorded once.
TEST_F(RecurringBillingTest, TwoMailersTransferringOneListBillEachInvoiceOnce)
{
    // How two processes interleave differs from run to run, so the race is repeated ten times,
    // each time from an emptied folder.
    for (int round = 0; round < 10; ++round) {
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove_all(entry.path());
        writeMonthly({invoice("1001", december14 - 29), invoice("1002", december14 - 29)},
                     {item("1001", "S-1", 40), item("1002", "S-2", 5)});
        {
            // Done before the fork, so that both processes start from the same last number, 120,
            // and compete for 121.
            SettingsCatalogue settings(IniFile(SettingsCatalogue::defaultFileName()), SettingsReader::Mailer);
            settings.setSerialInvoices(true);
            settings.setLastInvoice("120");
        }
        // The pipe is the starting gun: both children wait in a read until the parent writes,
        // which makes their transfers overlap as far as possible.
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> children;
        for (int mailer = 0; mailer < 2; ++mailer) {
            const pid_t child = ::fork();
            if (child == 0) {
                char go = 0;
                // Takes a single byte, leaving the other one for the second child.
                static_cast<void>(::read(start[0], &go, 1));
                MailerLog log;
                log.open("monthly.bwl");
                const InvoiceTransfer transfer{IniFile(SettingsCatalogue::defaultFileName())};
                for (const char* number : {"1001", "1002"}) {
                    // Finding an invoice already transferred by the other process is a normal
                    // outcome here, so only a failed transfer gives exit code 1. The child leaves
                    // through _exit so that it does not run the parent's test cleanup, such as the
                    // destructor of the shared folder.
                    if (transfer.transfer(log, number, december14).outcome == InvoiceTransfer::Outcome::Failed)
                        ::_exit(1);
                }
                ::_exit(0);
            }
            children.push_back(child);
        }
        // One byte for each child, written only after both have been forked.
        static_cast<void>(::write(start[1], "gg", 2));
        for (const pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            // A child killed by a signal has no exit code of its own, so a normal exit is checked
            // before the code.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << round;
        }
        ::close(start[0]);
        ::close(start[1]);
        const std::vector<std::string> filed = decodedRecords(folder.file("12-1998.bwl"), "log");
        ASSERT_EQ(filed.size(), 2u) << round;
        // The numbers must follow on without a gap: the process that finds an invoice already
        // billed must not use up a number.
        EXPECT_EQ(filed[0].substr(0, 4), "121|") << round;
        EXPECT_EQ(filed[1].substr(0, 4), "122|") << round;
        EXPECT_EQ(decodedRecords(folder.file("12-1998.bwi"), "items").size(), 2u) << round;
        // The order is fixed although the race is not: both processes ask for 1001 first, so it is
        // on record before either gets to 1002.
        EXPECT_EQ(folder.bytes("m-12-1998.log"), "1001\t12-15-1998\r\n1002\t12-15-1998\r\n") << round;
    }
}

// Days are counted from date to date and not in spans of 24 hours, while the statement date keeps
// the time of day of the filing.
TEST_F(RecurringBillingTest, StatementDatesCountCalendarDaysWhateverTheHour)
{
    struct Case {
        const char* log;
        int filedMonth, filedDay, filedHour, filedMinute; // 2026
        int month, day, hour, minute;                      // the clock, 2026
        long long due;
        int statementMonth, statementDay; // 2026, or 2027 for January
    };
    // The semiannual case shows the difference: from 23:00 on June 18 to 01:00 on December 17 a
    // little over 181 days go by, but the calendar counts 182, so the invoice is due.
    const std::vector<Case> cases{
        // Filed today: not due, whether the clock is before or after the hour of filing.
        {"monthly.bwl", 12, 17, 16, 50, 12, 17, 8, 30, 30, 1, 16},
        {"monthly.bwl", 12, 17, 16, 50, 12, 17, 16, 50, 30, 1, 16},
        {"monthly.bwl", 12, 17, 16, 50, 12, 17, 23, 59, 30, 1, 16},
        // The next morning and the next evening: one statement date.
        {"monthly.bwl", 12, 17, 16, 50, 12, 18, 8, 30, 29, 1, 16},
        {"monthly.bwl", 12, 17, 16, 50, 12, 18, 17, 0, 29, 1, 16},
        // Due on the day a period after filing, all day long.
        {"monthly.bwl", 11, 17, 16, 50, 12, 17, 0, 5, 0, 12, 17},
        {"monthly.bwl", 11, 17, 16, 50, 12, 17, 16, 49, 0, 12, 17},
        {"monthly.bwl", 11, 17, 16, 50, 12, 17, 22, 0, 0, 12, 17},
        {"monthly.bwl", 11, 17, 16, 50, 12, 16, 22, 0, 1, 12, 17},
        // The day after, the date passed unbilled: overdue.
        {"monthly.bwl", 11, 17, 16, 50, 12, 18, 0, 1, -1, 12, 17},
        {"quarterly.bwl", 9, 17, 12, 0, 12, 17, 8, 30, 0, 12, 17},
        {"quarterly.bwl", 9, 17, 12, 0, 12, 17, 16, 0, 0, 12, 17},
        {"semiannual.bwl", 6, 18, 23, 0, 12, 17, 1, 0, 0, 12, 17},
        // Dated ahead: its first statement date is a period after its day.
        {"monthly.bwl", 12, 27, 9, 0, 12, 17, 10, 0, 40, 1, 26},
    };
    for (const Case& c : cases) {
        const DateTimeValue filed = DateTime::encodeDate(2026, c.filedMonth, c.filedDay)
            + DateTime::encodeTime(c.filedHour, c.filedMinute, 0);
        const DateTimeValue now = DateTime::encodeDate(2026, c.month, c.day) + DateTime::encodeTime(c.hour, c.minute, 0);
        const StatementDates dates(c.log);
        const std::string when = std::string(c.log) + " " + Format::formatDateTime("mm-dd hh:nn", filed) + " at "
            + Format::formatDateTime("mm-dd hh:nn", now);
        const TransferHistory history(c.log);
        EXPECT_EQ(dates.daysUntilDue("R-1", filed, now, history), c.due) << when;
        // A January statement date belongs to the following year, since all filings in the table
        // are in 2026.
        const DateTimeValue expected = DateTime::encodeDate(c.statementMonth == 1 ? 2027 : 2026, c.statementMonth,
                                                            c.statementDay)
            + DateTime::encodeTime(c.filedHour, c.filedMinute, 0);
        // The expected value is put together by another sum, so the last bits may differ. A
        // billionth of a day is less than a tenth of a millisecond.
        EXPECT_NEAR(dates.statementDate("R-1", filed, now, history), expected, 1e-9) << when;
    }
    // A damaged date counts as filed today.
    const DateTimeValue now = DateTime::encodeDate(2026, 12, 17) + 0.25;
    // None of these can be turned into a usable calendar day: one is not a number, the others lie
    // far outside any calendar. The full period of 30 days is expected for each.
    for (const DateTimeValue damaged : {std::nan(""), 1e300, -1e9})
        EXPECT_EQ(StatementDates("monthly.bwl").daysUntilDue("R-1", damaged, now, TransferHistory("monthly.bwl")), 30)
            << damaged;
}

// A mailer opened in the morning and one opened at night must list the same invoices.
TEST_F(RecurringBillingTest, ADueListDoesNotChangeWithTheHour)
{
    const DateTimeValue dec17 = DateTime::encodeDate(2026, 12, 17);
    // M-1 falls due on December 17 and M-2 on the 18th. M-3 is dated 9:00 today, which is later
    // than the first two clock times, and is due only in 30 days.
    writeMonthly({invoice("M-1", DateTime::encodeDate(2026, 11, 17) + DateTime::encodeTime(16, 50, 0)),
                  invoice("M-2", DateTime::encodeDate(2026, 11, 18) + DateTime::encodeTime(8, 0, 0)),
                  invoice("M-3", dec17 + DateTime::encodeTime(9, 0, 0))},
                 {});
    MailerLog log;
    ASSERT_EQ(log.open("monthly.bwl"), MailerLog::OpenOutcome::Opened);
    const StatementDates dates("monthly.bwl");
    // With the half hour added, 16:30 and 17:30 lie on either side of M-1's filing time of 16:50,
    // and 0:30 and 23:30 are near the ends of the day.
    for (const int hour : {0, 8, 12, 16, 17, 23}) {
        const DateTimeValue now = dec17 + DateTime::encodeTime(hour, 30, 0);
        const TransferHistory history("monthly.bwl");
        EXPECT_EQ(dates.dueWithin(log.model().snapshot(), 0, now, history), std::vector<std::string>{"M-1"}) << hour;
        EXPECT_EQ(dates.dueWithin(log.model().snapshot(), 1, now, history), (std::vector<std::string>{"M-1", "M-2"}))
            << hour;
    }
}

// Whether a period is already billed must not depend on the hour at which the transfer is tried
// again.
TEST_F(RecurringBillingTest, OneTransferAPeriodWhateverTheHour)
{
    struct Case {
        const char* log;
        DateTimeValue filed;
        std::vector<DateTimeValue> clocks; // the first transfers, the others find it done
    };
    const DateTimeValue dec17 = DateTime::encodeDate(2026, 12, 17);
    // The monthly invoice has its statement date on December 20 at 10:00, and its last try comes
    // at 23:00 that day, past the hour but still in the period. The quarterly one is tried before
    // and after noon on its statement date, December 17.
    const std::vector<Case> cases{
        {"monthly.bwl", DateTime::encodeDate(2026, 11, 20) + DateTime::encodeTime(10, 0, 0),
         {dec17 + DateTime::encodeTime(16, 50, 0), dec17 + 1 + DateTime::encodeTime(8, 30, 0),
          dec17 + 3 + DateTime::encodeTime(23, 0, 0)}},
        {"quarterly.bwl", DateTime::encodeDate(2026, 9, 17) + DateTime::encodeTime(12, 0, 0),
         {dec17 + DateTime::encodeTime(8, 30, 0), dec17 + DateTime::encodeTime(16, 0, 0)}},
    };
    for (const Case& c : cases) {
        OpenLogFile(c.log).append(invoice("R-1", c.filed));
        OpenItemFile(DataFileNames::itemFileOf(folder.file(c.log))).append(item("R-1", "S-1", 40));
        MailerLog log;
        ASSERT_EQ(log.open(c.log), MailerLog::OpenOutcome::Opened);
        const InvoiceTransfer transfer{IniFile(SettingsCatalogue::defaultFileName())};
        const InvoiceTransfer::Result first = transfer.transfer(log, "R-1", c.clocks.front());
        ASSERT_EQ(first.outcome, InvoiceTransfer::Outcome::Transferred) << c.log << first.failure;
        for (std::size_t i = 1; i < c.clocks.size(); ++i) {
            const InvoiceTransfer::Result again = transfer.transfer(log, "R-1", c.clocks[i]);
            EXPECT_EQ(again.outcome, InvoiceTransfer::Outcome::AlreadyTransferred) << c.log << " " << i;
            // The refusal must be for the same period, not for a neighbouring one that happens to
            // be billed.
            EXPECT_EQ(again.statementDate, first.statementDate) << c.log << " " << i;
        }
        EXPECT_EQ(decodedRecords(folder.file("12-2026.bwl"), "log").size(), 1U) << c.log;
        // Both cases file into December 2026, so the target files are removed to let the next case
        // count from zero.
        std::filesystem::remove(folder.file("12-2026.bwl"));
        std::filesystem::remove(folder.file("12-2026.bwi"));
    }
}

TEST_F(RecurringBillingTest, TheEarlierProgramsRecordsOfNumbersAloneAreHonoured)
{
    // The earlier program wrote the number alone into the file of the month it
    // transferred in, for the statement date next after that day.
    folder.write("m-12-2026.log", "M-1\r\nM-2\tx\r\n");
    struct Case {
        const char* number;
        int year, month, day; // the statement date
        bool transferred;
    };
    // A number alone in December's file covers statement dates in December and up to 30 days after
    // its last day: January 30 is covered, February 1 is not, and neither is November. The case of
    // the number does not matter. M-2 is followed by something that is not a date, so its line
    // proves nothing.
    const std::vector<Case> cases{
        {"m-1", 2026, 12, 20, true},  {"M-1", 2027, 1, 4, true},   {"M-1", 2027, 1, 30, true},
        {"M-1", 2027, 2, 1, false},   {"M-1", 2026, 11, 30, false}, {"M-2", 2026, 12, 20, false},
        {"M-3", 2027, 1, 4, false},
    };
    for (const Case& c : cases) {
        // The log is given with another folder, yet the record is still found in the test folder:
        // only the log's file name decides which record is read.
        const TransferRecord record("/srv/monthly.bwl", DateTime::encodeDate(c.year, c.month, c.day) + 0.5);
        EXPECT_EQ(record.contains(c.number), c.transferred) << c.number << " " << c.month << "-" << c.day;
    }
    const TransferRecord january("monthly.bwl", DateTime::encodeDate(2027, 1, 4));
    january.add("M-2");
    // New entries carry their date and go to the file of the statement date's month; the old file
    // is read but not rewritten, as the last check shows.
    EXPECT_EQ(folder.bytes("m-01-2027.log"), "M-2\t01-04-2027\r\n");
    EXPECT_TRUE(january.contains("M-2"));
    EXPECT_EQ(folder.bytes("m-12-2026.log"), "M-1\r\nM-2\tx\r\n");
}

// Asking for the next number is only a proposal, and the stored last number moves on when a
// transfer is made.
TEST_F(RecurringBillingTest, SerialNumbersTakeTheNextNumberOnlyWhenTransferred)
{
    struct Case {
        const char* last;
        std::string expected;
    };
    // The last number 120 is past the start of 101, so 121 follows. The last number 50 is below
    // the start, and counting goes on from the start: 101 + 1 = 102.
    for (const Case& c : {Case{"120", "121"}, Case{"50", "102"}}) {
        SettingsCatalogue settings(IniFile(SettingsCatalogue::defaultFileName()), SettingsReader::Mailer);
        settings.setSerialInvoices(true);
        settings.setStartingInvoice("101");
        settings.setLastInvoice(c.last);
        const InvoiceTransfer transfer{IniFile(SettingsCatalogue::defaultFileName())};
        EXPECT_EQ(transfer.NextTransferNumber("1001", december14), c.expected);
        EXPECT_EQ(settings.lastInvoiceText(), c.last) << "a proposal used a number up";
    }
}

// If the record cannot be read, nobody can tell whether the period was billed, so the transfer is
// refused and not treated as the first one.
TEST_F(RecurringBillingTest, AnUnreadableTransferRecordRefusesTransfers)
{
    writeMonthly({invoice("1001", december14 - 29)}, {});
    // A folder under the record's name exists but cannot be read as a file, and this works
    // whatever rights the test runs with.
    std::filesystem::create_directory(folder.file("m-12-1998.log"));
    MailerLog log;
    ASSERT_EQ(log.open("monthly.bwl"), MailerLog::OpenOutcome::Opened);
    const InvoiceTransfer::Result result =
        InvoiceTransfer{IniFile(SettingsCatalogue::defaultFileName())}.transfer(log, "1001", december14);
    EXPECT_EQ(result.outcome, InvoiceTransfer::Outcome::RecordUnreadable);
    EXPECT_EQ(result.recordFile, folder.file("m-12-1998.log"));
    // The refusal comes before anything is written, so the month's log is not even created.
    EXPECT_FALSE(std::filesystem::exists(folder.file("12-1998.bwl")));
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("m-12-1998.log")));
}

// Checks a late charge as it ends up in the item file, with the charge's date in the product
// field.
TEST_F(RecurringBillingTest, ChargeItemAsStored)
{
    struct Case {
        long double amount;
        bool percent;
        double balance;
        std::string cost;
    };
    // Five percent of 200 is 10. A negative balance means nothing is owed, so the percentage gives
    // 0 and not a credit of 2.50. The fixed charge of 7.25 does not depend on the balance.
    const std::vector<Case> cases{{5, true, 200, "10.0"}, {5, true, -50, "0.0"}, {7.25L, false, 200, "7.25"}};
    for (const Case& c : cases) {
        const std::filesystem::path file = folder.file("charges.bwi");
        // Opening an existing file would add to it, so the file is removed to leave one record for
        // each case.
        std::filesystem::remove(file);
        OpenItemFile(file).append(LateCharge::Item("1001", "Late Payment Charge", "Paid after 30 days",
                                                   LateCharge::ChargeFor(c.amount, c.percent, Money(c.balance)),
                                                   december14));
        EXPECT_EQ(decodedRecords(file, "items"),
                  std::vector<std::string>{"1001|12-14-98|Late Payment Charge|Paid after 30 days|1.0|0.0|0.0|" + c.cost});
    }
}

} // namespace
} // namespace bexa

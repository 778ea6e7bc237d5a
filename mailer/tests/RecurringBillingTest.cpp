#include "mailer/InvoiceTransfer.h"
#include "mailer/LateCharge.h"
#include "mailer/MailerLog.h"
#include "mailer/StatementDates.h"
#include "platform/core/Clock.h"
#include "platform/core/DateTime.h"
#include "platform/core/Formatting.h"
#include "platform/core/IoError.h"
#include "platform/core/LocaleInfo.h"
#include "records/DataFile.h"
#include "records/SettingsCatalogue.h"
#include "records/tests/RecordTestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace bexa {
namespace {

// Computed at run time: the calendar's tables are not ready during static initialisation.
DateTimeValue decemberFourteenth()
{
    return DateTime::encodeDate(1998, 12, 14) + DateTime::encodeTime(15, 30, 0);
}

// The lines record_decoder.py prints for a file: the independent reading of the records.
std::vector<std::string> decoded(const std::filesystem::path& file, const char* kind)
{
    const std::string command = std::string(std::getenv("BEXA_PYTHON")) + " " + std::getenv("BEXA_SOURCE_DIR")
        + "/mailer/tests/record_decoder.py " + file.string() + " " + kind;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::vector<std::string> lines;
    std::string line;
    for (int c = std::fgetc(pipe.get()); c != EOF; c = std::fgetc(pipe.get())) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    return lines;
}

std::string repr(double value)
{
    return Format::floatToStrF(value, FloatFormat::General, 17, 0, LocaleInfo::us());
}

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

class RecurringBillingTest : public ::testing::Test {
protected:
    const DateTimeValue december14 = decemberFourteenth();

    void SetUp() override
    {
        LocaleInfo::setCurrent(LocaleInfo::us());
        Clock::setForTesting(december14);
    }
    void TearDown() override { Clock::setForTesting(std::nullopt); }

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

TEST_F(RecurringBillingTest, DaysUntilDueTable)
{
    struct Case {
        const char* log;
        double daysAgo;
        long long due;
    };
    const std::vector<Case> cases{
        {"monthly.bwl", 29, 1},      {"monthly.bwl", 30, 0},     {"monthly.bwl", 60, 0},
        {"monthly.bwl", 31, 29},     {"monthly.bwl", 0, 30},     {"monthly.bwl", 0.4, 30},
        {"quarterly.bwl", 100.3, 82}, {"quarterly.bwl", 91, 0},   {"semiannual.bwl", 1, 181},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatementDates(c.log).daysUntilDue(december14 - c.daysAgo, december14), c.due)
            << c.log << " " << c.daysAgo;
    }
}

TEST_F(RecurringBillingTest, HorizonsStopAtTheMonthsEnd)
{
    struct Case {
        int year, month, day, tag, horizon;
    };
    const std::vector<Case> cases{
        {1998, 12, 30, 3, 1}, {1998, 12, 31, 30, 0}, {1998, 12, 5, 30, 26}, {2000, 2, 1, 30, 28},
        {1900, 2, 1, 30, 27}, {1996, 2, 20, 10, 9},  {1998, 4, 20, 7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StatementDates::HorizonFor(c.tag, DateTime::encodeDate(c.year, c.month, c.day)), c.horizon)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST_F(RecurringBillingTest, DueListLeavesOutVoidedAndRepeats)
{
    writeMonthly({invoice("R-1", december14 - 29), invoice("R-2", december14 - 30), invoice("R-3", december14 - 10),
                  invoice("R-4", december14 - 29, "VOID"), invoice("r-1", december14 - 29)},
                 {});
    MailerLog log;
    ASSERT_EQ(log.open("monthly.bwl"), MailerLog::OpenOutcome::Opened);
    const StatementDates dates("monthly.bwl");
    EXPECT_EQ(dates.dueWithin(log.model().snapshot(), 0, december14), std::vector<std::string>{"R-2"});
    EXPECT_EQ(dates.dueWithin(log.model().snapshot(), 3, december14), (std::vector<std::string>{"R-1", "R-2"}));
    EXPECT_EQ(dates.dueWithin(log.model().snapshot(), 20, december14),
              (std::vector<std::string>{"R-1", "R-2", "R-3"}));
}

TEST_F(RecurringBillingTest, TransferWritesTheNewInvoiceItsItemsAndTheRecordOnce)
{
    writeMonthly({invoice("1001ABC", december14 - 29), invoice("1002ABC", december14 - 29)},
                 {item("1001ABC", "S-1", 40), item("1002ABC", "S-2", 15), item("1001ABC", "S-3", 2.5L)});
    MailerLog log;
    ASSERT_EQ(log.open("monthly.bwl"), MailerLog::OpenOutcome::Opened);
    const InvoiceTransfer transfer{IniFile(SettingsCatalogue::defaultFileName())};
    const auto record = [&](const std::string& number) { log.recordTransfer(number); };

    const InvoiceTransfer::Result first = transfer.transfer(log, "1001ABC", december14, record);
    ASSERT_EQ(first.outcome, InvoiceTransfer::Outcome::Transferred) << first.failure;
    EXPECT_EQ(first.newNumber, "19981214-1530-ABC");
    EXPECT_EQ(first.targetLog, folder.file("12-1998.bwl"));
    // Two invoices transferred in one minute never share a number.
    const InvoiceTransfer::Result second = transfer.transfer(log, "1002ABC", december14, record);
    ASSERT_EQ(second.outcome, InvoiceTransfer::Outcome::Transferred) << second.failure;
    EXPECT_EQ(second.newNumber, "19981214-1530-ABC-2");

    const std::string statementDate = repr(december14 + 1);
    EXPECT_EQ(decoded(folder.file("12-1998.bwl"), "log"),
              (std::vector<std::string>{
                  "19981214-1530-ABC|" + statementDate + "|NET 30|0.0|0.0|" + repr(december14 - 29) + "|Ann Lee",
                  "19981214-1530-ABC-2|" + statementDate + "|NET 30|0.0|0.0|" + repr(december14 - 29) + "|Ann Lee"}));
    EXPECT_EQ(decoded(folder.file("12-1998.bwi"), "items"),
              (std::vector<std::string>{"19981214-1530-ABC|S-1|Service|Monthly service|1.0|0.0|0.0|40.0",
                                        "19981214-1530-ABC|S-3|Service|Monthly service|1.0|0.0|0.0|2.5",
                                        "19981214-1530-ABC-2|S-2|Service|Monthly service|1.0|0.0|0.0|15.0"}));
    EXPECT_EQ(folder.bytes("m-12-1998.log"), "1001ABC\r\n1002ABC\r\n");

    const std::string before = folder.bytes("12-1998.bwl");
    EXPECT_EQ(transfer.transfer(log, "1001abc", december14, record).outcome,
              InvoiceTransfer::Outcome::AlreadyTransferred);
    EXPECT_EQ(folder.bytes("12-1998.bwl"), before);
}

TEST_F(RecurringBillingTest, AFailureMidTransferLeavesEveryFileAsItWas)
{
    writeMonthly({invoice("1001", december14 - 29), invoice("1002", december14 - 29, "VOID")},
                 {item("1001", "S-1", 40), item("1001", "S-2", 5)});
    for (const bool targetExists : {false, true}) {
        if (targetExists) {
            OpenLogFile("12-1998.bwl").append(invoice("OTHER", december14));
            OpenItemFile("12-1998.bwi").append(item("OTHER", "X", 1));
        }
        MailerLog log;
        ASSERT_EQ(log.open("monthly.bwl"), MailerLog::OpenOutcome::Opened);
        const std::string logBefore = folder.bytes("12-1998.bwl");
        const std::string itemsBefore = folder.bytes("12-1998.bwi");
        const InvoiceTransfer::Result result = InvoiceTransfer{IniFile(SettingsCatalogue::defaultFileName())}.transfer(
            log, "1001", december14, [](const std::string&) { throw IoError("disk full", "m-12-1998.log", 28); });
        EXPECT_EQ(result.outcome, InvoiceTransfer::Outcome::Failed);
        EXPECT_EQ(std::filesystem::exists(folder.file("12-1998.bwl")), targetExists);
        EXPECT_EQ(std::filesystem::exists(folder.file("12-1998.bwi")), targetExists);
        EXPECT_EQ(folder.bytes("12-1998.bwl"), logBefore);
        EXPECT_EQ(folder.bytes("12-1998.bwi"), itemsBefore);
        EXPECT_EQ(folder.bytes("m-12-1998.log"), "");
        EXPECT_FALSE(log.wasTransferred("1001"));
        EXPECT_EQ(InvoiceTransfer{IniFile(SettingsCatalogue::defaultFileName())}.check(log, "1002"),
                  InvoiceTransfer::Outcome::Voided);
    }
}

TEST_F(RecurringBillingTest, SerialNumbersTakeTheNextNumberOnlyWhenTransferred)
{
    struct Case {
        const char* last;
        std::string expected;
    };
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

TEST_F(RecurringBillingTest, AnUnreadableTransferRecordRefusesTransfers)
{
    writeMonthly({invoice("1001", december14 - 29)}, {});
    std::filesystem::create_directory(folder.file("m-12-1998.log"));
    MailerLog log;
    ASSERT_EQ(log.open("monthly.bwl"), MailerLog::OpenOutcome::Opened);
    EXPECT_EQ(log.transferRecordState(), MailerLog::TransferRecord::Unreadable);
    EXPECT_EQ(InvoiceTransfer{IniFile(SettingsCatalogue::defaultFileName())}
                  .transfer(log, "1001", december14, [&](const std::string& n) { log.recordTransfer(n); })
                  .outcome,
              InvoiceTransfer::Outcome::RecordUnreadable);
    EXPECT_FALSE(std::filesystem::exists(folder.file("12-1998.bwl")));
}

TEST_F(RecurringBillingTest, ChargeItemAsStored)
{
    struct Case {
        long double amount;
        bool percent;
        double balance;
        std::string cost;
    };
    const std::vector<Case> cases{{5, true, 200, "10.0"}, {5, true, -50, "0.0"}, {7.25L, false, 200, "7.25"}};
    for (const Case& c : cases) {
        const std::filesystem::path file = folder.file("charges.bwi");
        std::filesystem::remove(file);
        OpenItemFile(file).append(LateCharge::Item("1001", "Late Payment Charge", "Paid after 30 days",
                                                   LateCharge::ChargeFor(c.amount, c.percent, Money(c.balance)),
                                                   december14));
        EXPECT_EQ(decoded(file, "items"),
                  std::vector<std::string>{"1001|12-14-98|Late Payment Charge|Paid after 30 days|1.0|0.0|0.0|" + c.cost});
    }
}

} // namespace
} // namespace bexa

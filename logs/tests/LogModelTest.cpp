/*
 * These tests open fixture logs in LogModel and check what it lists, loads and says about them.
 * Opening reads a log with its item file; listing by a term, or listing all, then sets the current
 * numbers and title, and the status texts and the same-company rule answer from that listing.
 * Loading finds one invoice by its number and gathers its lines. The tests at the end start
 * without an open log and cover a very large invoice, damaged files and names that cannot be
 * opened.
 */
#include "logs/LogModel.h"

#include "logs/FormFilling.h"
#include "logs/SalesSummary.h"
#include "logs/tests/FixtureLogs.h"
#include "records/DataFile.h"

#include <cmath>
#include <filesystem>

namespace bexa {
namespace {

using Numbers = std::vector<std::string>;
constexpr auto exact = SearchTerm::LetterCase::Exact;
constexpr auto ignoringCase = SearchTerm::LetterCase::IgnoringCase;

// Each test here starts with the December log open but nothing listed yet.
class LogModelTest : public FixtureLogs {
protected:
    void SetUp() override
    {
        write("main");
        ASSERT_EQ(model.open("12-1998.bwl").outcome, LogModel::OpenOutcome::Opened);
    }
    LogModel model;
};

TEST_F(LogModelTest, OpensTheLogWithItsDatesAndTexts)
{
    // The log is opened by its bare name, and the model gives full paths. The item file is the one
    // with the same name and the extension bwi.
    EXPECT_EQ(model.logPath(), folder.file("12-1998.bwl"));
    EXPECT_EQ(model.itemPath(), folder.file("12-1998.bwi"));
    EXPECT_EQ(model.logPanelText(), "Log: 12-1998.bwl");
    // The count of eight includes the voided invoice. The dates follow the mask that is passed in,
    // not the short date format of the locale.
    EXPECT_EQ(model.createdBetweenText("mmm, dd yyyy"),
              "8 Invoices created between Dec, 01 1998 and Dec, 28 1998");
    EXPECT_EQ(model.createdBetweenText("mm/dd/yyyy"),
              "8 Invoices created between 12/01/1998 and 12/28/1998");
    EXPECT_TRUE(model.hasVoided());
}

TEST_F(LogModelTest, ListsBySearchTerms)
{
    struct Case {
        const char* term;
        SearchTerm::LetterCase letterCase;
        bool includeVoided;
        Numbers numbers;
        const char* title;
    };
    // A-1003 is voided and appears only where voided invoices are included. A-1004 matches widget
    // only when case is ignored. The term AVOID shows that a text merely containing VOID does not
    // make A-1006 a voided invoice. A month search is titled with the month and year, the other
    // terms with their own text.
    const Case cases[] = {
        {"December", exact, false, {"A-1001", "A-1002", "A-1004", "A-1006", "A-1007", "A-1008"}, "Month of December, 1998"},
        {"DATES: 1 - 5", exact, false, {"A-1001", "A-1002"}, "DATES: 1 - 5"},
        {"DATES: 1 - 5", exact, true, {"A-1001", "A-1002", "A-1003"}, "DATES: 1 - 5"},
        {"AGING: 30", exact, false, {"A-1001", "A-1005"}, "AGING: 30"},
        {"12/01/98 - 12/05/98", exact, false, {"A-1001", "A-1002"}, "12/01/98 - 12/05/98"},
        {"Gadget", exact, false, {"A-1001", "A-1004"}, "Gadget"},
        {"widget", exact, false, {"A-1001", "A-1005"}, "widget"},
        {"WIDGET", ignoringCase, false, {"A-1001", "A-1004", "A-1005"}, "WIDGET"},
        {"WIDGET", ignoringCase, true, {"A-1001", "A-1003", "A-1004", "A-1005"}, "WIDGET"},
        {"AVOID", exact, false, {"A-1006"}, "AVOID"},
        {"nothing", exact, true, {}, "nothing"},
    };
    for (const Case& c : cases) {
        // The call returns the title and leaves the matching numbers in the model, where the next
        // check reads them.
        EXPECT_EQ(model.listMatching(c.term, c.letterCase, c.includeVoided), c.title) << c.term;
        EXPECT_EQ(model.numbers(), c.numbers) << c.term;
    }
}

TEST_F(LogModelTest, LoadAllListsEveryInvoiceAlsoOfAnotherMonth)
{
    EXPECT_EQ(model.listAll(false), "Month of December, 1998");
    // Only the voided A-1003 is left out. A-1005, which the search for December does not find, is
    // listed here because no month is compared.
    EXPECT_EQ(model.numbers(), (Numbers{"A-1001", "A-1002", "A-1004", "A-1005", "A-1006", "A-1007", "A-1008"}));
    model.listAll(true);
    EXPECT_EQ(model.numbers().size(), 8u);
    EXPECT_EQ(model.listing().title, "Month of December, 1998");
}

TEST_F(LogModelTest, RecurringAndAnnualLogsAreTitledByName)
{
    for (const auto& [name, title] : {std::pair{"monthly.bwl", "Monthly"}, std::pair{"1998.bwl", "1998"}}) {
        // The contents are those of the December log, so a title other than December can come only
        // from the file name. No item file is copied, and the log opens all the same.
        std::filesystem::copy_file(folder.file("12-1998.bwl"), folder.file(name));
        ASSERT_EQ(model.open(name).outcome, LogModel::OpenOutcome::Opened);
        EXPECT_EQ(model.listAll(false), title);
        // Seven of the eight, as the voided invoice is left out.
        EXPECT_EQ(model.numbers().size(), 7u);
    }
}

TEST_F(LogModelTest, StatusTexts)
{
    model.listMatching("Fox", exact, false);
    EXPECT_EQ(model.matchesText(), "2 Invoices match Fox");
    model.listMatching("Beta", exact, false);
    EXPECT_EQ(model.matchesText(), "One Invoice matches Beta");
    model.listMatching("nothing", exact, false);
    // Zero takes the plural; only a single match is written as a word.
    EXPECT_EQ(model.matchesText(), "0 Invoices match nothing");

    InvoiceRecord record;
    record.SoldTo.Name = "Ann Lee";
    record.SoldTo.Lines[0] = "Acme Widget Corporation";
    EXPECT_EQ(LogModel::customerText(record), "Ann Lee: Acme Widget Corporation");
    record.SoldTo.Name = std::string(30, 'N');
    record.SoldTo.Lines[0] = std::string(40, 'C') + "  ";
    EXPECT_EQ(LogModel::customerText(record), std::string(30, 'N') + ": " + std::string(40, 'C'));
    record.SoldTo.Lines[0] = "";
    record.SoldTo.Name = " Cy ";
    // The ends are trimmed after joining, not part by part: " Cy " and an empty company give " Cy
    // : ", which becomes "Cy :" with the inner space kept.
    EXPECT_EQ(LogModel::customerText(record), "Cy :");
}

// A damaged log's dates may be no dates at all: no text is left with a date missing.
TEST_F(LogModelTest, DatesThatAreNoDatesLeaveNoHalfSentence)
{
    struct Case {
        const char* what;
        std::size_t record;
        DateTimeValue date;
        const char* between;
        const char* title;
        const char* digest;
    };
    // Dates count days, so -1e9 lies millions of years before year 1. One bad date at either end
    // drops the whole phrase after the count. The title and the digest need only the first date,
    // so a bad last date leaves them alone, while a bad first date makes them fall back to the
    // file name, 12-1998.
    const Case cases[] = {
        {"last date past every year", 7, 1e300, "8 Invoices", "Month of December, 1998", "Dec, 1998 Digest"},
        {"first date not a number", 0, std::nan(""), "8 Invoices", "12-1998", "12-1998 Digest"},
        {"first date before year 1", 0, -1e9, "8 Invoices", "12-1998", "12-1998 Digest"},
    };
    for (const Case& c : cases) {
        write("main");
        {
            LogFile log = OpenLogFile("12-1998.bwl");
            InvoiceRecord record = *log.read(c.record);
            record.InvoiceDate = c.date;
            log.write(c.record, record);
        }
        // A model of its own, because the one opened in SetUp has read the log as it was before
        // the date was changed.
        LogModel damaged;
        ASSERT_EQ(damaged.open("12-1998.bwl").outcome, LogModel::OpenOutcome::Opened) << c.what;
        EXPECT_EQ(damaged.createdBetweenText("mmm, dd yyyy"), c.between) << c.what;
        damaged.listAll(true);
        EXPECT_EQ(damaged.listing().title, c.title) << c.what;
        const SalesSummary summary(damaged.snapshot(), damaged.numbers(), settings());
        EXPECT_EQ(FormFilling::digestCaption(summary, damaged), c.digest) << c.what;
    }
}

TEST_F(LogModelTest, SameCompanyRule)
{
    struct Case {
        const char* term;
        SearchTerm::LetterCase letterCase;
        bool includeVoided;
        bool same;
    };
    const Case cases[] = {
        {"Acme", exact, true, true},           // A-1001 and the voided A-1003
        {"ACME", ignoringCase, false, false},  // the company of A-1004 differs in case
        {"Dee Fox", exact, false, true},       // no company, one contact
        {"DATES: 20,20", exact, false, false}, // no company, two contacts
        {"nothing", exact, false, false},
    };
    for (const Case& c : cases) {
        // The rule is applied to the listing this call leaves behind, so the same log gives
        // different answers for different terms. An empty listing is not one company.
        model.listMatching(c.term, c.letterCase, c.includeVoided);
        EXPECT_EQ(model.allSameCompany(), c.same) << c.term;
    }
}

TEST_F(LogModelTest, LoadsAnInvoiceWithItsOwnLinesOnly)
{
    const std::optional<LoadedInvoice> invoice = model.load("A-1001");
    ASSERT_TRUE(invoice);
    // The index is the place of the record in the log, counted from 0.
    EXPECT_EQ(invoice->index, 0u);
    ASSERT_EQ(invoice->lines.size(), 2u);
    EXPECT_EQ(invoice->lines[0].ProductName, "Widget");
    EXPECT_EQ(invoice->lines[1].ProductName, "Gadget");
    EXPECT_EQ(invoice->lines[1].Tax1, 10);
    EXPECT_EQ(invoice->shipToLines, (Numbers{"Ann Lee", "Acme Widget Corporation", "2 Oak Road", "Shelbyville"}));
    EXPECT_EQ(invoice->billToLines, (Numbers{"Ann Lee", "Acme Widget Corporation", "PO Box 9"}));
    // Loading matches the number with its case, so a different spelling finds nothing.
    EXPECT_FALSE(model.load("a-1001"));
}

TEST_F(LogModelTest, AListReflectsWhatAnotherProgramAppended)
{
    model.listAll(false);
    // Appended through a separate LogFile, which the model is not told about.
    LogFile log = OpenLogFile("12-1998.bwl");
    InvoiceRecord record = *log.read(0);
    record.InvoiceNumber = "A-2000";
    log.append(record);
    // This repeats the last listing with its choice about voided invoices, and reads the log again
    // to do so. The new record comes last because it was appended last.
    model.relist();
    EXPECT_EQ(model.numbers().back(), "A-2000");
    EXPECT_EQ(model.listing().title, "Month of December, 1998");
}

// Kept apart from LogModelTest because each of these tests writes its own fixture and opens the
// log itself.
class LogOpening : public FixtureLogs {};

TEST_F(LogOpening, AnInvoiceWithMoreThan1500LinesLoadsWhole)
{
    write("big");
    LogModel model;
    ASSERT_EQ(model.open("big.bwl").outcome, LogModel::OpenOutcome::Opened);
    const std::optional<LoadedInvoice> invoice = model.load("BIG");
    ASSERT_TRUE(invoice);
    ASSERT_EQ(invoice->lines.size(), 1600u);
    EXPECT_EQ(invoice->lines.back().ProductName, "Nail 1599");
}

TEST_F(LogOpening, ADamagedLogOpensWhatIsWholeAndIsNotWritten)
{
    write("damaged");
    const std::string logBytes = folder.bytes("12-1998.bwl");
    const std::string itemBytes = folder.bytes("12-1998.bwi");
    LogModel model;
    const LogModel::OpenResult result = model.open("12-1998.bwl");
    ASSERT_EQ(result.outcome, LogModel::OpenOutcome::Opened);
    // One sentence for each file, separated by a line break, with the number of bytes left over
    // after the last whole record.
    EXPECT_EQ(result.damage,
              "The last 100 bytes of 12-1998.bwl are not a whole record and were left out.\n"
              "The last 50 bytes of 12-1998.bwi are not a whole record and were left out.");
    model.listAll(true);
    EXPECT_EQ(model.numbers().size(), 8u);
    EXPECT_EQ(model.load("A-1001")->lines.size(), 2u);
    // Opening, listing and loading must not cut off the partial records: both files keep every
    // byte.
    EXPECT_EQ(folder.bytes("12-1998.bwl"), logBytes);
    EXPECT_EQ(folder.bytes("12-1998.bwi"), itemBytes);
}

TEST_F(LogOpening, OnlyReadableLogsOpen)
{
    write("main");
    folder.write("empty.bwl", "");
    std::filesystem::copy_file(folder.file("12-1998.bwl"), folder.file("stock.bwp"));
    struct Case {
        const char* name;
        LogModel::OpenOutcome outcome;
    };
    // The first file is a copy of a good log, so its name alone makes it NotALog. An empty file
    // counts as one that cannot be accessed, not as a log without invoices.
    const Case cases[] = {
        {"stock.bwp", LogModel::OpenOutcome::NotALog},
        {"missing.bwl", LogModel::OpenOutcome::CannotAccess},
        {"empty.bwl", LogModel::OpenOutcome::CannotAccess},
        {"12-1998.BWL", LogModel::OpenOutcome::CannotAccess},
    };
    LogModel model;
    for (const Case& c : cases) {
        // A good log is opened and listed before each case, so that the checks below show the
        // failed open has closed it and cleared its listing.
        ASSERT_EQ(model.open("12-1998.bwl").outcome, LogModel::OpenOutcome::Opened);
        model.listAll(false);
        EXPECT_EQ(model.open(c.name).outcome, c.outcome) << c.name;
        EXPECT_FALSE(model.isOpen()) << c.name;
        EXPECT_TRUE(model.numbers().empty()) << c.name;
    }
    // A failed open must not create the missing log or its item file.
    EXPECT_FALSE(std::filesystem::exists(folder.file("missing.bwl")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("missing.bwi")));
}

} // namespace
} // namespace bexa

/*
 * These tests run InvoiceMerger on real log and item files written by the fixture and then compare
 * the files, mostly byte for byte, with what they held before. A request names the source log, the
 * invoices to merge and the new number, and the merge reports each step to a callback. The tests
 * use that callback to record progress, to throw in the middle, or to change a file as another
 * program would. The later tests cover moving the result into another month's log, crashes, failed
 * folder flushes and concurrent changes.
 */
#include "logs/InvoiceMerger.h"

#include "logs/tests/FixtureLogs.h"
#include "platform/core/OperationLock.h"
#include "records/DataFile.h"
#include "tests/CrashPoints.h"
#include "tests/FolderFlushFailures.h"

#include <stdexcept>

namespace bexa {
namespace {

// Record n starts at byte n * 1132, so one appended invoice makes the log exactly this much
// longer.
constexpr std::size_t InvoiceSize = 1132;
constexpr std::size_t ItemSize = 196;
// Offset of the length byte of Terms within an invoice record; its text starts one byte later, at
// 960.
constexpr std::size_t TermsAt = 959;

// A short string field set as the layout says: length byte, text, zero slack.
void setText(std::string& bytes, std::size_t at, std::size_t capacity, const std::string& text)
{
    // The capacity does not count the length byte, and text must not be longer than it, or the
    // subtraction below wraps round. "VOID" with capacity 20 gives the byte 4, four letters and 16
    // zeros, so 21 bytes are overwritten and the string keeps its size.
    bytes[at] = static_cast<char>(text.size());
    bytes.replace(at + 1, capacity, text + std::string(capacity - text.size(), '\0'));
}

class InvoiceMergerTest : public FixtureLogs {
protected:
    void SetUp() override { write("main"); }
    // The two empty members at the end are the month log and its item file. Left empty, the merged
    // invoice is appended to the source log itself; tests of the move fill them in.
    InvoiceMerger::Request request(std::vector<std::string> numbers, std::string newNumber) const
    {
        return {folder.file("12-1998.bwl"), folder.file("12-1998.bwi"), std::move(numbers), std::move(newNumber), {}, {}};
    }
    static void noProgress(InvoiceMerger::Step, const std::string&) {}
};

TEST_F(InvoiceMergerTest, AMergeAppendsOneRecordRenumbersTheLinesAndVoidsTheListed)
{
    const std::string logBefore = folder.bytes("12-1998.bwl");
    const std::string itemsBefore = folder.bytes("12-1998.bwi");
    std::vector<std::string> told;
    // Only the Summing texts are kept, because the callback is also called for the other steps.
    InvoiceMerger::merge(request({"A-1001", "A-1007"}, "M-1"), "mmm dd, yyyy",
                         [&](InvoiceMerger::Step step, const std::string& text) {
                             if (step == InvoiceMerger::Step::Summing)
                                 told.push_back(text);
                         });
    EXPECT_EQ(told, (std::vector<std::string>{"Merging Invoice A-1001", "Merging Invoice A-1007"}));

    // The expected log is built from the old bytes with just the two Terms fields changed, so a
    // change to any other byte of the old records fails the comparison. A-1001 is record 0 and
    // A-1007 is record 6.
    std::string log = logBefore;
    setText(log, 0 * InvoiceSize + TermsAt, 20, "VOID");
    setText(log, 6 * InvoiceSize + TermsAt, 20, "VOID");
    const std::string logAfter = folder.bytes("12-1998.bwl");
    ASSERT_EQ(logAfter.size(), logBefore.size() + InvoiceSize);
    EXPECT_EQ(logAfter.substr(0, logBefore.size()), log);

    std::string items = itemsBefore;
    // These three records are the lines of the two merged invoices. The invoice number is the
    // first field of an item record, so no offset within the record is added.
    for (const std::size_t index : {0u, 3u, 8u})
        setText(items, index * ItemSize, 27, "M-1");
    EXPECT_EQ(folder.bytes("12-1998.bwi"), items);

    // The fixture's log has eight records, 0 to 7, so the appended one is record 8.
    const InvoiceRecord merged = *OpenLogFile("12-1998.bwl").read(8);
    EXPECT_EQ(merged.InvoiceNumber, "M-1");
    EXPECT_EQ(merged.ShippingCost, 7.5);
    EXPECT_EQ(merged.Credit, 10.25); // 10.00 and ten percent of 2.50
    // The date comes from the pinned clock, written with the mask passed to merge.
    EXPECT_EQ(merged.Notations, " [Revised: Jan 10, 1999]");
    EXPECT_EQ(merged.SoldTo.Name, "Dee Fox"); // the last listed invoice
    EXPECT_EQ(merged.Terms, "NET 30");
    EXPECT_FALSE(std::filesystem::exists(folder.file("12-1998.bwl.merging")));
}

// The merge changes the open log only: the user is told which other logs keep copies of
// the merged invoices as they were.
TEST_F(InvoiceMergerTest, TheUserIsToldThatCopiesInOtherLogsAreNotMerged)
{
    // No other log holds either invoice yet, so there is nothing to tell.
    EXPECT_EQ(InvoiceMerger::copiesNotMerged(request({"A-1001", "A-1007"}, "M-1")), std::nullopt);
    rewriteWithYearCopy();
    const std::string year = folder.bytes("1998.bwl");
    const InvoiceMerger::Request merge = request({"A-1001", "A-1007"}, "M-1");
    EXPECT_EQ(InvoiceMerger::copiesNotMerged(merge),
              "Copies of the merged invoices in other logs are not merged: 1998.bwl still holds A-1001, A-1007 as "
              "before.");
    InvoiceMerger::merge(merge, "mmm dd, yyyy", noProgress);
    EXPECT_EQ(folder.bytes("1998.bwl"), year);
}

TEST_F(InvoiceMergerTest, ACreditThatCoversTheMergedTotalMakesItPaid)
{
    // This LogFile is opened before the merge and used again after it, where it reads the record
    // the merge appended.
    LogFile log = OpenLogFile("12-1998.bwl");
    InvoiceRecord record = *log.read(0);
    record.Credit = 139.996; // 140.00 in cents
    log.write(0, record);
    // A single listed invoice is enough for a merge, which keeps the total down to that of A-1001.
    InvoiceMerger::merge(request({"A-1001"}, "M-2"), "mmm dd, yyyy", noProgress);
    EXPECT_EQ(log.read(8)->Terms, "PAID");
}

TEST_F(InvoiceMergerTest, AFailureInTheMiddleRestoresBothFiles)
{
    for (const auto failing : {InvoiceMerger::Step::Renumbering, InvoiceMerger::Step::Voiding}) {
        // Each round starts from fresh files, and the bytes to compare with are read after that.
        write("main");
        const std::string logBefore = folder.bytes("12-1998.bwl");
        const std::string itemsBefore = folder.bytes("12-1998.bwi");
        // The exception thrown by the callback must reach the caller as it is. A refusal would be
        // std::invalid_argument, which is no std::runtime_error, so the two cannot be confused
        // here.
        EXPECT_THROW(InvoiceMerger::merge(request({"A-1001", "A-1007"}, "M-1"), "mmm dd, yyyy",
                                          [&](InvoiceMerger::Step step, const std::string&) {
                                              if (step == failing)
                                                  throw std::runtime_error("disk full");
                                          }),
                     std::runtime_error);
        EXPECT_EQ(folder.bytes("12-1998.bwl"), logBefore);
        EXPECT_EQ(folder.bytes("12-1998.bwi"), itemsBefore);
    }
}

TEST_F(InvoiceMergerTest, RefusedMerges)
{
    // The main log and invoices whose amounts cannot be computed.
    write("uncomputable");
    // M-9 is put only in the January log, to show that a new number is looked for in the target
    // month's log as well as in the source log.
    LogFile month = OpenLogFile("01-1999.bwl");
    InvoiceRecord record;
    record.InvoiceNumber = "M-9";
    month.append(record);
    struct Case {
        std::vector<std::string> numbers;
        std::string newNumber;
        const char* why;
    };
    // 26 characters are one more than the limit. Numbers are matched with their case, so a-1001
    // does not find A-1001. The limits in the last text are those of a signed 32-bit count of
    // cents: 2,147,483,647 cents are 21,474,836.47.
    const Case cases[] = {
        {{"A-1001"}, "", "The new invoice number is empty."},
        {{"A-1001"}, std::string(26, 'N'), "The new invoice number is longer than 25 characters."},
        {{"A-1001"}, "A-1002", "Invoice number A-1002 is already in 12-1998.bwl."},
        {{"A-1001"}, "M-9", "Invoice number M-9 is already in 01-1999.bwl."},
        {{"A-1001", "A-1003"}, "M-1", "Invoice A-1003 is voided and is not merged."},
        {{"a-1001"}, "M-1", "Invoice a-1001 is no longer in the log."},
        {{"A-1001", "B-4"}, "M-1",
         "The merge is refused: the amounts of invoice B-4 cannot be computed. The amounts are too large to "
         "compute. Amounts and the sums they make must stay between -21,474,836.48 and 21,474,836.47."},
    };
    const std::string before = folder.bytes("12-1998.bwl");
    for (const Case& c : cases) {
        InvoiceMerger::Request merge = request(c.numbers, c.newNumber);
        merge.monthLog = folder.file("01-1999.bwl");
        merge.monthItems = folder.file("01-1999.bwi");
        EXPECT_EQ(InvoiceMerger::refusal(merge), std::optional<std::string>(c.why)) << c.why;
        // merge checks the same request itself and throws, so a caller that skips refusal still
        // cannot write a refused merge.
        EXPECT_THROW(InvoiceMerger::merge(merge, "mmm dd, yyyy", noProgress), std::invalid_argument);
    }
    EXPECT_EQ(folder.bytes("12-1998.bwl"), before);
    // The number is made of the date, the hour and minute, and the first letter of each word of
    // the company: 19981214, 1530 and AWC.
    EXPECT_EQ(InvoiceMerger::proposedNumber(DateTime::encodeDate(1998, 12, 14) + DateTime::encodeTime(15, 30, 0),
                                            "Acme Widget Corporation"),
              "19981214-1530-AWC");
}

TEST_F(InvoiceMergerTest, TheMergedInvoiceMovesIntoThisMonthsLog)
{
    InvoiceMerger::Request merge = request({"A-1001", "A-1007"}, "M-1");
    merge.monthLog = folder.file("01-1999.bwl");
    merge.monthItems = folder.file("01-1999.bwi");
    InvoiceMerger::merge(merge, "mmm dd, yyyy", noProgress);
    LogFile month = OpenLogFile("01-1999.bwl");
    ASSERT_EQ(month.count(), 1u);
    EXPECT_EQ(month.read(0)->InvoiceNumber, "M-1");
    // The merged invoice is dated with the pinned time, not with the date of a listed invoice.
    EXPECT_EQ(month.read(0)->InvoiceDate, now);
    EXPECT_EQ(OpenItemFile("01-1999.bwi").count(), 3u);
    // The merged record is also in the December log, as record 8, but voided there, so that only
    // the January one stays in force.
    EXPECT_EQ(OpenLogFile("12-1998.bwl").read(8)->Terms, "VOID");
}

TEST_F(InvoiceMergerTest, EveryCrashPointLeavesTheLogsAsBeforeOrAfterTheMerge)
{
    InvoiceMerger::Request merge = request({"A-1001", "A-1007"}, "M-1");
    merge.monthLog = folder.file("01-1999.bwl");
    merge.monthItems = folder.file("01-1999.bwi");
    const std::size_t points = test::expectBeforeOrAfterAtEveryCrash(
        folder.path(),
        [&] { rewrite("main"); },
        [&] { InvoiceMerger::merge(merge, "mmm dd, yyyy", noProgress); },
        [&] { OpenItemFile(folder.file("12-1998.bwi")); });
    // A lower bound, so that the test cannot pass by trying no crash points at all.
    EXPECT_GE(points, 8u);
    EXPECT_FALSE(std::filesystem::exists(folder.file("12-1998.bwl.merging")));
}

// Whichever flush of the folder fails, the merge is either not made and throws, or made
// and says whether its folder reached the disk.
TEST_F(InvoiceMergerTest, AFailedFolderFlushNeverHidesWhetherTheMergeWasMade)
{
    // Taken once, which works because writing the fixture again gives the same bytes.
    const std::string before = folder.bytes("12-1998.bwl");
    const std::size_t flushes = test::forEachFolderFlushFailure(
        [&] { write("main"); },
        [&] { return InvoiceMerger::merge(request({"A-1001", "A-1007"}, "M-1"), "mmm dd, yyyy", noProgress); },
        [&](std::size_t call, const std::optional<OperationJournal::Completion>& made) {
            // made is empty when the merge threw. Then the log must be as before; otherwise it
            // must be one record longer, nine instead of eight, whatever the completion says about
            // the disk.
            const std::string log = folder.bytes("12-1998.bwl");
            EXPECT_EQ(log.size(), before.size() + (made ? InvoiceSize : 0)) << call;
            if (!made) {
                EXPECT_EQ(log, before) << call;
            }
        });
    EXPECT_GE(flushes, 2u);
}

// The summing is told (the viewer shows a box for each invoice) before any lock is taken,
// and an invoice another program changes meanwhile stops the merge before it writes.
TEST_F(InvoiceMergerTest, NoLockIsHeldWhileTheSummingIsToldAndAChangeMeanwhileStopsTheMerge)
{
    const std::string itemsBefore = folder.bytes("12-1998.bwi");
    EXPECT_THROW(InvoiceMerger::merge(request({"A-1001", "A-1007"}, "M-1"), "mmm dd, yyyy",
                                      [&](InvoiceMerger::Step step, const std::string& text) {
                                          if (step != InvoiceMerger::Step::Summing)
                                              return;
                                          EXPECT_FALSE(OperationLock::isHeld()) << text;
                                          // The change is made while the second and last invoice
                                          // is told, when A-1001 has already been told. The merge
                                          // must therefore look at A-1001 again before writing.
                                          if (text != "Merging Invoice A-1007")
                                              return;
                                          // Another user records a payment meanwhile.
                                          LogFile log = OpenLogFile(folder.file("12-1998.bwl"));
                                          InvoiceRecord paid = *log.read(0);
                                          paid.Terms = "PAID";
                                          log.write(0, paid);
                                      }),
                 std::invalid_argument);
    const LogFile log = OpenLogFile(folder.file("12-1998.bwl"));
    // Still eight records, with the payment kept and A-1007 not voided: the merge wrote nothing
    // and did not undo the other user's change.
    EXPECT_EQ(log.count(), 8u);
    EXPECT_EQ(log.read(0)->Terms, "PAID");
    EXPECT_EQ(log.read(6)->Terms, "NET 30");
    EXPECT_EQ(folder.bytes("12-1998.bwi"), itemsBefore);
}

} // namespace
} // namespace bexa

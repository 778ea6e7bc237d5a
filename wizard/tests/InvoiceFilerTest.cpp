/*
 * Files invoices into a temporary folder and checks that each filing is all or nothing. seed()
 * lays down the files a filing meets, request() builds the filing, and snapshot() takes the
 * picture that a refused or failed filing must leave unchanged, so the tests that compare must
 * seed first and take the snapshot before they file. The crash tests rebuild the starting state in
 * a callback and repeat the filing from there. A second fixture keeps the customer and product
 * files in another folder, where a write-back may be refused while the invoice stays filed.
 */
#include "wizard/InvoiceFiler.h"
#include "wizard/tests/WizardTestFolder.h"

#include "records/CustomerRoutines.h"
#include "records/ProductRoutines.h"
#include "records/DataFile.h"
#include "platform/core/IoError.h"
#include "platform/core/OperationLock.h"
#include "tests/AnotherAccount.h"
#include "tests/CrashPoints.h"
#include "tests/FileSizeLimit.h"
#include "tests/FolderFlushFailures.h"
#include "tests/TestCaseFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace bexa {
namespace {

class InvoiceFilerTest : public testsupport::WizardTestFolder {
protected:
    // Builds a filing that goes to three logs with three items each: the month's log, named after
    // InvoiceDate, the annual log, and the recurring log named here. It sets neither settingsFile
    // nor noteNumber, so a test of serial numbers must add both.
    FilingRequest request(const std::string& number) const
    {
        FilingRequest r;
        r.header.InvoiceNumber = number;
        r.header.InvoiceDate = now();
        r.overflow = OverflowRecord{number, std::string(90, 'n'), "CARRIER"};
        r.items.resize(3);
        for (InvoiceItemRecord& item : r.items)
            item.InvoiceNumber = number;
        r.annualLog = true;
        r.recurringLog = "monthly.bwl";
        r.customerFile = "people.bwc";
        // Each write holds an index, the new lines and the lines as they were loaded. Without an
        // index the record is appended; with one, the record is rewritten only if the loaded lines
        // are still found in the file.
        r.customerWrites = {{std::nullopt, {"New Person", "New Co"}, {}},
                            {0, {"Old Person", "Changed Co"}, {"Old Person", "Old Co"}}};
        return r;
    }

    // Maps each file name to its whole contents, so comparing two snapshots shows a file that was
    // added, lost or changed. Directories are left out, so one that a test creates to block a file
    // does not appear.
    std::map<std::string, std::string> snapshot() const
    {
        std::map<std::string, std::string> files;
        // An empty file holds no records, as a missing one; hidden files are the programs' own.
        for (const auto& entry : std::filesystem::directory_iterator(folder())) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && entry.file_size() > 0 && !name.starts_with("."))
                files[name] = contents(entry.path());
        }
        return files;
    }

    // Leaves one customer at index 0, the one request() rewrites, and OLD-1 in the month's log. A
    // successful filing therefore ends with two customers and two headers there. The local file
    // objects end with the method, before a test files anything.
    void seed() const
    {
        CustomerFile people = OpenCustomerFile("people.bwc");
        AppendCustomerRecord(people, {"Old Person", "Old Co"});
        LogFile log = OpenLogFile("12-2026.bwl");
        InvoiceRecord earlier;
        earlier.InvoiceNumber = "OLD-1";
        log.append(earlier);
    }
};

TEST_F(InvoiceFilerTest, AppendsToEveryTargetAndWritesBackCustomers)
{
    seed();
    // Of the three logs filed into, the result names the month's.
    EXPECT_EQ(InvoiceFiler::file(request("INV-1")).log, folder() / "12-2026.bwl");
    for (const char* log : {"12-2026", "2026", "monthly"}) {
        const LogFile headers = OpenLogFile(std::string(log) + ".bwl");
        // The filed header is the last record: index 1 in the month's log, after OLD-1, and index
        // 0 in the other two, which seed() does not create.
        EXPECT_EQ(headers.read(headers.count() - 1)->InvoiceNumber, "INV-1") << log;
        EXPECT_EQ(OpenItemFile(std::string(log) + ".bwi").count(), 3u) << log;
    }
    const CustomerFile people = OpenCustomerFile("people.bwc");
    ASSERT_EQ(people.count(), 2u);
    // The first line given for a customer becomes Name, so Lines[0] is the second one, the
    // company.
    EXPECT_EQ(people.read(0)->Lines[0], "Changed Co");
    EXPECT_EQ(people.read(1)->Name, "New Person");
    EXPECT_TRUE(InvoiceFiler::holdsNumber(folder() / "12-2026.bwl", "INV-1"));
    // INV- is only the beginning of a filed number; a match must be on the whole number.
    EXPECT_FALSE(InvoiceFiler::holdsNumber(folder() / "12-2026.bwl", "INV-"));
}

TEST_F(InvoiceFilerTest, TheNumberCheckReadsALogOthersMayOnlyRead)
{
    namespace fs = std::filesystem;
    seed();
    InvoiceFiler::file(request("INV-1"));
    // The log becomes read-only, and the folder lets other accounts list and enter it but create
    // nothing. A check that opened the log for writing, or made a file beside it, would fail for
    // them.
    const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(folder() / "12-2026.bwl", readable);
    fs::permissions(folder(), readable | fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const test::AnotherAccount other;
    EXPECT_TRUE(InvoiceFiler::holdsNumber(folder() / "12-2026.bwl", "INV-1"));
    EXPECT_FALSE(InvoiceFiler::holdsNumber(folder() / "12-2026.bwl", "INV-2"));
    // January has no log: the answer is no, and asking must not create the file.
    EXPECT_FALSE(InvoiceFiler::holdsNumber(folder() / "01-2027.bwl", "INV-1"));
    EXPECT_FALSE(fs::exists(folder() / "01-2027.bwl"));
}

TEST_F(InvoiceFilerTest, ANumberAlreadyInATargetLogFilesNothing)
{
    seed();
    // INV-2 is put in the annual log alone, so it is a duplicate although the month's log lacks
    // it. OLD-1 below covers the opposite case, a number found only in the month's log.
    InvoiceRecord annual;
    annual.InvoiceNumber = "INV-2";
    LogFile year = OpenLogFile("2026.bwl");
    year.append(annual);
    const auto before = snapshot();
    EXPECT_THROW(InvoiceFiler::file(request("INV-2")), DuplicateInvoiceNumber);
    EXPECT_THROW(InvoiceFiler::file(request("OLD-1")), DuplicateInvoiceNumber);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(InvoiceFilerTest, AFileThatCannotBeOpenedLeavesEveryFileAsItWas)
{
    seed();
    // A directory under the item file's name cannot be opened as a data file, whatever account
    // runs the test. It belongs to the recurring log, so the month's and annual files must stay
    // unchanged although nothing is wrong with them.
    std::filesystem::create_directory(folder() / "monthly.bwi");
    const auto before = snapshot();
    EXPECT_THROW(InvoiceFiler::file(request("INV-3")), IoError);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(InvoiceFilerTest, AWriteFailingHalfwayCutsEveryAppendBack)
{
    seed();
    // A large annual item file: appending to it goes past the file size limit set below,
    // after the headers and the first item records have been written.
    {
        ItemFile items = OpenItemFile("2026.bwi");
        for (int i = 0; i < 600; ++i)
            items.append(InvoiceItemRecord{});
    }
    const auto before = snapshot();
    {
        // The limit applies only within this block, so the snapshot after it is taken under normal
        // conditions.
        const test::FileSizeLimit fullDisk(100000);
        EXPECT_THROW(InvoiceFiler::file(request("INV-4")), IoError);
    }
    EXPECT_EQ(snapshot(), before);
}

TEST_F(InvoiceFilerTest, EveryCrashPointLeavesTheFilesAsBeforeOrAfterTheFiling)
{
    // Empties the folder before seeding, so that every run starts from the same files whatever an
    // interrupted one left behind.
    const auto prepare = [this] {
        for (const auto& entry : std::filesystem::directory_iterator(folder()))
            std::filesystem::remove_all(entry.path());
        seed();
        ini().writeString("Formats", "LastInvoice", "7");
    };
    const auto operation = [this] {
        FilingRequest r = request("8");
        r.settingsFile = folder() / "bexawiz.ini";
        // file() calls this as part of the filing, and settingsFile names the file it changes.
        // LastInvoice and the logs must therefore move together: 7 without the invoice, or 8 with
        // it.
        r.noteNumber = [this] { ini().writeString("Formats", "LastInvoice", "8"); };
        InvoiceFiler::file(r);
    };
    const std::size_t points = test::expectBeforeOrAfterAtEveryCrash(
        folder(), prepare, operation, [] { OpenLogFile("2026.bwl"); });
    // Guards against a run that passes because it hardly tried any crash points.
    EXPECT_GE(points, 10u);
}

// The customer and product files the user opened from another folder: the invoice is filed
// in the program folder and their records are written back where they are.
class DataFilesElsewhereTest : public InvoiceFilerTest {
protected:
    // Takes the logs and customer writes from request() and replaces only the file paths. Full
    // paths lead to the other folder, while the bare people.bwc in request() means the one in the
    // program folder.
    FilingRequest elsewhereRequest(const std::string& number) const
    {
        FilingRequest r = request(number);
        r.customerFile = m_elsewhere.path() / "people.bwc";
        r.productFile = m_elsewhere.path() / "goods.bwp";
        // The loaded lines say 2.5 where seedElsewhere() gave 2.50, and they have no seventh
        // value. The record must still be recognised as unchanged, so comparing the texts exactly
        // would refuse a valid write.
        r.productWrites = {{0, {"P1", "Widget", "Blue", "2.50", "5", "0", "blue"}, {"P1", "Widget", "Red", "2.5", "5", "0"}},
                           {std::nullopt, {"P2", "Gadget", "New", "1.00", "0", "0", "new"}, {}}};
        return r;
    }
    // Clears its own folder first, because the crash test calls it again for each preparation.
    void seedElsewhere() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(m_elsewhere.path()))
            std::filesystem::remove_all(entry.path());
        CustomerFile people = OpenCustomerFile(m_elsewhere.path() / "people.bwc");
        AppendCustomerRecord(people, {"Old Person", "Old Co"});
        ProductFile goods = OpenProductFile(m_elsewhere.path() / "goods.bwp");
        AppendProductRecord(goods, {"P1", "Widget", "Red", "2.50", "5", "0"});
    }

    // Google Test builds a new fixture object for each test, so each test has its own second
    // folder.
    test::TestCaseFolder m_elsewhere{"bexa-elsewhere"};
};

TEST_F(DataFilesElsewhereTest, TheInvoiceIsFiledAndTheirRecordsWrittenBack)
{
    seed();
    seedElsewhere();
    const InvoiceFiler::Filed filed = InvoiceFiler::file(elsewhereRequest("INV-E"));
    // front() is evaluated only when the expectation fails, which is when the list has an entry;
    // on success the empty list is not touched.
    EXPECT_TRUE(filed.notWrittenBack.empty()) << filed.notWrittenBack.front().why;
    for (const char* log : {"12-2026", "2026", "monthly"}) {
        EXPECT_TRUE(InvoiceFiler::holdsNumber(folder() / (std::string(log) + ".bwl"), "INV-E")) << log;
        EXPECT_EQ(OpenItemFile(std::string(log) + ".bwi").count(), 3u) << log;
    }
    const CustomerFile people = OpenCustomerFile(m_elsewhere.path() / "people.bwc");
    ASSERT_EQ(people.count(), 2u);
    EXPECT_EQ(people.read(0)->Lines[0], "Changed Co");
    EXPECT_EQ(people.read(1)->Name, "New Person");
    const ProductFile goods = OpenProductFile(m_elsewhere.path() / "goods.bwp");
    ASSERT_EQ(goods.count(), 2u);
    EXPECT_EQ(goods.read(0)->Description, "Blue");
    EXPECT_EQ(goods.read(1)->ProductID, "P2");
    // The keyword file lies beside the product file and has one record for each of the two
    // products.
    EXPECT_EQ(OpenKeywordFile(m_elsewhere.path() / "goods.bwv").count(), 2u);
    // The program folder has a customer file of the same name. It must keep its single seeded
    // record, and no product file may appear there.
    EXPECT_EQ(OpenCustomerFile("people.bwc").count(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder() / "goods.bwp"));
}

// Refused there (another program changed the customer meanwhile), the write-back leaves that
// file as it was and says so; the invoice stays filed.
TEST_F(DataFilesElsewhereTest, AWriteBackRefusedThereKeepsTheInvoiceFiledAndSaysWhy)
{
    seed();
    seedElsewhere();
    {
        // Plays the other program: the record at index 0 now says Edited Co, while the request
        // still expects Old Co. The block ends the use of the file before the filing starts.
        CustomerFile people = OpenCustomerFile(m_elsewhere.path() / "people.bwc");
        WriteCustomerRecord(people, {"Old Person", "Edited Co"}, 0);
    }
    FilingRequest r = elsewhereRequest("INV-R");
    // Leaves the customer file as the only one to write back, so exactly one refusal is expected.
    r.productWrites.clear();
    const InvoiceFiler::Filed filed = InvoiceFiler::file(r);
    EXPECT_TRUE(InvoiceFiler::holdsNumber(folder() / "12-2026.bwl", "INV-R"));
    ASSERT_EQ(filed.notWrittenBack.size(), 1u);
    EXPECT_FALSE(filed.wroteBack(r.customerFile));
    EXPECT_NE(filed.notWrittenBack.front().why.find("changed or removed by another program"), std::string::npos);
    const CustomerFile people = OpenCustomerFile(m_elsewhere.path() / "people.bwc");
    // The request also held a new customer to append. The count of one shows that a refused
    // rewrite holds back the other writes to the same file.
    ASSERT_EQ(people.count(), 1u);
    EXPECT_EQ(people.read(0)->Lines[0], "Edited Co");
}

TEST_F(DataFilesElsewhereTest, EveryCrashPointLeavesEachFolderAsBeforeOrAfter)
{
    const auto prepare = [this] {
        for (const auto& entry : std::filesystem::directory_iterator(folder()))
            std::filesystem::remove_all(entry.path());
        seed();
        seedElsewhere();
        ini().writeString("Formats", "LastInvoice", "7");
    };
    const auto operation = [this] {
        FilingRequest r = elsewhereRequest("8");
        r.settingsFile = folder() / "bexawiz.ini";
        r.noteNumber = [this] { ini().writeString("Formats", "LastInvoice", "8"); };
        // A refused write-back is returned, not thrown. Throwing here keeps a run that filed the
        // invoice but left the other folder unchanged from passing as a completed operation.
        const InvoiceFiler::Filed filed = InvoiceFiler::file(r);
        if (!filed.notWrittenBack.empty())
            throw std::runtime_error(filed.notWrittenBack.front().why);
    };
    const std::size_t points = test::expectBeforeOrAfterAtEveryCrash(
        {folder(), m_elsewhere.path()}, prepare, operation, [this] {
            OpenLogFile("2026.bwl");
            OpenCustomerFile(m_elsewhere.path() / "people.bwc");
        });
    EXPECT_GE(points, 15u);
}

// Whichever flush of the folder fails, the invoice is either not filed and the filing
// throws, or filed and the filing says whether its folder reached the disk.
TEST_F(InvoiceFilerTest, AFailedFolderFlushNeverHidesWhetherTheInvoiceWasFiled)
{
    // Shared by the callbacks: the first fills it after each seeding, and the last compares
    // against it when the filing threw.
    std::map<std::string, std::string> before;
    const std::size_t flushes = test::forEachFolderFlushFailure(
        [&] {
            for (const auto& entry : std::filesystem::directory_iterator(folder()))
                std::filesystem::remove_all(entry.path());
            seed();
            before = snapshot();
        },
        [&] { return InvoiceFiler::file(request("8")).completion; },
        [&](std::size_t call, const std::optional<OperationJournal::Completion>& made) {
            // No completion means that file() threw, so nothing may have changed. Otherwise the
            // month's log holds OLD-1 and 8, and filing 8 again must be refused as a duplicate.
            if (!made) {
                EXPECT_EQ(snapshot(), before) << call;
                return;
            }
            EXPECT_EQ(OpenLogFile("12-2026.bwl").count(), 2u) << call;
            EXPECT_THROW(InvoiceFiler::file(request("8")), DuplicateInvoiceNumber) << call;
        });
    EXPECT_GE(flushes, 2u);
}

// A customer file packed by another program after the wizard loaded it: the record is
// found again where it is now; one changed or removed meanwhile is not written over.
TEST_F(InvoiceFilerTest, ARecordToRewriteIsFoundAgainByItsContentsOrRefused)
{
    // The field now holds the customer file as the other program left it, filed says whether the
    // filing is accepted, and expected lists the companies afterwards, in file order.
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> now;
        bool filed;
        std::vector<std::string> expected;
    };
    // In the first case the write names index 1, but its old contents are now at index 0: that
    // record becomes Changed Co and Other Co at index 1 is untouched. In the last case index 1 no
    // longer exists and the contents are nowhere in the file.
    const std::vector<Case> cases{
        {"moved by a pack", {{"Old Person", "Old Co"}, {"Other", "Other Co"}}, true,
         {"Changed Co", "Other Co"}},
        {"changed by another program", {{"Someone", "Gone Co"}, {"Old Person", "Edited Co"}}, false,
         {"Gone Co", "Edited Co"}},
        {"removed by a pack", {{"Other", "Other Co"}}, false, {"Other Co"}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(folder() / "people.bwc");
        {
            CustomerFile people = OpenCustomerFile("people.bwc");
            for (const auto& lines : c.now)
                AppendCustomerRecord(people, lines);
        }
        // The logs are kept from case to case and only the customer file is rebuilt, so each case
        // needs its own number. Reusing the one filed by the first case would make the invoice a
        // duplicate.
        FilingRequest r = request(std::string("N-") + c.name);
        // Shown at index 1, before the other program's change.
        r.customerWrites = {{1, {"Old Person", "Changed Co"}, {"Old Person", "Old Co"}}};
        if (c.filed) {
            InvoiceFiler::file(r);
        } else {
            EXPECT_THROW(InvoiceFiler::file(r), ChangedRecord) << c.name;
        }
        // In the program folder a refused customer record holds back the whole invoice, unlike a
        // customer file in another folder, whose refusal is only reported.
        EXPECT_EQ(InvoiceFiler::holdsNumber(folder() / "12-2026.bwl", r.header.InvoiceNumber), c.filed) << c.name;
        const CustomerFile people = OpenCustomerFile("people.bwc");
        std::vector<std::string> companies;
        for (std::size_t i = 0; i < people.count(); ++i)
            companies.push_back(people.read(i)->Lines[0]);
        EXPECT_EQ(companies, c.expected) << c.name;
    }
}

TEST_F(InvoiceFilerTest, ANumberThatCannotBeNotedFilesNothing)
{
    seed();
    const auto before = snapshot();
    FilingRequest r = request("9");
    r.settingsFile = folder() / "bexawiz.ini";
    // Behaves like settings on a full disk. The exception leaves the callback in the middle of the
    // filing, and file() must pass it on with every file as it was.
    r.noteNumber = [] { throw IoError("Cannot write", "bexawiz.ini", ENOSPC); };
    EXPECT_THROW(InvoiceFiler::file(r), IoError);
    EXPECT_EQ(snapshot(), before);
}

// Settings an administrator made read-only refuse a filing that notes its number before
// anything is filed, and hold up no other filing after it.
TEST_F(InvoiceFilerTest, ReadOnlySettingsRefuseASerialFilingAndBlockNoOther)
{
    seed();
    ini().writeString("Formats", "LastInvoice", "7");
    const std::filesystem::path settings = folder() / "bexawiz.ini";
    // Done after LastInvoice is written, as the test itself still had to change the file.
    std::filesystem::permissions(settings, std::filesystem::perms::owner_read | std::filesystem::perms::group_read
                                               | std::filesystem::perms::others_read);
    const auto before = snapshot();
    FilingRequest serial = request("8");
    serial.settingsFile = settings;
    serial.noteNumber = [this] { ini().writeString("Formats", "LastInvoice", "8"); };
    // The message is checked as well as the type, which EXPECT_THROW alone would not do.
    try {
        InvoiceFiler::file(serial);
        ADD_FAILURE() << "filed";
    } catch (const IoError& error) {
        EXPECT_NE(std::string(error.what()).find("read-only"), std::string::npos) << error.what();
    }
    EXPECT_EQ(snapshot(), before);
    // This request has no settings to update, so read-only settings are no reason to refuse it. It
    // would fail if the refused filing had left something behind that blocks the folder.
    EXPECT_NO_THROW(InvoiceFiler::file(request("9")));
    EXPECT_TRUE(InvoiceFiler::holdsNumber(InvoiceFiler::monthlyLog(now()), "9"));
}

// Two wizards file into a month that has no log yet; one is refused (its number is in the
// annual log). The other's invoice stays, whichever comes first.
TEST_F(InvoiceFilerTest, ARefusedFilingNeverTakesAwayTheFilesAnotherFiledInto)
{
    // Which child gets ahead differs from run to run, so several rounds give both orders a chance.
    for (int round = 0; round < 20; ++round) {
        for (const auto& entry : std::filesystem::directory_iterator(folder()))
            std::filesystem::remove_all(entry.path());
        {
            // TAKEN is only in the annual log and the month's log does not exist, so either child
            // may be the one to create the month's files.
            InvoiceRecord annual;
            annual.InvoiceNumber = "TAKEN";
            OpenLogFile("2026.bwl").append(annual);
        }
        int start[2];
        // The pipe is a starting gate: both children wait in read() until the parent writes, so
        // they begin filing at nearly the same moment.
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> children;
        for (const std::string number : {"TAKEN", "FRESH"}) {
            const pid_t child = ::fork();
            if (child == 0) {
                char go = 0;
                static_cast<void>(::read(start[0], &go, 1));
                FilingRequest r = request(number);
                // Without the recurring log and the customers, the children compete only for the
                // month's and annual files.
                r.recurringLog.clear();
                r.customerWrites.clear();
                // Exit status 3 means refused and 0 means filed. The children leave through _exit,
                // so the fixture's cleanup of the shared folder runs only in the parent.
                try {
                    InvoiceFiler::file(r);
                } catch (const DuplicateInvoiceNumber&) {
                    ::_exit(3);
                }
                ::_exit(0);
            }
            children.push_back(child);
        }
        // Two bytes, one for each child to read.
        static_cast<void>(::write(start[1], "gg", 2));
        std::vector<int> statuses;
        for (const pid_t child : children) {
            int status = 0;
            ::waitpid(child, &status, 0);
            // A child ended by a signal gives -1, which matches neither expected status.
            statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        }
        ::close(start[0]);
        ::close(start[1]);
        // The statuses follow the order of forking, not of finishing: TAKEN first, then FRESH.
        EXPECT_EQ(statuses, (std::vector<int>{3, 0})) << round;
        EXPECT_TRUE(InvoiceFiler::holdsNumber(folder() / "12-2026.bwl", "FRESH")) << round;
        // Three items are those of FRESH alone; the refused filing must leave none of its own.
        EXPECT_EQ(OpenItemFile("12-2026.bwi").count(), 3u) << round;
    }
}

} // namespace
} // namespace bexa

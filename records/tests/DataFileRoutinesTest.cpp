/*
 * Runs the customer, product, keyword, memo, log and overflow routines on real files in a folder
 * that the fixture owns. Bare file names given to the open functions land in that folder. Tests
 * usually write through one handle and read back through the same or a second one, so they check
 * both the returned value and what reached the file. Some bring in a second handle, a forked
 * process, a thread or another account, to check what programs sharing the files see. The scan
 * tests write raw bytes instead and compare them with what the scans deliver.
 */
#include "platform/core/Clock.h"
#include "platform/core/Formatting.h"
#include "platform/core/LocaleInfo.h"
#include "records/CustomerRoutines.h"
#include "records/InvoiceLogRoutines.h"
#include "records/MemoIndex.h"
#include "records/ProductRoutines.h"
#include "RecordTestFolder.h"
#include "tests/AnotherAccount.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <chrono>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace bexa {
namespace {

using Lines = std::vector<std::string>;

// GoogleTest makes a new fixture object for each test, so records left by one test do not reach
// the next. The locale is set for the whole process and matters to the tests that turn amounts
// into text and back.
class DataFileRoutines : public ::testing::Test {
protected:
    DataFileRoutines() { LocaleInfo::setCurrent(LocaleInfo::us()); }

    RecordTestFolder folder;
};

TEST_F(DataFileRoutines, OpeningCreatesButNeverTruncates)
{
    {
        // The block ends the life of the first handle, so the count below comes from a new opening
        // of the file.
        CustomerFile file = OpenCustomerFile("sample.bwc");
        EXPECT_EQ(std::filesystem::file_size(folder.path() / "sample.bwc"), 0u);
        EXPECT_EQ(AppendCustomerRecord(file, {"Ann Lee"}), 0u);
    }
    // The full path must lead to the same file as the bare name did, and the one record shows that
    // opening did not empty it.
    CustomerFile again = OpenCustomerFile(folder.path() / "sample.bwc");
    EXPECT_EQ(again.count(), 1u);
}

TEST_F(DataFileRoutines, AFileOnlyReadIsOpenedWithReadAccessAndItsAbsenceIsNone)
{
    namespace fs = std::filesystem;
    {
        // The files are made while this account may still write here; the rights are cut down
        // afterwards.
        OverflowFile file = OpenOverflowFile("overflow.bwo");
        OverflowRecord record;
        record.InvoiceNumber = "A-1";
        file.append(record);
    }
    OpenMemoFile("products.mem");
    // Group and others lose the right to write in the folder, so the account used below can create
    // nothing in it.
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                       | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(folder.file("overflow.bwo"),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(folder.file("products.mem"), fs::perms::none);
    // This comes after the changes of rights, since only a file's owner may make them. The checks
    // below need an account that gets no more than the rights of others.
    const test::AnotherAccount other;

    // The ordinary opening fails on a file that may only be read, while openIfReadable below gets
    // at the same record.
    EXPECT_THROW(OpenOverflowFile("overflow.bwo"), IoError);
    const std::optional<OverflowFile> overflow = OverflowFile::openIfReadable("overflow.bwo");
    ASSERT_TRUE(overflow);
    OverflowRecord found;
    EXPECT_TRUE(FindOverflow(*overflow, "A-1", found));
    EXPECT_FALSE(MemoFile::openIfReadable("products.mem")) << "an unreadable file is none";
    EXPECT_FALSE(LogFile::openIfReadable("12-2026.bwl")) << "a missing file is none";
    EXPECT_FALSE(fs::exists(folder.file("12-2026.bwl"))) << "reading created the file";
}

TEST_F(DataFileRoutines, PartialTrailingRecordIsIgnored)
{
    {
        CustomerFile file = OpenCustomerFile("sample.bwc");
        AppendCustomerRecord(file, {"Ann Lee"});
    }
    // Seven bytes are less than a record, so the count must round down and loading the names must
    // stop before them.
    std::ofstream(folder.path() / "sample.bwc", std::ios::app | std::ios::binary) << "partial";
    const CustomerFile file = OpenCustomerFile("sample.bwc");
    EXPECT_EQ(file.count(), 1u);
    EXPECT_EQ(LoadCustomerNames(file), Lines{"Ann Lee"});
}

TEST_F(DataFileRoutines, AddressBlocks)
{
    CustomerRecord block;
    // Entries are placed by position, blanks included: the empty first one becomes Name, "Acme"
    // Lines[0] and "1 Main St" Lines[1]. Seven entries fit, so "extra" is dropped. Reading the
    // block back leaves the blanks out.
    LinesToAddressBlock(block, {"", "Acme", "1 Main St", "", "Springfield", "IL", "USA", "extra"});
    EXPECT_EQ(AddressBlockToLines(block), (Lines{"Acme", "1 Main St", "Springfield", "IL", "USA"}));

    // Texts longer than their field are cut: 35 characters to 30 for the name and 45 to 40 for a
    // line.
    LinesToAddressBlock(block, {std::string(35, 'n'), std::string(45, 'c')});
    EXPECT_EQ(block.Name, std::string(30, 'n'));
    EXPECT_EQ(block.Lines[0], std::string(40, 'c'));
    EXPECT_EQ(block.Lines[1], "1 Main St"); // no entry: kept

    ClearAddressBlock(block);
    EXPECT_TRUE(AddressBlockToLines(block).empty());
}

TEST_F(DataFileRoutines, WriteCustomerRecordLeavesFieldsWithoutEntriesEmpty)
{
    CustomerFile file = OpenCustomerFile("sample.bwc");
    // All seven fields are filled first, so one that the next write left alone would show its old
    // text.
    AppendCustomerRecord(file, {"Ann Lee", "Acme", "1 Main St", "Town", "ST", "Land", "Planet"});
    WriteCustomerRecord(file, {"Bo Adams", "Widgets"}, 0);
    EXPECT_THROW(WriteCustomerRecord(file, {"Cy Lee"}, 1), IoError); // adding is an append
    const CustomerRecord record = *file.read(0);
    EXPECT_EQ(file.count(), 1u);
    EXPECT_EQ(record.Name, "Bo Adams");
    EXPECT_EQ(record.Lines[0], "Widgets");
    for (std::size_t i = 1; i < CustomerRecord::LineCount; ++i)
        EXPECT_EQ(record.Lines[i], "");
    // The search finds text inside a line and minds the case, and an empty text is found nowhere.
    EXPECT_TRUE(CustomerContains(record, "dget"));
    EXPECT_FALSE(CustomerContains(record, "widgets"));
    EXPECT_FALSE(CustomerContains(record, ""));
}

TEST_F(DataFileRoutines, TwoProgramsAddingCustomersAtOnceLoseNone)
{
    constexpr int PerProgram = 150;
    std::array<pid_t, 2> programs{};
    for (std::size_t program = 0; program < programs.size(); ++program) {
        programs[program] = ::fork();
        ASSERT_GE(programs[program], 0);
        // The child has to leave through _exit. Returning would carry it on through the rest of
        // the test and the fixture's clean-up, beside the parent.
        if (programs[program] == 0) {
            // Each child opens the file for itself after the fork, as two separate programs would,
            // instead of sharing a handle from the parent.
            CustomerFile file = OpenCustomerFile("shared.bwc");
            for (int i = 0; i < PerProgram; ++i) {
                const std::string name = "P" + std::to_string(program) + " " + std::to_string(i);
                const std::size_t index = AppendCustomerRecord(file, {name, "1 Main St"});
                // The index returned must be that of the child's own record. Had the other
                // program's add slipped in between, another name would stand there.
                if (file.read(index)->Name != name)
                    ::_exit(1);
            }
            ::_exit(0);
        }
    }
    for (const pid_t pid : programs) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an add was told a wrong index";
    }
    const CustomerFile file = OpenCustomerFile("shared.bwc");
    // Two programs adding 150 records each make 300. An add that overwrote another would leave
    // fewer.
    ASSERT_EQ(file.count(), 2u * PerProgram);
    // The names differ by program and number, so a set of 300 shows that no record was stored
    // twice in place of another.
    std::set<std::string> names;
    for (std::size_t i = 0; i < file.count(); ++i)
        names.insert(file.read(i)->Name);
    EXPECT_EQ(names.size(), 2u * PerProgram);
}

TEST_F(DataFileRoutines, AnAddAfterAnotherProgramAddedKeepsBoth)
{
    CustomerFile wizard = OpenCustomerFile("shared.bwc");
    AppendCustomerRecord(wizard, {"Ann Lee"});
    // The count is 1 here and goes out of date as soon as the editor adds its record.
    const std::size_t countBeforeTheDialog = wizard.count();
    CustomerFile editor = OpenCustomerFile("shared.bwc");
    EXPECT_EQ(AppendCustomerRecord(editor, {"Bo Adams"}), countBeforeTheDialog);
    // The wizard's handle last saw one record, yet its add must land at 2, after the editor's. An
    // append therefore has to take the end from the file and not from a remembered count.
    EXPECT_EQ(AppendCustomerRecord(wizard, {"Cy Lee"}), countBeforeTheDialog + 1);
    const CustomerFile file = OpenCustomerFile("shared.bwc");
    ASSERT_EQ(file.count(), 3u);
    EXPECT_EQ(file.read(countBeforeTheDialog)->Name, "Bo Adams");
    EXPECT_EQ(file.read(countBeforeTheDialog + 1)->Name, "Cy Lee");
}

TEST_F(DataFileRoutines, LoadCustomerNamesSortsByLastWord)
{
    CustomerFile file = OpenCustomerFile("sample.bwc");
    // "ann lee" differs from "Ann Lee" only in case and is left out of the result. The sort goes
    // by Adams, Lee, Lee, Who and Zed; a name of one word sorts by itself.
    for (const char* name : {"Zed", "Ann Lee", "Bo Adams", "ann lee", "Dr: Who", "Cy Lee"})
        AppendCustomerRecord(file, {name});
    EXPECT_EQ(LoadCustomerNames(file), (Lines{"Bo Adams", "Ann Lee", "Cy Lee", "Dr: Who", "Zed"}));

    const CustomerFile empty = OpenCustomerFile("empty.bwc");
    EXPECT_TRUE(LoadCustomerNames(empty).empty());
}

TEST_F(DataFileRoutines, ProductLines)
{
    ProductRecord record;
    record.ProductID = "P-1";
    record.ProductName = "Widget";
    record.Description = "Blue";
    record.UnitCost = 12.5;
    record.Tax1 = 7.5;
    record.Tax2 = -10;
    // Amounts come without padding zeros, so 12.5 gives "12.5" and not "12.50".
    EXPECT_EQ(ProductToLines(record), (Lines{"P-1", "Widget", "Blue", "12.5", "7.5", "-10"}));
    record.Tax1 = 5.5;
    record.UnitCost = 0.00765;
    EXPECT_EQ(ProductToLines(record), (Lines{"P-1", "Widget", "Blue", "0.00765", "5.5", "-10"}))
        << "stored values keep their decimals";
}

TEST_F(DataFileRoutines, WriteProductRecordAndProductChanged)
{
    ProductFile file = OpenProductFile("stock.bwp");
    const Lines lines = {"P-1", "Widget", "Blue", "12.50", "7", "0"};
    // There is no record to compare with, which counts as changed; the same holds for index 1
    // further down.
    EXPECT_TRUE(ProductChanged(file, lines, 0)); // empty file
    EXPECT_EQ(AppendProductRecord(file, lines), 0u);
    // "12.50" was stored as 12.5, so the amounts have to be compared as numbers. Compared as text,
    // an untouched product would look changed.
    EXPECT_FALSE(ProductChanged(file, lines, 0));
    EXPECT_TRUE(ProductChanged(file, lines, 1)); // past the end

    Lines other = lines;
    other[3] = "12.51";
    EXPECT_TRUE(ProductChanged(file, other, 0));
    other = lines;
    other[0] = "P-1" + std::string(20, 'x'); // longer than its field: always changed
    EXPECT_TRUE(ProductChanged(file, other, 0));

    WriteProductRecord(file, {"P-2", "Gadget", "", "19.99", "5", "-2.5"}, 0);
    const ProductRecord stored = *file.read(0);
    EXPECT_EQ(file.count(), 1u);
    EXPECT_EQ(stored.ProductID, "P-2");
    EXPECT_EQ(stored.UnitCost, 19.99); // stored as typed, not as a 6-byte real
    EXPECT_EQ(stored.Tax2, -2.5);
    EXPECT_THROW(WriteProductRecord(file, lines, 1), IoError); // adding is an append
    // One entry is too few: the amounts have no entry to come from, and the call throws instead of
    // storing a half-filled product.
    EXPECT_THROW(WriteProductRecord(file, {"P-3"}, 0), std::out_of_range);
    EXPECT_THROW(AppendProductRecord(file, {"P-3"}), std::out_of_range);
}

// Texts that are no amount: not a number, beyond a Double, beyond a 6-byte real.
const std::vector<std::string> NotAnAmount = {"abc", "1e400", "-1e309", "1e39", "-2e38", ""};
// Entries 3 to 5 of a product's lines are the unit cost and the two taxes, in the order of
// UnitCost, Tax1 and Tax2.
constexpr std::size_t FirstAmountEntry = 3;
constexpr std::size_t AmountEntryCount = 3;

TEST_F(DataFileRoutines, ProductChangedRejectsEveryBadAmountWhateverElseChanged)
{
    ProductFile file = OpenProductFile("stock.bwp");
    const Lines stored = {"P-1", "Widget", "Blue", "12.50", "7", "0"};
    AppendProductRecord(file, stored);
    // Two names, three entries, six texts and two indexes make 72 calls, and each must throw.
    for (const bool nameChanged : {false, true}) {
        for (std::size_t entry = FirstAmountEntry; entry < FirstAmountEntry + AmountEntryCount;
             ++entry) {
            for (const std::string& text : NotAnAmount) {
                Lines typed = stored;
                // With a new name the product already differs, so a comparison that stopped at the
                // first difference would return before it reached the bad amount.
                if (nameChanged)
                    typed[1] = "Gadget";
                typed[entry] = text;
                // Index 1 lies past the end. The amounts must be checked there too, before the
                // missing record settles the answer.
                for (const std::size_t index : {std::size_t{0}, std::size_t{1}}) { // a stored record, and none
                    // The exception is caught by hand because its message is checked as well as
                    // its type.
                    try {
                        ProductChanged(file, typed, index);
                        ADD_FAILURE() << "no error for \"" << text << "\" in entry " << entry
                                      << (nameChanged ? " with a new name" : "") << " at "
                                      << index;
                    } catch (const ConvertError& error) {
                        EXPECT_STREQ(error.what(), "Not a valid number.");
                    }
                }
            }
        }
    }
}

TEST_F(DataFileRoutines, AProductAmountThatIsNoAmountIsStoredAsZero)
{
    ProductFile file = OpenProductFile("stock.bwp");
    // This gives WriteProductRecord a record 0 to rewrite. Its amounts are 1, so an old value left
    // in place cannot pass for the expected zero.
    AppendProductRecord(file, {"P-0", "", "", "1", "1", "1"});
    for (std::size_t entry = FirstAmountEntry; entry < FirstAmountEntry + AmountEntryCount;
         ++entry) {
        for (const std::string& text : NotAnAmount) {
            Lines typed = {"P-1", "Widget", "Blue", "12.5", "7", "-3"};
            // Just the entry with the bad text becomes zero: for entry 4 the amounts are 12.5, 0
            // and -3. The others must be stored as typed.
            const std::array<double, AmountEntryCount> expected = [&] {
                std::array<double, AmountEntryCount> amounts{12.5, 7, -3};
                amounts[entry - FirstAmountEntry] = 0;
                return amounts;
            }();
            typed[entry] = text;
            // The same lines go through an append and a rewrite, since both must treat a bad
            // amount alike.
            const std::size_t added = AppendProductRecord(file, typed);
            WriteProductRecord(file, typed, 0);
            for (const std::size_t index : {std::size_t{0}, added}) {
                const ProductRecord record = *file.read(index);
                EXPECT_EQ((std::array{record.UnitCost, record.Tax1, record.Tax2}), expected)
                    << '"' << text << "\" in entry " << entry << " at " << index;
            }
        }
    }
}

TEST_F(DataFileRoutines, KeywordsAreAlwaysAppended)
{
    KeywordFile file = OpenKeywordFile("stock.bwv");
    // The keyword is the seventh entry, after the six of the product itself. The second add has
    // the same ID and no keyword, and still makes a record of its own.
    AppendProductKeyword(file, {"P-1", "", "", "", "", "", "blue"});
    AppendProductKeyword(file, {"P-1", "", "", "", "", "", ""});
    ASSERT_EQ(file.count(), 2u);
    EXPECT_EQ(file.read(0)->Keyword, "blue");
    EXPECT_EQ(file.read(1)->Keyword, "");
}

TEST_F(DataFileRoutines, ProductMemo)
{
    MemoFile file = OpenMemoFile(MemoFileName);
    const std::string memo = std::string(50, 'd') + " and the rest of a long description";
    SaveProductMemo(file, "P-1", "first text");
    SaveProductMemo(file, "P-2", "other");
    // Saving P-1 again rewrites its record, so two records of 257 bytes remain.
    SaveProductMemo(file, "P-1", memo);
    EXPECT_EQ(file.count(), 2u);
    EXPECT_EQ(std::filesystem::file_size(folder.path() / "products.mem"), 2u * 257);

    // A second record of an ID is never the one a find by key gives.
    ProductMemoRecord later;
    later.ProductID = "P-1";
    later.Text = "the rest, written later";
    file.append(later);

    // The index of a document completes as the find in the file does.
    const MemoIndex index(file);
    // A description is completed when it is the start of the memo, as "oth" is of "other". An
    // empty one starts any text but stays empty, and one without a match comes back unchanged.
    const struct {
        const char* id;
        std::string description;
        std::string completed;
    } cases[] = {
        {"P-1", memo.substr(0, 50), memo},
        {"P-1", "the rest", "the rest"}, // inside, not at the start
        {"P-1", "", ""},
        {"P-2", "unrelated", "unrelated"},
        {"P-2", "oth", "other"},
        {"P-9", "no memo", "no memo"},
    };
    for (const auto& c : cases) {
        // The search in the file and the index must agree, so both run on the same cases.
        EXPECT_EQ(ExpandFromRecord(file, c.id, c.description), c.completed) << c.id << " " << c.description;
        EXPECT_EQ(index.expand(c.id, c.description), c.completed) << c.id << " " << c.description;
    }
}

TEST_F(DataFileRoutines, ProductMemoSavedMeanwhileByAnotherProgramIsRewrittenNotAddedAgain)
{
    MemoFile mine = OpenMemoFile(MemoFileName);
    MemoFile other = OpenMemoFile(MemoFileName);
    // The thread is declared outside the block so that it can be joined after the hold has ended.
    // Joining inside could wait forever, as the save may be waiting for that hold.
    std::thread saver;
    {
        // The other program is saving the same ID while this one starts its save.
        const RecordFile::Hold hold(other.records());
        saver = std::thread([&mine] { SaveProductMemo(mine, "P-1", "this program's text"); });
        // The pause lets the thread reach its save while the hold is in force. If it starts later
        // the test still passes, but then the two saves no longer overlap.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ProductMemoRecord theirs;
        theirs.ProductID = "P-1";
        theirs.Text = "the other program's text";
        // This record is written under the hold, after the other save may have begun.
        other.append(theirs);
    }
    saver.join();
    // One record means that the waiting save looked for P-1 after it got its turn. Had it looked
    // earlier, it would have found nothing and added a second record.
    ASSERT_EQ(mine.count(), 1u);
    EXPECT_EQ(mine.read(0)->Text, "this program's text");
}

// A scan reads a file in large blocks whose starts fall anywhere within a page: every whole
// record is seen once, in order and byte for byte, and a partial trailing record never.
template <class Record>
void expectEveryRecordScannedOnce(const RecordTestFolder& folder, const char* name, std::size_t count)
{
    // The values repeat after 251 bytes, so data read from a wrong offset differs unless the shift
    // is a multiple of 251.
    const auto byteOf = [](std::size_t at) { return static_cast<char>(at * 7 % 251); };
    // Half a record is added at the end, which neither scan may deliver.
    std::string bytes(count * Record::Size + Record::Size / 2, '\0');
    for (std::size_t at = 0; at < bytes.size(); ++at)
        bytes[at] = byteOf(at);
    folder.write(name, bytes);
    const DataFile<Record> file(folder.file(name), DataFile<Record>::Access::ReadOnly);
    std::size_t seen = 0;
    bool allAsWritten = true;
    const std::size_t end = file.scan([&](std::size_t index, std::span<const std::byte> record) {
        // Comparing index with seen checks the order and catches a record skipped or given twice.
        // The flag gathers the outcome, so a fault gives one failure instead of thousands.
        allAsWritten = allAsWritten && index == seen && record.size() == Record::Size
            && std::string_view(reinterpret_cast<const char*>(record.data()), record.size())
                == std::string_view(bytes).substr(index * Record::Size, Record::Size);
        ++seen;
        return true;
    });
    EXPECT_TRUE(allAsWritten) << name;
    EXPECT_EQ(seen, count) << name;
    // The scan returns the number of whole records when it runs to the end.
    EXPECT_EQ(end, count) << name;
    std::size_t inBlocks = 0;
    // The first argument counts records and not bytes, so it must equal the number of records in
    // the blocks before it. No block may split a record.
    file.scanBlocks([&](std::size_t first, std::span<const std::byte> block) {
        EXPECT_EQ(first, inBlocks) << name;
        EXPECT_EQ(block.size() % Record::Size, 0u) << name;
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(block.data()), block.size()),
                  std::string_view(bytes).substr(first * Record::Size, block.size()))
            << name;
        inBlocks += block.size() / Record::Size;
        return true;
    });
    EXPECT_EQ(inBlocks, count) << name;
}

TEST_F(DataFileRoutines, AScanOverManyBlocksSeesEveryWholeRecordOnce)
{
    expectEveryRecordScannedOnce<InvoiceRecord>(folder, "large.bwl", 2500);
    expectEveryRecordScannedOnce<InvoiceItemRecord>(folder, "large.bwi", 14000);
    expectEveryRecordScannedOnce<InvoiceItemRecord>(folder, "small.bwi", 3);
    // With a count of 0 the file is not quite empty: it holds the half record and must still yield
    // nothing.
    expectEveryRecordScannedOnce<InvoiceItemRecord>(folder, "empty.bwi", 0);
}

TEST_F(DataFileRoutines, FindInvoiceTakesTheFirstMatchAndLeavesTheRecordWhenMissing)
{
    LogFile log = OpenLogFile("12-1998.bwl");
    // The number 101 occurs twice to show which record wins, and 1010 begins with it to show that
    // the whole number must match.
    for (const auto& [number, terms] : {std::pair{"100", "NET 30"}, std::pair{"101", "FIRST"},
                                        std::pair{"101", "SECOND"}, std::pair{"1010", "LONGER"}}) {
        InvoiceRecord record;
        record.InvoiceNumber = number;
        record.Terms = terms;
        log.append(record);
    }
    InvoiceRecord found;
    EXPECT_EQ(FindInvoice(log, "101", found), 1u);
    EXPECT_EQ(found.Terms, "FIRST");

    found.Terms = "PAID";
    // The changed record goes back to the index that was found, so the count stays 4 and the next
    // search meets the new terms.
    log.write(1, found);
    InvoiceRecord again;
    EXPECT_EQ(FindInvoice(log, "101", again), 1u);
    EXPECT_EQ(again.Terms, "PAID");
    EXPECT_EQ(log.count(), 4u);

    InvoiceRecord untouched;
    untouched.Terms = "mine";
    // "10" is merely the start of the stored numbers. The search fails and must leave the caller's
    // record as it was.
    EXPECT_FALSE(FindInvoice(log, "10", untouched));
    EXPECT_EQ(untouched.Terms, "mine");
}

TEST_F(DataFileRoutines, FindOverflow)
{
    OverflowFile file = OpenOverflowFile(OverflowFileName);
    file.append({"A1", std::string(200, 'n'), "Overnight Express Freight"});
    OverflowRecord record;
    ASSERT_EQ(FindOverflow(file, "A1", record), 0u);
    EXPECT_EQ(record.ShipVia, "Overnight Express Freight");
    // Invoice numbers are compared with their case, so "a1" does not find "A1".
    EXPECT_FALSE(FindOverflow(file, "a1", record));
}

TEST_F(DataFileRoutines, ClearInvoiceRecordDatesItNow)
{
    // The clock is fixed so that both dates can be compared exactly.
    Clock::setForTesting(36000.5);
    InvoiceRecord record;
    record.InvoiceNumber = "X";
    record.SoldTo.Lines[2] = "x";
    record.Credit = 5;
    ClearInvoiceRecord(record);
    EXPECT_EQ(record.InvoiceNumber, "");
    EXPECT_EQ(record.SoldTo, CustomerRecord{});
    EXPECT_EQ(record.Credit, 0.0);
    EXPECT_EQ(record.InvoiceDate, 36000.5);
    EXPECT_EQ(record.CreditDate, 36000.5);
    // The fixed time would outlast this test, so it is lifted here. The checks above do not end
    // the test when they fail, so this line is still reached.
    Clock::setForTesting(std::nullopt);
}

TEST_F(DataFileRoutines, ExpandDataFileName)
{
    // Backslashes become slashes, and a bare name is placed in the program folder. A name with a
    // folder in it, such as "sub\a.bwc", stays relative.
    const std::pair<const char*, std::filesystem::path> cases[] = {
        {"sample.bwc", folder.path() / "sample.bwc"},
        {"C:\\data\\a.bwc", "C:/data/a.bwc"},
        {"\\srv\\data\\a.bwc", "/srv/data/a.bwc"},
        {"sub\\a.bwc", "sub/a.bwc"},
        {"/data/a.bwc", "/data/a.bwc"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(ExpandDataFileName(name), expected) << name;
}

TEST_F(DataFileRoutines, ABackslashInANameSeparatesFolders)
{
    std::filesystem::create_directory(folder.path() / "logs");
    {
        LogFile log = OpenLogFile("logs\\12-1998.bwl");
        log.append(InvoiceRecord{});
    }
    EXPECT_EQ(std::filesystem::file_size(folder.path() / "logs" / "12-1998.bwl"), InvoiceRecord::Size);
    // On Linux a backslash is an ordinary character in a file name, so without the conversion a
    // file of this odd name would appear in the program folder.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "logs\\12-1998.bwl"));
    // The conversion also has to work in a full path that mixes both separators.
    EXPECT_EQ(OpenLogFile((folder.path() / "logs\\12-1998.bwl").string()).count(), 1u);
}

TEST_F(DataFileRoutines, OpeningSomethingThatIsNotAFileFails)
{
    // A folder takes the name of the customer file, so the name exists but cannot be opened as
    // one.
    std::filesystem::create_directory(folder.path() / "dir.bwc");
    EXPECT_THROW(OpenCustomerFile("dir.bwc"), IoError);
}

} // namespace
} // namespace bexa

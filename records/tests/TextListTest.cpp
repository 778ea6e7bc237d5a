/*
 * Exercises the plain text lists kept in the program folder and the classes built on them: recent
 * data files, terms, recent logs and step texts. The tests use real files in a scratch folder and
 * often compare raw bytes, since line ends and Windows-1252 letters must survive reading and
 * writing. They also settle what happens when a list is missing, cannot be written or is not a
 * regular file.
 */
#include "records/RecentFileList.h"
#include "records/RecentLogList.h"
#include "records/StepTexts.h"
#include "records/TermsList.h"
#include "records/TextList.h"

#include "platform/core/IoError.h"
#include "records/tests/RecordTestFolder.h"
#include "tests/ChildProcess.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace bexa {
namespace {

using Lines = std::vector<std::string>;

TEST(TextList, ParsesLinesLikeTheClassLibrary)
{
    // A line end closes a line instead of separating two, so "a\r\n\r\n" gives "a" and "" but no
    // third entry. CR LF, a lone LF and a lone CR each end a line, and a last line without an end
    // still counts.
    const std::vector<std::pair<std::string, Lines>> cases{
        {"", {}},
        {"\r\n", {""}},
        {"NET 15\r\nNET 30\r\n", {"NET 15", "NET 30"}},
        {"NET 15\r\nNET 30", {"NET 15", "NET 30"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\nb\rc\r\n", {"a", "b", "c"}},
        {"a\r\n\r\n", {"a", ""}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(TextList::parse(text), lines) << text;
}

TEST(TextList, RoundTripsBytesUnchanged)
{
    RecordTestFolder folder;
    std::string high;
    // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the loop would
    // not end.
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        high += static_cast<char>(byte);
    // The literals are split after \xC9 because a hex escape takes in the hex digits that follow,
    // and the C of "CH" and the A of "ANCE" are such digits.
    const std::string content = "DUE ON RECEIPT\r\n\xC9" "CH\xC9" "ANCE \x80 30\r\n" + high +
                                "\r\n  padded  \r\n\tTab\r\n";
    folder.write("dueItems.txt", content);

    const Lines lines = TextList::read("dueItems.txt");
    // Five lines also show that no byte from 0x80 up is taken for a line end.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], high);
    EXPECT_EQ(lines[3], "  padded  ");
    TextList::write("copy.txt", lines);
    EXPECT_EQ(folder.bytes("copy.txt"), content);
}

TEST(TextList, BareNamesLieInTheProgramFolderAndWritesReplaceTheFile)
{
    RecordTestFolder folder;
    folder.write("shipItms.txt", "A\r\nB\r\nC\r\nD\r\n");
    // The new list is shorter than the old one, so remains of B, C or D would show if the file
    // were not cut.
    TextList::write(TextList::shipItemsFile, {"UPS GROUND"});
    EXPECT_EQ(folder.bytes("shipItms.txt"), "UPS GROUND\r\n");
    // An empty list gives a file of zero bytes, which differs from a list holding one empty line.
    TextList::write(folder.file("empty.txt"), {});
    EXPECT_EQ(folder.bytes("empty.txt"), "");
    EXPECT_TRUE(std::filesystem::exists(folder.file("empty.txt")));
}

TEST(TextList, MissingFilesAreErrorsOrEmptyListsAsTheCallerChooses)
{
    RecordTestFolder folder;
    try {
        TextList::read(TextList::dueItemsFile);
        FAIL() << "a missing list must be reported";
    } catch (const IoError& error) {
        // The error names the full path although the caller passed a bare name.
        EXPECT_EQ(error.file(), folder.file("dueItems.txt"));
        EXPECT_EQ(error.errorCode(), ENOENT);
    }
    EXPECT_TRUE(TextList::readIfExists(TextList::otherTypesFile).empty());
    EXPECT_FALSE(std::filesystem::exists(folder.file("other.txt")));
}

TEST(TextList, AFailedWriteReportsAndKeepsTheOldList)
{
    RecordTestFolder folder;
    const std::string old = "NET 15\r\nNET 30\r\n";
    // Each line takes 26 characters plus CR LF, so the list needs 200 x 28 = 5,600 bytes. That is
    // well over the limit of 1,000, and the write breaks off part way.
    const Lines longer(200, "A CARRIER WITH A LONG NAME");
    struct Case {
        const char* what;
        rlim_t sizeLimit;
        mode_t mode;
    };
    // The first case leaves the size unlimited, so there the file mode alone has to make the write
    // fail.
    const Case cases[] = {
        {"read-only list", RLIM_INFINITY, 0444},
        {"no room at all", 0, 0644},
        {"room for part of it", 1000, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write("dueItems.txt", old);
        ASSERT_EQ(::chmod(folder.file("dueItems.txt").c_str(), c.mode), 0);
        EXPECT_FALSE(test::succeedsUnderFileSizeLimit(
            c.sizeLimit, [&] { TextList::write("dueItems.txt", longer); }));
        EXPECT_EQ(folder.bytes("dueItems.txt"), old);
        // The list must be the only entry left. A second one would be a partly written file that
        // the failed write did not clear away.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

TEST(TextList, OnlyRegularFilesAreRead)
{
    RecordTestFolder folder;
    ASSERT_EQ(::mkfifo(folder.file("shipItms.txt").c_str(), 0666), 0);
    EXPECT_THROW(TextList::read("shipItms.txt"), IoError) << "a FIFO must not block the reader";
    // The name exists, so this is an error and not the missing file for which readIfExists returns
    // an empty list.
    EXPECT_THROW(TextList::readIfExists("shipItms.txt"), IoError);
}

TEST(TextList, FindsEntriesIgnoringCase)
{
    // \xC9 and \xE9 are the capital and small E acute, so case is ignored beyond ASCII too.
    // Entries match only as a whole: "NET 3" does not find "net 30".
    const Lines list{"Customers.BWC", "net 30", "\xC9t\xE9"};
    EXPECT_EQ(TextList::indexOf(list, "customers.bwc"), 0u);
    EXPECT_EQ(TextList::indexOf(list, "NET 30"), 1u);
    EXPECT_EQ(TextList::indexOf(list, "\xE9T\xC9"), 2u);
    EXPECT_EQ(TextList::indexOf(list, "NET 3"), std::nullopt);
    EXPECT_EQ(TextList::indexOf({}, ""), std::nullopt);
}

TEST(RecentFileList, KeepsTheFourMostRecentDataFiles)
{
    struct Case {
        const char* what;
        Lines before;
        const char* chosen;
        Lines after;
    };
    // The order of steps shows in the case with notes.txt: e.bwc goes on top, the cut leaves
    // e.bwc, a.bwc, notes.txt and b.bwc, and only then is notes.txt dropped. Three names remain,
    // and c.bwc does not move up.
    const std::vector<Case> cases{
        {"first use drops the empty line", {""}, "a.bwc", {"a.bwc"}},
        {"new file goes to the top", {"a.bwc", "b.bwc"}, "c.bwc", {"c.bwc", "a.bwc", "b.bwc"}},
        {"a fifth file pushes the oldest off",
         {"d.bwc", "c.bwc", "b.bwc", "a.bwc"},
         "e.bwc",
         {"e.bwc", "d.bwc", "c.bwc", "b.bwc"}},
        {"a listed file in other case changes nothing",
         {"d.bwc", "C:\\Data\\Cust.bwc", "b.bwc"},
         "c:\\data\\CUST.bwc",
         {"d.bwc", "C:\\Data\\Cust.bwc", "b.bwc"}},
        {"names without the extension are dropped after the cut",
         {"a.bwc", "notes.txt", "b.bwc", "c.bwc", "d.bwc"},
         "e.bwc",
         {"e.bwc", "a.bwc", "b.bwc"}},
        {"a file copied from elsewhere keeps its case", {"a.bwc"}, "Shop2.BWC", {"Shop2.BWC", "a.bwc"}},
        {"an empty choice leaves the list", {"a.bwc"}, "", {"a.bwc"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecentFileList::withFile(c.before, c.chosen, ".bwc"), c.after) << c.what;
}

TEST(RecentFileList, IsCreatedWithOneEmptyLineAndSavedOnEveryChoice)
{
    RecordTestFolder folder;
    const RecentFileList customers = RecentFileList::customerFiles();
    customers.createIfMissing();
    EXPECT_EQ(folder.bytes("mrucust.txt"), "\r\n");
    EXPECT_EQ(customers.entries(), Lines{""});

    // The fifth name pushes one.bwc off. TWO.bwc then matches two.bwc, which keeps both its
    // spelling and its last place.
    for (const char* name : {"one.bwc", "two.bwc", "three.bwc", "four.bwc", "five.bwc", "TWO.bwc"})
        customers.remember(name);
    EXPECT_EQ(folder.bytes("mrucust.txt"), "five.bwc\r\nfour.bwc\r\nthree.bwc\r\ntwo.bwc\r\n");
    customers.createIfMissing();
    EXPECT_EQ(folder.bytes("mrucust.txt"), "five.bwc\r\nfour.bwc\r\nthree.bwc\r\ntwo.bwc\r\n");

    const RecentFileList products = RecentFileList::productFiles();
    EXPECT_EQ(products.remember("/home/me/stock.bwp"), Lines{"/home/me/stock.bwp"});
    // The product list keeps names ending in .bwp, so prices.bwc is filtered out again and the
    // earlier entry stays.
    EXPECT_EQ(products.remember("prices.bwc"), Lines{"/home/me/stock.bwp"});
    EXPECT_EQ(folder.bytes("mruprod.txt"), "/home/me/stock.bwp\r\n");
}

TEST(TermsList, CompletesTheTermsForTheChosenDocumentType)
{
    struct Case {
        const char* what;
        Lines before;
        std::size_t type;
        Lines after;
        std::size_t selected;
    };
    const Lines installed{"DUE ON RECEIPT", "NET 15", "NET 30", "NET 45", "NONE", "PAID"};
    // The type is an index: 0 invoice, 1 estimate, 2 receipt, 3 quote. A missing term for an
    // invoice or receipt goes on top, while NONE, used for the other types tried here, goes at the
    // end. The result is the index of the term in the completed list.
    const std::vector<Case> cases{
        {"invoice with its terms", installed, 0, installed, 0},
        {"receipt selects PAID where it is", installed, 2, installed, 5},
        {"quote selects NONE", installed, 3, installed, 4},
        {"estimate selects NONE", installed, 1, installed, 4},
        {"invoice puts DUE ON RECEIPT on top", {"NET 30"}, 0, {"DUE ON RECEIPT", "NET 30"}, 0},
        {"receipt puts PAID on top", {"NET 30", "NONE"}, 2, {"PAID", "NET 30", "NONE"}, 0},
        {"quote adds NONE at the end", {"DUE ON RECEIPT", "PAID"}, 3, {"DUE ON RECEIPT", "PAID", "NONE"}, 2},
        {"entries match ignoring case", {"net 30", "paid"}, 2, {"net 30", "paid"}, 1},
        {"an empty list", {}, 5, {"NONE"}, 0},
    };
    for (const Case& c : cases) {
        Lines terms = c.before;
        EXPECT_EQ(TermsList::completeForDocumentType(terms, c.type), c.selected) << c.what;
        EXPECT_EQ(terms, c.after) << c.what;
    }

    Lines terms{"NET 30"};
    TermsList::completeForDocumentType(terms, 2);
    TermsList::completeForDocumentType(terms, 2);
    EXPECT_EQ(terms, (Lines{"PAID", "NET 30"})) << "a receipt chosen twice adds PAID once";
}

TEST(RecentLogList, IsCreatedWhenMissingAndSavedSortedWithoutDuplicates)
{
    RecordTestFolder folder;
    // Loading creates the missing file without a single byte, whereas a recent data file list
    // starts with one empty line.
    EXPECT_TRUE(RecentLogList::load(TextList::recentLogsFile).empty());
    EXPECT_TRUE(std::filesystem::exists(folder.file("bviewmru.txt")));
    EXPECT_EQ(folder.bytes("bviewmru.txt"), "");

    // Six names go in and four are kept, as two repeat earlier ones, one of them in other case.
    // The order is that of the text and not of the dates, so 01-2000 comes before 06-1999.
    RecentLogList::save(TextList::recentLogsFile,
                        {"/logs/06-1999.bwl", "/logs/1999.bwl", "/LOGS/06-1999.bwl", "/logs/01-2000.bwl",
                         "/logs/monthly.bwl", "/logs/1999.bwl"});
    EXPECT_EQ(folder.bytes("bviewmru.txt"),
              "/logs/01-2000.bwl\r\n/logs/06-1999.bwl\r\n/logs/1999.bwl\r\n/logs/monthly.bwl\r\n");
    EXPECT_EQ(RecentLogList::load(TextList::recentLogsFile).size(), 4u);
}

TEST(StepTexts, NamesAndLoadsTheStepFilesWhole)
{
    RecordTestFolder folder;
    // Side text names pad the step to two digits, instruction names do not. Steps run from 1 to
    // 10, and the numbers just outside are refused.
    EXPECT_EQ(StepTexts::sideTextFile(1), "inv01.txt");
    EXPECT_EQ(StepTexts::sideTextFile(10), "inv10.txt");
    EXPECT_EQ(StepTexts::instructionsFile(3), "step3.txt");
    EXPECT_EQ(StepTexts::instructionsFile(10), "step10.txt");
    EXPECT_THROW(StepTexts::sideTextFile(0), std::out_of_range);
    EXPECT_THROW(StepTexts::instructionsFile(11), std::out_of_range);

    // Step texts come back as one string with their empty line and line ends, not split into
    // entries. A missing final line end is not added.
    const std::string text = "Step 7\r\n\r\nChoose the document type \x96 invoice, receipt\x85\r\n";
    folder.write("inv07.txt", text);
    folder.write("step7.txt", "no line end");
    EXPECT_EQ(StepTexts::sideText(7), text);
    EXPECT_EQ(StepTexts::instructions(7), "no line end");
    EXPECT_THROW(StepTexts::sideText(8), IoError);
}

} // namespace
} // namespace bexa

#include "records/LogNumberIndex.h"
#include "records/tests/RecordTestFolder.h"

#include "platform/core/IoError.h"
#include "records/DataFile.h"
#include "tests/ChildProcess.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace bexa {
namespace {

void appendNumbers(const std::filesystem::path& log, std::initializer_list<const char*> numbers)
{
    LogFile file = OpenLogFile(log);
    for (const char* number : numbers) {
        InvoiceRecord record;
        record.InvoiceNumber = number;
        file.append(record);
    }
}

TEST(LogNumberIndexTest, SeesWhatIsAppendedCutBackOrReplaced)
{
    const RecordTestFolder folder;
    const std::filesystem::path log = folder.file("12-2026.bwl");
    LogNumberIndex index;
    EXPECT_FALSE(index.holds(log, "A-1")) << "a missing log holds no number";
    EXPECT_FALSE(std::filesystem::exists(log)) << "looking creates nothing";
    appendNumbers(log, {"A-1", "A-2"});
    EXPECT_EQ(index.find(log, "A-2"), 1u);
    appendNumbers(log, {"A-3", "A-1"});
    EXPECT_EQ(index.find(log, "A-3"), 2u) << "read from where the last look ended";
    EXPECT_EQ(index.find(log, "A-1"), 0u) << "the first record of a number";
    OpenLogFile(log).truncate(1);
    EXPECT_FALSE(index.holds(log, "A-3")) << "a filing rolled back";
    EXPECT_FALSE(index.holds(log, "A-2"));
    appendNumbers(log, {"B-2", "B-3", "B-4"});
    EXPECT_FALSE(index.holds(log, "A-2")) << "cut back and grown again to the same length";
    EXPECT_EQ(index.find(log, "B-4"), 3u);
    {
        // Written over in place, as a backup copied back: the same file, another first record.
        LogFile file = OpenLogFile(log);
        InvoiceRecord record;
        record.InvoiceNumber = "D-1";
        file.write(0, record);
    }
    EXPECT_EQ(index.find(log, "D-1"), 0u) << "a log written over in place";
    EXPECT_FALSE(index.holds(log, "A-1"));
    const std::filesystem::path other = folder.file("other.bwl");
    appendNumbers(other, {"C-1", "C-2"});
    std::filesystem::rename(other, log);
    EXPECT_EQ(index.find(log, "C-2"), 1u) << "a log replaced by another file";
    EXPECT_FALSE(index.holds(log, "A-1"));
}

// An operation looks through the log it holds open; what a look through its path learnt
// serves it, and it sees what was appended or written over since.
TEST(LogNumberIndexTest, ALogHeldOpenIsLookedUpAsItsPathIs)
{
    const RecordTestFolder folder;
    const std::filesystem::path log = folder.file("2026.bwl");
    appendNumbers(log, {"A-1", "A-2"});
    LogNumberIndex index;
    EXPECT_EQ(index.find(log, "A-2"), 1u);
    const LogFile held = OpenLogFile(log);
    EXPECT_EQ(index.find(held.records(), "A-1"), 0u);
    EXPECT_FALSE(index.holds(held.records(), "A-3"));
    appendNumbers(log, {"A-3"});
    EXPECT_EQ(index.find(held.records(), "A-3"), 2u) << "appended through another handle";
    {
        LogFile file = OpenLogFile(log);
        InvoiceRecord record;
        record.InvoiceNumber = "D-1";
        file.write(2, record);
    }
    EXPECT_EQ(index.find(held.records(), "D-1"), 2u) << "written over in place";
    EXPECT_FALSE(index.holds(held.records(), "A-3"));
    EXPECT_EQ(index.find(log, "D-1"), 2u);
}

// Read ahead while an invoice is typed: a log that cannot be read is said by the check at
// Finish, and what is filed after the read ahead is seen there.
TEST(LogNumberIndexTest, AReadAheadLeavesFailuresAndLaterFilingsToTheCheck)
{
    const RecordTestFolder folder;
    const std::filesystem::path log = folder.file("12-2026.bwl");
    std::filesystem::create_directory(log);
    LogNumberIndex index;
    EXPECT_NO_THROW(index.preload(log));
    EXPECT_THROW(index.holds(log, "A-1"), IoError);
    std::filesystem::remove(log);
    appendNumbers(log, {"A-1"});
    index.preload(log);
    appendNumbers(log, {"A-2"});
    EXPECT_TRUE(index.holds(log, "A-1"));
    EXPECT_TRUE(index.holds(log, "A-2"));
}

TEST(LogNumberIndexTest, ALogThatMayOnlyBeReadIsFound)
{
    const RecordTestFolder folder;
    const std::filesystem::path log = folder.file("12-2026.bwl");
    appendNumbers(log, {"ANN-6", "ANN-7"});
    ASSERT_EQ(::chmod(log.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    // Root may write any file: the look runs as another account then.
    if (::geteuid() == 0) {
        ASSERT_EQ(::seteuid(test::nobody), 0);
    }
    std::optional<std::size_t> found;
    bool failed = false;
    try {
        found = LogNumberIndex().find(log, "ANN-7");
    } catch (const std::exception&) {
        failed = true;
    }
    if (::getuid() == 0) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_FALSE(failed);
    EXPECT_EQ(found, 1u);
}

} // namespace
} // namespace bexa

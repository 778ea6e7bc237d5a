/*
 * Checks that the numbers LogNumberIndex remembers for a log keep up with the file on disk.
 * appendNumbers and direct file operations change the log without telling the index, and the same
 * index is then asked again, so an outdated answer would show. preload may read a log early and
 * keeps quiet about failures, which holds reports instead. The last test asks
 * InvoiceFiler::holdsNumber about a log without write permission.
 */
#include "wizard/LogNumberIndex.h"
#include "wizard/tests/WizardTestFolder.h"

#include "platform/core/IoError.h"
#include "records/DataFile.h"
#include "tests/ChildProcess.h"
#include "wizard/InvoiceFiler.h"

#include <sys/stat.h>
#include <unistd.h>

namespace bexa {
namespace {

using LogNumberIndexTest = testsupport::WizardTestFolder;

void appendNumbers(const std::filesystem::path& log, std::initializer_list<const char*> numbers)
{
    LogFile file = OpenLogFile(log);
    for (const char* number : numbers) {
        InvoiceRecord record;
        record.InvoiceNumber = number;
        file.append(record);
    }
}

TEST_F(LogNumberIndexTest, SeesWhatIsAppendedCutBackOrReplaced)
{
    const std::filesystem::path log = folder() / "12-2026.bwl";
    LogNumberIndex index;
    EXPECT_FALSE(index.holds(log, "A-1")) << "a missing log holds no number";
    EXPECT_FALSE(std::filesystem::exists(log)) << "looking creates nothing";
    appendNumbers(log, {"A-1", "A-2"});
    EXPECT_TRUE(index.holds(log, "A-2"));
    appendNumbers(log, {"A-3"});
    EXPECT_TRUE(index.holds(log, "A-3"));
    // Keeps only the first record, A-1.
    OpenLogFile(log).truncate(1);
    EXPECT_FALSE(index.holds(log, "A-3")) << "a filing rolled back";
    EXPECT_FALSE(index.holds(log, "A-2"));
    appendNumbers(log, {"B-2"});
    EXPECT_FALSE(index.holds(log, "A-2")) << "cut back and grown again to the same length";
    const std::filesystem::path other = folder() / "other.bwl";
    // Two records, as many as the log it replaces, so the length alone cannot reveal the exchange.
    appendNumbers(other, {"C-1", "C-2"});
    std::filesystem::rename(other, log);
    EXPECT_TRUE(index.holds(log, "C-2")) << "a log replaced by another file";
    EXPECT_FALSE(index.holds(log, "A-1"));
}

// Read ahead while an invoice is typed: a log that cannot be read is said by the check at
// Finish, and what is filed after the read ahead is seen there.
TEST_F(LogNumberIndexTest, AReadAheadLeavesFailuresAndLaterFilingsToTheCheck)
{
    const std::filesystem::path log = folder() / "12-2026.bwl";
    // A directory in the log's place makes reading fail without any change of permissions.
    std::filesystem::create_directory(log);
    LogNumberIndex index;
    EXPECT_NO_THROW(index.preload(log));
    EXPECT_THROW(index.holds(log, "A-1"), IoError);
    std::filesystem::remove(log);
    appendNumbers(log, {"A-1"});
    index.preload(log);
    // Appended after the read ahead, so the index must look at the file again and not answer from
    // what it loaded.
    appendNumbers(log, {"A-2"});
    EXPECT_TRUE(index.holds(log, "A-1"));
    EXPECT_TRUE(index.holds(log, "A-2"));
}

TEST_F(LogNumberIndexTest, ALogThatMayOnlyBeReadIsChecked)
{
    const std::filesystem::path log = folder() / "12-2026.bwl";
    appendNumbers(log, {"ANN-7"});
    ASSERT_EQ(::chmod(log.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(folder().c_str(), 0755), 0);
    // Root may write any file: the check runs as another account then.
    if (::geteuid() == 0) {
        ASSERT_EQ(::seteuid(test::nobody), 0);
    }
    // The outcome is kept in flags and checked after the account is restored. An exception leaving
    // the test here would let later tests run under the wrong account.
    bool holds = false;
    bool failed = false;
    try {
        holds = InvoiceFiler::holdsNumber(log, "ANN-7");
    } catch (const std::exception&) {
        failed = true;
    }
    // seteuid changed only the effective user. The real one is still root, which tells that a
    // switch was made and allows the way back.
    if (::getuid() == 0) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_FALSE(failed);
    EXPECT_TRUE(holds);
}

} // namespace
} // namespace bexa

#include "platform/core/OperationJournal.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/LockWait.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/WholeFile.h"
#include "tests/ChildProcess.h"
#include "tests/CrashPoints.h"
#include "tests/FileSizeLimit.h"
#include "tests/FolderFlushFailures.h"
#include "tests/TestCaseFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace bexa {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t recordSize = 4;

std::span<const std::byte> bytesOf(const std::string& text)
{
    return std::as_bytes(std::span(text));
}

std::string contentOf(const fs::path& file)
{
    const auto whole = WholeFile::readIfExists(file);
    return whole ? whole->bytes : "(missing)";
}

// Three files of a small operation: records appended to one, a record rewritten in
// another, a text file replaced.
class OperationJournalTest : public ::testing::Test {
protected:
    OperationJournalTest()
    {
        ProgramFolder::setForTesting(m_folder.path());
        OperationJournal::setRecoveryNotice([this](const std::string& text) { m_notices.push_back(text); });
    }
    ~OperationJournalTest() override
    {
        OperationJournal::setRecoveryNotice({});
        ProgramFolder::setForTesting(m_programFolder);
    }

    fs::path appended() const { return m_folder.path() / "a.bwl"; }
    fs::path rewritten() const { return m_folder.path() / "b.bwi"; }
    fs::path replaced() const { return m_folder.path() / "c.log"; }

    void prepare()
    {
        for (const fs::path& file : {appended(), rewritten(), replaced()})
            fs::remove(file);
        fs::remove(OperationJournal::file());
        AtomicFile::write(appended(), "aaa\nbbb\n");
        AtomicFile::write(rewritten(), "ccc\nddd\neee\n");
        AtomicFile::write(replaced(), "one\n");
    }

    static OperationJournal::Completion operate(std::size_t records = 2)
    {
        RecordFile a(fs::path(ProgramFolder::resolve("a.bwl")), recordSize);
        RecordFile b(fs::path(ProgramFolder::resolve("b.bwi")), recordSize);
        OperationJournal journal("Test operation");
        journal.hold({&b, &a});
        journal.noteSize(a);
        journal.noteRecord(b, 1);
        journal.noteCopy(ProgramFolder::resolve("c.log"));
        journal.start();
        for (std::size_t i = 0; i < records; ++i)
            a.append(bytesOf("new\n"));
        b.write(1, bytesOf("DDD\n"));
        AtomicFile::write(ProgramFolder::resolve("c.log"), "two\n");
        return journal.commit();
    }

    // Each way of waiting: for the operation lock, and for a file another operation holds.
    static std::vector<std::pair<std::string, std::function<void()>>> waits()
    {
        return {{"operation", [] { operate(); }},
                {"append", [] { RecordFile(ProgramFolder::resolve("a.bwl"), recordSize).append(bytesOf("one\n")); }}};
    }

    std::string state() const
    {
        return contentOf(appended()) + "|" + contentOf(rewritten()) + "|" + contentOf(replaced());
    }

    static constexpr std::string_view before = "aaa\nbbb\n|ccc\nddd\neee\n|one\n";
    static constexpr std::string_view after = "aaa\nbbb\nnew\nnew\n|ccc\nDDD\neee\n|two\n";

    const fs::path m_programFolder = ProgramFolder::path();
    test::TestCaseFolder m_folder{"bexa-operation"};
    std::vector<std::string> m_notices;
};

TEST_F(OperationJournalTest, EveryCrashPointLeavesTheFilesWhollyBeforeOrAfterOnceOpened)
{
    std::size_t undone = 0;
    const std::size_t points = test::forEachCrashPoint(
        [&] { prepare(); }, [] { operate(); },
        [&](std::size_t call) {
            m_notices.clear();
            const bool journalLeft = fs::exists(OperationJournal::file());
            // Any program that opens one of the files finishes the undo.
            RecordFile opened(appended(), recordSize);
            const std::string now = state();
            EXPECT_TRUE(now == before || now == after) << "crash at write call " << call << ": " << now;
            EXPECT_FALSE(fs::exists(OperationJournal::file())) << call;
            if (journalLeft && now == before && m_notices.size() == 1) {
                ++undone;
                EXPECT_NE(m_notices.front().find("Test operation"), std::string::npos) << m_notices.front();
                EXPECT_NE(m_notices.front().find("a.bwl"), std::string::npos) << m_notices.front();
            }
        });
    EXPECT_GE(points, 6u);
    EXPECT_GT(undone, 0u);
    prepare();
    operate();
    EXPECT_EQ(state(), after);
}

TEST_F(OperationJournalTest, AWriteOfAnotherProgramWaitsForTheUndoInsteadOfBeingCutOff)
{
    prepare();
    // Opened before the other program's operation began.
    RecordFile a(appended(), recordSize);
    // The operation ends after its appends, before the rewrite: a journal is left behind.
    const pid_t child = ::fork();
    if (child == 0) {
        WriteCallSeam::endAt(4);
        operate();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == WriteCallSeam::EndStatus) << status;
    ASSERT_TRUE(fs::exists(OperationJournal::file()));
    ASSERT_EQ(a.count(), 4u);
    EXPECT_EQ(a.append(bytesOf("mine")), 2u);
    EXPECT_EQ(contentOf(appended()), "aaa\nbbb\nmine");
}

TEST_F(OperationJournalTest, AFailedWriteOnAFullDiskPutsEveryFileBack)
{
    prepare();
    const bool done = test::succeedsInChild(
        [] {}, [] {
            // The journal and the first append fit; the second append does not.
            const test::FileSizeLimit limit(4 * recordSize - 1);
            operate(3);
        });
    EXPECT_FALSE(done);
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(fs::exists(OperationJournal::file()));
}

// Another program in the middle of an operation on a.bwl: it holds the operation lock and
// the file's lock until release().
class OperationInAnotherProgram {
public:
    OperationInAnotherProgram()
    {
        EXPECT_EQ(::pipe(m_toChild), 0);
        EXPECT_EQ(::pipe(m_toParent), 0);
        m_child = ::fork();
        if (m_child == 0) {
            RecordFile a(ProgramFolder::resolve("a.bwl"), recordSize);
            const OperationLock lock;
            const RecordFile::Hold hold(a);
            char byte = 'x';
            static_cast<void>(::write(m_toParent[1], &byte, 1));
            static_cast<void>(::read(m_toChild[0], &byte, 1));
            ::_exit(0);
        }
        char byte = 0;
        EXPECT_EQ(::read(m_toParent[0], &byte, 1), 1);
    }
    ~OperationInAnotherProgram()
    {
        release();
        int status = 0;
        ::waitpid(m_child, &status, 0);
        for (const int fd : {m_toChild[0], m_toChild[1], m_toParent[0], m_toParent[1]})
            ::close(fd);
    }
    OperationInAnotherProgram(const OperationInAnotherProgram&) = delete;
    OperationInAnotherProgram& operator=(const OperationInAnotherProgram&) = delete;

    pid_t pid() const { return m_child; }
    void release()
    {
        const char byte = 'x';
        if (!m_released)
            static_cast<void>(::write(m_toChild[1], &byte, 1));
        m_released = true;
    }

private:
    int m_toChild[2] = {-1, -1};
    int m_toParent[2] = {-1, -1};
    pid_t m_child = -1;
    bool m_released = false;
};

TEST_F(OperationJournalTest, ALastingWaitTellsWhichProgramHoldsTheLock)
{
    for (const auto& [name, wait] : waits()) {
        prepare();
        OperationInAnotherProgram other;
        std::string told;
        LockWait::setWaiter(
            [&](const std::string& holder, const LockWait::Attempt& attempt) {
                told = holder;
                other.release();
                return LockWait::waitOnStandardError(holder, attempt);
            },
            std::chrono::milliseconds(0));
        EXPECT_NO_THROW(wait()) << name;
        LockWait::setWaiter(LockWait::waitOnStandardError, std::chrono::milliseconds(1000));
        EXPECT_NE(told.find(", pid " + std::to_string(other.pid()) + ")"), std::string::npos) << name << ": " << told;
        EXPECT_NE(state(), before) << name;
    }
}

TEST_F(OperationJournalTest, AWaitTheUserGivesUpWritesNothing)
{
    for (const auto& [name, wait] : waits()) {
        prepare();
        const OperationInAnotherProgram other;
        LockWait::setWaiter([](const std::string&, const LockWait::Attempt&) { return false; },
                            std::chrono::milliseconds(0));
        EXPECT_THROW(wait(), WaitCancelled) << name;
        LockWait::setWaiter(LockWait::waitOnStandardError, std::chrono::milliseconds(1000));
        EXPECT_EQ(state(), before) << name;
        EXPECT_FALSE(fs::exists(OperationJournal::file())) << name;
    }
}

// Whichever flush of the folder fails, the operation is either put back and throws, or
// made, its journal gone, and its completion says whether the folder reached the disk.
TEST_F(OperationJournalTest, AFailedFolderFlushNeverHidesWhetherTheOperationWasMade)
{
    const std::size_t flushes = test::forEachFolderFlushFailure(
        [this] { prepare(); }, [] { return operate(); },
        [this](std::size_t call, const std::optional<OperationJournal::Completion>& made) {
            EXPECT_EQ(state(), made ? after : before) << call;
            EXPECT_FALSE(fs::exists(OperationJournal::file())) << call;
            if (made && !made->flushed()) {
                EXPECT_TRUE(made->told("Made").starts_with("Made, but the folder could not be flushed to disk: "))
                    << made->told("Made");
            }
        });
    EXPECT_GE(flushes, 3u);
}

} // namespace
} // namespace bexa

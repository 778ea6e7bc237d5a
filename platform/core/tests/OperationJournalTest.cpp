#include "platform/core/OperationJournal.h"

#include "platform/core/AtomicFile.h"
#include "platform/core/HolderNote.h"
#include "platform/core/LockWait.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/WholeFile.h"
#include "tests/ChildProcess.h"
#include "tests/CrashPoints.h"
#include "tests/FileSizeLimit.h"
#include "tests/AnotherAccount.h"
#include "tests/FolderBytes.h"
#include "tests/FolderFlushFailures.h"
#include "tests/InterruptedOperation.h"
#include "tests/Patience.h"
#include "tests/TestCaseFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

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
        fs::remove(OperationJournal::keptFile(m_folder.path()));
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

    // The same without the replaced file, which only an account that may create files in
    // the folder can replace.
    static void operateOnRecords()
    {
        RecordFile a(fs::path(ProgramFolder::resolve("a.bwl")), recordSize);
        RecordFile b(fs::path(ProgramFolder::resolve("b.bwi")), recordSize);
        OperationJournal journal("Test operation");
        journal.hold({&b, &a});
        journal.noteSize(a);
        journal.noteRecord(b, 1);
        journal.apply([&] {
            a.append(bytesOf("new\nnew\n"));
            b.write(1, bytesOf("DDD\n"));
        });
    }

    // The operation ended after its appends, in its rewrite: a.bwl holds the new records,
    // and the journal is left behind.
    static void leaveHalfDone(const std::function<void()>& operation = [] { operate(); })
    {
        ASSERT_TRUE(test::leaveInterrupted(operation, [] { return contentOf(ProgramFolder::resolve("a.bwl")).size() == 16; }));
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
            const bool journalLeft = OperationJournal::isLeft();
            // Any program that opens one of the files finishes the undo.
            RecordFile opened(appended(), recordSize);
            const std::string now = state();
            EXPECT_TRUE(now == before || now == after) << "crash at write call " << call << ": " << now;
            EXPECT_FALSE(OperationJournal::isLeft()) << call;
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
    leaveHalfDone();
    ASSERT_TRUE(OperationJournal::isLeft());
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
    EXPECT_FALSE(OperationJournal::isLeft());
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

// A program that stopped while it held a file's lock, outside any operation and without the
// recovery a RecordFile would run first; with a note when it names itself as the holder.
class StoppedHolder {
public:
    StoppedHolder(const std::string& file, bool noted)
    {
        int ready[2] = {-1, -1};
        EXPECT_EQ(::pipe(ready), 0);
        m_child = ::fork();
        if (m_child == 0) {
            const int fd = ::open(file.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            ::fcntl(fd, F_OFD_SETLK, &lock);
            std::optional<HolderNote> note;
            if (noted) {
                note.emplace(file);
                note->noteHeld();
            }
            static_cast<void>(::write(ready[1], "x", 1));
            ::pause();
            ::_exit(0);
        }
        char byte = 0;
        EXPECT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~StoppedHolder() { stop(); }
    StoppedHolder(const StoppedHolder&) = delete;
    StoppedHolder& operator=(const StoppedHolder&) = delete;

    pid_t pid() const { return m_child; }
    void stop()
    {
        if (m_child <= 0)
            return;
        ::kill(m_child, SIGKILL);
        int status = 0;
        ::waitpid(m_child, &status, 0);
        m_child = -1;
    }

private:
    pid_t m_child = -1;
};

TEST_F(OperationJournalTest, ALastingWaitTellsWhichProgramHoldsTheLock)
{
    for (const auto& [name, wait] : waits()) {
        prepare();
        OperationInAnotherProgram other;
        std::string told;
        LockWait::setWaiter(
            [&](const std::string& holder, const LockWait::Attempt& attempt) {
                if (told.empty())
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

// Another program, of this account or another, holds a.bwl's lock outside any operation
// (a hung network client): a lasting wait for the file names that program, whichever
// account made the note it writes.
TEST_F(OperationJournalTest, ALastingWaitForAFileNamesTheProgramHoldingIt)
{
    for (const bool anotherAccount : {false, true}) {
        for (const auto& [name, wait] : waits()) {
            prepare();
            fs::permissions(appended(), fs::perms::all);
            {
                RecordFile a(appended(), recordSize);
                const RecordFile::Hold noted(a);
            }
            int ready[2] = {-1, -1};
            int release[2] = {-1, -1};
            ASSERT_EQ(::pipe(ready), 0);
            ASSERT_EQ(::pipe(release), 0);
            const pid_t holder = ::fork();
            if (holder == 0) {
                std::unique_ptr<test::AnotherAccount> account;
                if (anotherAccount)
                    account = std::make_unique<test::AnotherAccount>();
                RecordFile a(appended(), recordSize);
                const RecordFile::Hold hold(a);
                char byte = 'x';
                static_cast<void>(::write(ready[1], &byte, 1));
                static_cast<void>(::read(release[0], &byte, 1));
                ::_exit(0);
            }
            char byte = 0;
            ASSERT_EQ(::read(ready[0], &byte, 1), 1);
            std::string told;
            LockWait::setWaiter(
                [&](const std::string& shown, const LockWait::Attempt& attempt) {
                    if (told.empty())
                        told = shown;
                    static_cast<void>(::write(release[1], "x", 1));
                    return LockWait::waitOnStandardError(shown, attempt);
                },
                std::chrono::milliseconds(0));
            EXPECT_NO_THROW(wait()) << name;
            LockWait::setWaiter(LockWait::waitOnStandardError, std::chrono::milliseconds(1000));
            int status = 0;
            ::waitpid(holder, &status, 0);
            for (const int fd : {ready[0], ready[1], release[0], release[1]})
                ::close(fd);
            EXPECT_NE(told.find(", pid " + std::to_string(holder) + ")"), std::string::npos) << name << ": " << told;
            if (anotherAccount && ::geteuid() == 0) {
                EXPECT_NE(told.find("(nobody@"), std::string::npos) << name << ": " << told;
            }
        }
    }
}

// A program that stopped while it held a.bwl's lock keeps the put-back of a journal
// waiting: a program that meanwhile waits for the recovering program's operation is told
// about the stopped one, which it waits for in truth.
TEST_F(OperationJournalTest, AWaitBehindAWaitingRecoveryNamesTheProgramItWaitsFor)
{
    prepare();
    leaveHalfDone();
    StoppedHolder stoppedHolder(appended(), true);
    const pid_t stopped = stoppedHolder.pid();
    const pid_t recovering = ::fork();
    if (recovering == 0) {
        LockWait::setWaiter(LockWait::waitOnStandardError, std::chrono::milliseconds(0));
        try {
            OperationJournal journal("Recording a payment");
        } catch (const std::exception&) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    const std::string stoppedPid = ", pid " + std::to_string(stopped) + ")";
    for (int waited = 0; waited < test::patienceMs / 10 && OperationLock::holder().find(stoppedPid) == std::string::npos;
         ++waited)
        ::poll(nullptr, 0, 10);
    std::string told;
    LockWait::setWaiter(
        [&](const std::string& shown, const LockWait::Attempt& attempt) {
            // The first wait is the one behind the recovery; a later one, once the recovery
            // let go of its note, may rightly name no program.
            if (told.empty())
                told = shown;
            ::kill(stopped, SIGKILL);
            return LockWait::waitOnStandardError(shown, attempt);
        },
        std::chrono::milliseconds(0));
    EXPECT_NO_THROW(operate());
    LockWait::setWaiter(LockWait::waitOnStandardError, std::chrono::milliseconds(1000));
    stoppedHolder.stop();
    int status = 0;
    ::waitpid(recovering, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(told.find(stoppedPid), std::string::npos) << told;
    EXPECT_EQ(state(), after);
    EXPECT_FALSE(OperationJournal::isLeft());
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
        EXPECT_FALSE(OperationJournal::isLeft()) << name;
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
            EXPECT_FALSE(OperationJournal::isLeft()) << call;
            if (made && !made->flushed()) {
                EXPECT_TRUE(made->told("Made").starts_with("Made, but the folder could not be flushed to disk: "))
                    << made->told("Made");
            }
        });
    EXPECT_GE(flushes, 3u);
}

std::uint64_t inodeOf(const fs::path& path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

// A journal as the programs write it, built here from its layout: the magic, the folder's
// and the journal file's inodes, the operation, its program, the entries, a CRC-32 of all
// that, the seal.
struct Planted {
    std::uint8_t kind;
    std::string name;
    std::uint64_t number;
    std::string bytes;
};

void plantJournal(const fs::path& folder, const std::vector<Planted>& entries)
{
    const fs::path journal = OperationJournal::file(folder);
    { std::ofstream create(journal, std::ios::binary | std::ios::app); }
    std::string bytes = "BWOJ0002";
    const auto number = [&](std::uint64_t value) {
        for (int i = 0; i < 8; ++i, value >>= 8)
            bytes.push_back(static_cast<char>(value & 0xFF));
    };
    const auto text = [&](const std::string& value) {
        number(value.size());
        bytes += value;
    };
    number(inodeOf(folder));
    number(inodeOf(journal));
    text("Filing invoice 1");
    text("bexawiz (mallory@office, pid 1)");
    number(entries.size());
    for (const Planted& entry : entries) {
        bytes.push_back(static_cast<char>(entry.kind));
        text(entry.name);
        number(entry.number);
        text(entry.bytes);
    }
    number(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
    bytes += "BWOJSEAL";
    std::ofstream(journal, std::ios::binary | std::ios::trunc) << bytes;
}

// Whatever a file in the folder names or points to, nothing outside the folder is
// written, cut, created or removed, and a journal that names anything but a file of its
// folder is refused whole: not even its sound entries are put back.
TEST_F(OperationJournalTest, NothingPlantedInTheFolderChangesAnythingOutsideIt)
{
    const test::TestCaseFolder outside("bexa-outside");
    const fs::path victim = outside.path() / "victim.txt";
    const std::string away = "../" + outside.path().filename().string() + "/";
    struct Case {
        std::string what;
        std::function<void()> plant;
    };
    const fs::path folder = m_folder.path();
    const auto link = [&](const std::string& name) { fs::create_symlink(victim, folder / name); };
    const std::vector<Case> cases{
        {"old bytes put back through ..", [&] { plantJournal(folder, {{2, away + "victim.txt", 0, "PLANTED"}}); }},
        {"a size cut by absolute path", [&] { plantJournal(folder, {{1, victim.string(), 0, {}}}); }},
        {"a copy written to a new file outside",
         [&] { plantJournal(folder, {{3, (outside.path() / "new.txt").string(), 0, "PLANTED"}}); }},
        {"a removal by absolute path", [&] { plantJournal(folder, {{4, victim.string(), 0, {}}}); }},
        {"a sound entry beside one outside",
         [&] { plantJournal(folder, {{1, "a.bwl", 0, {}}, {1, victim.string(), 0, {}}}); }},
        {"old bytes through a link in the folder",
         [&] { link("link.bwl"), plantJournal(folder, {{2, "link.bwl", 0, "PLANTED"}}); }},
        {"a size cut through a link in the folder",
         [&] { link("link.bwl"), plantJournal(folder, {{1, "link.bwl", 0, {}}}); }},
        {"a copy put back over a link in the folder",
         [&] { link("link.ini"), plantJournal(folder, {{3, "link.ini", 0, "PLANTED"}}); }},
        {"the lock as a link", [&] { link(".bexa-operation.lock"); }},
        {"the journal as a link", [&] { link(".bexa-operation.journal"); }},
    };
    for (const Case& planted : cases) {
        prepare();
        for (const char* name : {"link.bwl", "link.ini", ".bexa-operation.lock"})
            fs::remove(folder / name);
        fs::remove(victim);
        fs::remove(outside.path() / "new.txt");
        std::ofstream(victim, std::ios::binary) << "victim\n";
        planted.plant();
        const auto before = test::folderBytes(outside.path());
        m_notices.clear();
        std::string refused;
        try {
            operate();
        } catch (const std::exception& error) {
            refused = error.what();
        }
        EXPECT_EQ(test::folderBytes(outside.path()), before) << planted.what;
        EXPECT_EQ(contentOf(victim), "victim\n") << planted.what;
        EXPECT_TRUE(contentOf(appended()).starts_with("aaa\nbbb\n")) << planted.what;
        EXPECT_FALSE(refused.empty() && m_notices.empty()) << planted.what << ": nothing was said";
        fs::remove(folder / ".bexa-operation.journal");
    }
}

// A copy of the folder, made while a journal lay in it, never puts anything back in the
// folder it was copied from: its journal was made for another folder and is kept aside
// there, and the files it names are not changed until the user has looked at them.
TEST_F(OperationJournalTest, ACopyOfTheFolderNeverRewindsTheOriginal)
{
    prepare();
    leaveHalfDone();
    const test::TestCaseFolder copies("bexa-copy");
    const fs::path copy = copies.path() / "folder";
    fs::copy(m_folder.path(), copy, fs::copy_options::recursive);
    RecordFile(appended(), recordSize).append(bytesOf("2002"));
    const std::string original = state();
    ASSERT_EQ(contentOf(appended()), "aaa\nbbb\n2002");

    ProgramFolder::setForTesting(copy);
    m_notices.clear();
    EXPECT_THROW(RecordFile(copy / "a.bwl", recordSize).append(bytesOf("more")), KeptJournal);
    ProgramFolder::setForTesting(m_folder.path());
    EXPECT_EQ(state(), original);
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_NE(m_notices.front().find("not made for this folder"), std::string::npos) << m_notices.front();
    EXPECT_TRUE(fs::exists(OperationJournal::keptFile(copy)));
    EXPECT_EQ(contentOf(copy / "a.bwl"), "aaa\nbbb\nnew\nnew\n");
    // A file the kept journal does not name is written as ever.
    EXPECT_NO_THROW(RecordFile(copy / "other.bwl", recordSize).append(bytesOf("free")));
}

// The folder reached by another path is the same folder: a journal left through one path
// is put back through the other, and a plain write through it waits for that.
TEST_F(OperationJournalTest, AJournalIsPutBackThroughAnotherPathToTheFolder)
{
    prepare();
    leaveHalfDone();
    const test::TestCaseFolder links("bexa-path");
    const fs::path other = links.path() / "share";
    fs::create_directory_symlink(m_folder.path(), other);
    EXPECT_EQ(RecordFile(other / "a.bwl", recordSize).append(bytesOf("mine")), 2u);
    EXPECT_EQ(state(), "aaa\nbbb\nmine|ccc\nddd\neee\n|one\n");
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_NE(m_notices.front().find("put back as they were before it: a.bwl, b.bwi, c.log."), std::string::npos)
        << m_notices.front();
    EXPECT_FALSE(OperationJournal::isLeft());
}

// What cannot be put back is never dropped: a journal whose writing never finished goes
// without a word, but one damaged later, or one naming a file that is gone, is kept aside
// and reported with its operation and files, which are not changed meanwhile.
TEST_F(OperationJournalTest, AJournalThatCannotBePutBackIsKeptAndReported)
{
    struct Case {
        std::string what;
        std::function<void()> spoil;
        std::string told;
    };
    const fs::path journal = OperationJournal::file();
    const std::vector<Case> cases{
        {"damaged",
         [&] {
             // The last byte of the copy's old content, before the sum and the seal.
             std::fstream file(journal, std::ios::binary | std::ios::in | std::ios::out);
             file.seekp(static_cast<std::streamoff>(fs::file_size(journal) - 17));
             file.put('\x7f');
         },
         "damaged after it was written"},
        {"a file gone", [&] { fs::remove(rewritten()); }, "a file it names cannot be found: b.bwi"},
    };
    for (const Case& spoilt : cases) {
        prepare();
        leaveHalfDone();
        spoilt.spoil();
        const std::string left = state();
        m_notices.clear();
        EXPECT_THROW(RecordFile(appended(), recordSize).append(bytesOf("more")), KeptJournal) << spoilt.what;
        EXPECT_EQ(state(), left) << spoilt.what;
        ASSERT_EQ(m_notices.size(), 1u) << spoilt.what;
        for (const std::string& part : {std::string("Test operation by "), spoilt.told, std::string("a.bwl, b.bwi, c.log")})
            EXPECT_NE(m_notices.front().find(part), std::string::npos) << spoilt.what << ": " << m_notices.front();
        EXPECT_TRUE(fs::exists(OperationJournal::keptFile(m_folder.path()))) << spoilt.what;
        EXPECT_THROW(operate(), KeptJournal) << spoilt.what;
        EXPECT_EQ(state(), left) << spoilt.what;
    }

    // A journal cut short, its seal not written: once a file of the folder is opened, even
    // only to be read, it is gone.
    prepare();
    leaveHalfDone();
    fs::resize_file(journal, fs::file_size(journal) - 1);
    m_notices.clear();
    RecordFile(appended(), recordSize, RecordFile::Access::ReadOnly);
    EXPECT_FALSE(OperationJournal::isLeft());
    EXPECT_TRUE(m_notices.empty());
    EXPECT_FALSE(fs::exists(OperationJournal::keptFile(m_folder.path())));
}

// A file made read-only that an operation would replace refuses the operation before it
// writes anything; a put-back leaves such a file alone when its bytes are as noted, so it
// never holds the journal up.
TEST_F(OperationJournalTest, AReadOnlyFileNeverBlocksOperations)
{
    prepare();
    fs::permissions(replaced(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_THROW(operate(), IoError);
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(OperationJournal::isLeft());

    fs::permissions(replaced(), fs::perms::owner_read | fs::perms::owner_write);
    leaveHalfDone();
    fs::permissions(replaced(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(RecordFile(appended(), recordSize).count(), 2u);
    EXPECT_EQ(state(), before);
    EXPECT_FALSE(OperationJournal::isLeft());
}

// The folder is shared by an account that may create files in it and one that may only
// write its record files: both take one lock and find one journal, whoever made them, and
// each one's program puts back what the other's left.
TEST_F(OperationJournalTest, TwoAccountsShareOneLockAndOneJournal)
{
    const mode_t mask = ::umask(022);
    const auto asOther = [](const std::function<void()>& step) {
        return [step] {
            const test::AnotherAccount other;
            step();
        };
    };
    const auto share = [this] {
        prepare();
        for (const fs::path& file : {appended(), rewritten(), replaced()})
            fs::permissions(file, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec);
        fs::remove(OperationLock::file());
        // The first operation of the account that may create files makes the lock and the journal.
        RecordFile a(appended(), recordSize);
        OperationJournal made("Setting up");
        made.hold({&a});
        made.apply([] {});
    };
    share();
    fs::permissions(m_folder.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                         | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_NO_THROW(asOther([] { operateOnRecords(); })());
    EXPECT_EQ(state(), "aaa\nbbb\nnew\nnew\n|ccc\nDDD\neee\n|one\n");

    for (const bool otherInterrupted : {true, false}) {
        share();
        fs::permissions(m_folder.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                             | fs::perms::others_read | fs::perms::others_exec);
        const std::function<void()> interrupted = [] { operateOnRecords(); };
        leaveHalfDone(otherInterrupted ? asOther(interrupted) : interrupted);
        m_notices.clear();
        const auto append = [] { RecordFile(ProgramFolder::resolve("a.bwl"), recordSize).append(bytesOf("mine")); };
        if (otherInterrupted)
            append();
        else
            asOther(append)();
        EXPECT_EQ(state(), "aaa\nbbb\nmine|ccc\nddd\neee\n|one\n") << otherInterrupted;
        EXPECT_EQ(m_notices.size(), 1u) << otherInterrupted;
    }
    ::umask(mask);
}

// Before an account that may make files in the folder has made the lock and the journal, or
// while a journal it may not write lies there, an account that may only write the record
// files is told so, and writes nothing.
TEST_F(OperationJournalTest, AnAccountThatMayNotMakeTheSharedFilesIsToldNothingWasWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "no other account here: permissions do not stop writes";
    const mode_t mask = ::umask(022);
    enum class Left { Nothing, Lock, UnwritableJournal };
    for (const Left left : {Left::Nothing, Left::Lock, Left::UnwritableJournal}) {
        const bool lockMade = left != Left::Nothing;
        prepare();
        for (const fs::path& file : {appended(), rewritten(), replaced()})
            fs::permissions(file, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec);
        fs::remove(OperationLock::file());
        if (lockMade)
            const OperationLock made;
        if (left == Left::UnwritableJournal) {
            AtomicFile::write(OperationJournal::file(), "left by a program of another account");
            fs::permissions(OperationJournal::file(), fs::perms::owner_read | fs::perms::owner_write
                                                          | fs::perms::group_read | fs::perms::others_read);
        }
        fs::permissions(m_folder.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                                             | fs::perms::others_read | fs::perms::others_exec);
        std::string told;
        {
            const test::AnotherAccount other;
            try {
                operateOnRecords();
            } catch (const IoError& error) {
                told = error.what();
            }
        }
        EXPECT_TRUE(told.starts_with("Nothing was written: ")) << told;
        EXPECT_NE(told.find(lockMade ? ".bexa-operation.journal: " : ".bexa-operation.lock: "), std::string::npos)
            << told;
        EXPECT_EQ(state(), before) << static_cast<int>(left);
        if (left == Left::UnwritableJournal) {
            EXPECT_EQ(contentOf(OperationJournal::file()), "left by a program of another account");
        }
        fs::permissions(m_folder.path(), fs::perms::all);
    }
    ::umask(mask);
}

// Operations of two accounts giving their files in opposite orders, each holding them a
// while as on a network folder, all finish.
TEST_F(OperationJournalTest, OperationsGivingTheirFilesInOppositeOrdersNeverDeadlock)
{
    prepare();
    fs::permissions(m_folder.path(), fs::perms::all);
    for (const fs::path& file : {appended(), rewritten()})
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                                  | fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    const auto run = [](bool reversed) {
        const pid_t child = ::fork();
        if (child == 0) {
            std::unique_ptr<test::AnotherAccount> other;
            if (reversed)
                other = std::make_unique<test::AnotherAccount>();
            for (int round = 0; round < 10; ++round) {
                RecordFile a(ProgramFolder::resolve("a.bwl"), recordSize);
                RecordFile b(ProgramFolder::resolve("b.bwi"), recordSize);
                OperationJournal journal("Round");
                journal.hold(reversed ? std::vector<RecordFile*>{&b, &a} : std::vector<RecordFile*>{&a, &b});
                journal.noteSize(a);
                journal.apply([&] {
                    a.append(bytesOf("rnd\n"));
                    ::usleep(30000);
                });
            }
            ::_exit(0);
        }
        return child;
    };
    // The lock is made by an account whose umask gives others no write.
    const mode_t mask = ::umask(022);
    fs::remove(OperationLock::file());
    operateOnRecords();
    ::umask(mask);
    const pid_t children[] = {run(false), run(true)};
    for (const pid_t child : children) {
        int status = -1;
        for (int waited = 0; waited < test::patienceMs / 10 && ::waitpid(child, &status, WNOHANG) == 0; ++waited)
            ::poll(nullptr, 0, 10);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        if (status == -1)
            ::kill(child, SIGKILL), ::waitpid(child, &status, 0);
    }
    EXPECT_EQ(RecordFile(appended(), recordSize).count(), 4u + 20u);
}

// A program that stopped while it held a file's lock keeps the put-back of a journal
// waiting: the wait is shown like any other, and a cancelled put-back leaves the journal.
TEST_F(OperationJournalTest, ARecoveryWaitsVisiblyAndMayBeCancelled)
{
    prepare();
    leaveHalfDone();
    StoppedHolder holder(appended(), false);
    bool shown = false;
    LockWait::setWaiter(
        [&](const std::string&, const LockWait::Attempt&) {
            shown = true;
            return false;
        },
        std::chrono::milliseconds(0));
    EXPECT_THROW(OperationJournal("Recording a payment"), WaitCancelled);
    LockWait::setWaiter(LockWait::waitOnStandardError, std::chrono::milliseconds(1000));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(OperationJournal::isLeft());
    holder.stop();
    EXPECT_EQ(RecordFile(appended(), recordSize).count(), 2u);
    EXPECT_EQ(state(), before);
}

} // namespace
} // namespace bexa

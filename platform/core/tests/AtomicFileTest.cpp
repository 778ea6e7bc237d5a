/*
 * Exercises the replacement of a file as a whole: after a refusal, a killed writer or a write cut
 * short, the file must hold one complete version. Each test works in its own folder and compares
 * the file's bytes, and several also list the folder to show that no temporary file stays. Writers
 * that must die are forked children, killed with SIGKILL so that they get no chance to clean up.
 */
#include "platform/core/AtomicFile.h"

#include "platform/core/IoError.h"
#include "tests/ChildProcess.h"
#include "tests/TestCaseFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/file.h>
#include <thread>
#include <vector>

namespace bexa {
namespace {

namespace fs = std::filesystem;

using test::fileBytes;

class AtomicFileTest : public ::testing::Test {
protected:

    // Hidden names are included, so a leftover temporary file shows up. Sorted, as directory
    // iteration has no set order.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_dir))
            found.push_back(entry.path().filename());
        std::sort(found.begin(), found.end());
        return found;
    }

    // These three are initialized in the order declared, each from the one before, so they must
    // stay in this order.
    test::TestCaseFolder m_folder{"bexa-atomic"};
    fs::path m_dir = m_folder.path();
    fs::path m_file = m_dir / "list.txt";
};

TEST_F(AtomicFileTest, AFileWithoutWritePermissionIsNotReplaced)
{
    AtomicFile::write(m_file, "old");
    // Only the file loses its write permission; the folder stays writable, so the refusal has to
    // come from the file's own mode.
    fs::permissions(m_file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    try {
        AtomicFile::write(m_file, "new");
        FAIL() << "no error";
    } catch (const IoError& error) {
        EXPECT_EQ(error.errorCode(), EACCES);
    }
    EXPECT_EQ(fileBytes(m_file), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"list.txt"});

    // Any write permission, even another account's, lets the file be replaced.
    fs::permissions(m_file, fs::perms::group_write, fs::perm_options::add);
    AtomicFile::write(m_file, "new");
    EXPECT_EQ(fileBytes(m_file), "new");
}

TEST_F(AtomicFileTest, TemporaryFilesOfDeadWritersGoOnTheNextWrite)
{
    const fs::path leftover = m_dir / ".list.txt.AbCd1234";
    const fs::path live = m_dir / ".list.txt.LiveLive";
    // Near misses of the temporary name, each off in one point: a suffix too short, one too long,
    // another file's name, no leading dot, and a character that is neither letter nor digit.
    const std::vector<std::string> unrelated{".list.txt.short", ".list.txt.AbCd12345",
                                             ".other.txt.AbCd1234", "list.txt.AbCd1234",
                                             ".list.txt.AbCd-234"};
    std::ofstream(leftover) << "half";
    for (const std::string& name : unrelated)
        std::ofstream(m_dir / name) << "keep";

    // A writer still at work holds the lock on its temporary file.
    std::ofstream(live) << "busy";
    // The child sends a byte once flock() has returned, so the write below cannot start before the
    // lock is held.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        // Opened in the child, so the parent shares no descriptor of this lock and it goes when
        // the child dies.
        const int fd = ::open(live.c_str(), O_RDONLY);
        ::flock(fd, LOCK_EX);
        ::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);

    AtomicFile::write(m_file, "new");
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(live)) << "a live writer's file stays";
    for (const std::string& name : unrelated)
        EXPECT_TRUE(fs::exists(m_dir / name)) << name;
    EXPECT_EQ(fileBytes(m_file), "new");

    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The writer has been killed and waited for by now, so its lock is released and its file
    // counts as a leftover.
    AtomicFile::write(m_file, "newer");
    EXPECT_FALSE(fs::exists(live)) << "gone once its writer died";
}

TEST_F(AtomicFileTest, WritersKilledMidwayLeaveTheFileWholeAndNothingBehind)
{
    // Different in letter and in length, so a mix of both or a shortened one equals neither.
    const std::string versions[] = {std::string(300000, 'a'), std::string(200000, 'b')};
    AtomicFile::write(m_file, versions[0]);
    for (int round = 0; round < 20; ++round) {
        const pid_t child = ::fork();
        if (child == 0) {
            // Loops until killed, so the child never returns into the test runner.
            for (int n = 0;; ++n)
                AtomicFile::write(m_file, versions[n % 2]);
        }
        // The delay grows from 500 to 6200 microseconds over the 20 rounds, so the kills land at
        // different points of a write.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + round * 300));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string now = fileBytes(m_file);
        EXPECT_TRUE(now == versions[0] || now == versions[1]) << "torn after round " << round;
    }
    // Killed writers may have left temporary files; one undisturbed write has to clear them all.
    AtomicFile::write(m_file, "last");
    EXPECT_EQ(names(), std::vector<std::string>{"list.txt"});
}

TEST_F(AtomicFileTest, AWriteCutOffByTheFileSizeLimitKeepsTheOldContent)
{
    const std::string old(1000, 'o');
    const std::string replacement(5000, 'n');
    struct Case {
        rlim_t limit;
        bool succeeds;
    };
    // Of 5000 bytes, a limit of 0 lets none through, 4096 cuts the write partway, and 5000 just
    // fits.
    for (const Case c : {Case{0, false}, Case{4096, false}, Case{5000, true}}) {
        SCOPED_TRACE(c.limit);
        // Written anew outside the limit, so each case starts from the old content.
        AtomicFile::write(m_file, old);
        const bool succeeded = test::succeedsUnderFileSizeLimit(
            c.limit, [&] { AtomicFile::write(m_file, replacement); });
        EXPECT_EQ(succeeded, c.succeeds);
        // What the file holds must agree with what the write reported.
        EXPECT_EQ(fileBytes(m_file), succeeded ? replacement : old);
        EXPECT_EQ(names(), std::vector<std::string>{"list.txt"});
    }
}

} // namespace
} // namespace bexa

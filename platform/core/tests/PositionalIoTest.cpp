#include "platform/core/PositionalIo.h"

#include "platform/core/FileDescriptor.h"
#include "tests/TestCaseFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bexa {
namespace {

class FlushTogetherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        int ends[2] = {-1, -1};
        ASSERT_EQ(::pipe(ends), 0);
        m_pipeRead = FileDescriptor(ends[0]);
        m_pipeWrite = FileDescriptor(ends[1]);
    }

    // A file with something written and not yet on disk.
    int written(const std::string& name)
    {
        m_files.emplace_back(::open((m_folder.path() / name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
        const int fd = m_files.back().get();
        const std::string text = "record of " + name;
        EXPECT_EQ(::pwrite(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
        return fd;
    }
    // A descriptor fdatasync refuses (EINVAL).
    int pipe() const { return m_pipeWrite.get(); }

    const test::TestCaseFolder m_folder{"bexa-flush"};
    std::vector<FileDescriptor> m_files;
    FileDescriptor m_pipeRead;
    FileDescriptor m_pipeWrite;
};

// Each descriptor's flush is told apart, whichever of them the kernel flushed on its own.
TEST_F(FlushTogetherTest, EachFileGetsItsOwnOutcome)
{
    EXPECT_TRUE(PositionalIo::flushTogether({}).empty());
    const int a = written("a");
    const int b = written("b");
    const int c = written("c");
    struct Case {
        std::vector<int> fds;
        std::vector<int> errors;
    };
    const Case cases[] = {
        {{a}, {0}},
        {{a, b, c}, {0, 0, 0}},
        {{a, pipe(), c}, {0, EINVAL, 0}},
        {{pipe(), a}, {EINVAL, 0}},
        {{a, b, pipe()}, {0, 0, EINVAL}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(PositionalIo::flushTogether(each.fds), each.errors) << each.fds.size() << " files";
    // More files than the kernel takes at once: the rest are flushed in turn.
    std::vector<int> many;
    for (int i = 0; i < 40; ++i)
        many.push_back(written("many" + std::to_string(i)));
    many[35] = pipe();
    std::vector<int> expected(many.size(), 0);
    expected[35] = EINVAL;
    EXPECT_EQ(PositionalIo::flushTogether(many), expected);
}

// A forked child flushes with a context of its own, the parent's being no use there.
TEST_F(FlushTogetherTest, AForkedChildFlushesAsWell)
{
    const std::vector<int> fds = {written("parent"), written("shared")};
    ASSERT_EQ(PositionalIo::flushTogether(fds), (std::vector<int>{0, 0}));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::vector<int> both = {fds[0], pipe(), fds[1]};
        ::_exit(PositionalIo::flushTogether(both) == std::vector<int>{0, EINVAL, 0} ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(PositionalIo::flushTogether(fds), (std::vector<int>{0, 0}));
}

} // namespace
} // namespace bexa

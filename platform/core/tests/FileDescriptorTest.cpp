/*
 * Checks that a FileDescriptor closes what it owns once, passes ownership on when moved and gives
 * it up on release. The tests ask the kernel about real pipe ends, not just the object.
 */
#include "platform/core/FileDescriptor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace bexa {
namespace {

bool isOpen(int fd)
{
    // A failure other than EBADF still means that the number is in use.
    return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
}

struct Pipe {
    int read = -1;
    int write = -1;
};

Pipe openPipe()
{
    int ends[2];
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    return {ends[0], ends[1]};
}

TEST(FileDescriptor, ClosesWhatItOwnsExactlyOnce)
{
    // Plain copies of the numbers stay here, so they can be checked after their owners have let
    // go.
    const Pipe pipe = openPipe();
    {
        FileDescriptor readEnd(pipe.read);
        FileDescriptor writeEnd(pipe.write);
        FileDescriptor moved(std::move(readEnd));
        EXPECT_FALSE(readEnd.isOpen());
        EXPECT_EQ(moved.get(), pipe.read);

        // Taking over another descriptor closes the one held before.
        moved = std::move(writeEnd);
        EXPECT_FALSE(isOpen(pipe.read));
        EXPECT_TRUE(isOpen(pipe.write));
        EXPECT_EQ(moved.close(), 0);
        EXPECT_FALSE(isOpen(pipe.write));
        EXPECT_EQ(moved.close(), 0) << "a second close is a no-op";
    }

    const Pipe kept = openPipe();
    {
        FileDescriptor owner(kept.read);
        EXPECT_EQ(owner.release(), kept.read);
        FileDescriptor other(kept.write);
    }
    // The test has to close this end itself, since no object owns it any more.
    EXPECT_TRUE(isOpen(kept.read)) << "a released descriptor stays open";
    EXPECT_FALSE(isOpen(kept.write));
    ::close(kept.read);
}

} // namespace
} // namespace bexa

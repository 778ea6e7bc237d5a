#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bexa::test {

// Runs work in a forked child after prepare (which may drop privileges or set limits).
// True when work returned, false when it threw; a child that died otherwise fails the test.
inline bool succeedsInChild(const std::function<void()>& prepare, const std::function<void()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            prepare();
            work();
        } catch (const std::exception&) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) <= 1) << "child died: " << status;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs work in a child whose files may not grow past limit bytes, with SIGXFSZ ignored so
// a write past it fails with EFBIG instead of killing the child.
inline bool succeedsUnderFileSizeLimit(rlim_t limit, const std::function<void()>& work)
{
    return succeedsInChild(
        [limit] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit fileSize{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &fileSize);
        },
        work);
}

// The account the tests run as when they need another one than root's.
inline constexpr uid_t nobody = 65534;

// While it lives, this process acts as nobody when the tests run as root, who may write any
// file: a file made read-only then really is read-only to the code under test.
class AsNobody {
public:
    AsNobody()
        : m_switched(::geteuid() == 0)
    {
        if (m_switched) {
            EXPECT_EQ(::seteuid(nobody), 0);
        }
    }
    ~AsNobody()
    {
        if (m_switched) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;

private:
    bool m_switched;
};

} // namespace bexa::test

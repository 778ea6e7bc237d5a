#pragma once

#include "platform/core/WriteCallSeam.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace bexa::test {

// Runs an operation in a child process once for every call it makes that changes a file,
// ending the child at that call (the k-th, for k = 1, 2, ...) as a crash would, until a run
// completes. Before each run prepare() lays the fixture; after a crash inspect(k) checks
// what the files hold. Returns how many crash points there were.
inline std::size_t forEachCrashPoint(const std::function<void()>& prepare, const std::function<void()>& operation,
                                     const std::function<void(std::size_t)>& inspect)
{
    constexpr std::size_t bound = 5000;
    for (std::size_t call = 1; call < bound; ++call) {
        prepare();
        const pid_t child = ::fork();
        if (child == 0) {
            WriteCallSeam::endAt(call);
            try {
                operation();
            } catch (const std::exception&) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            return call - 1;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != WriteCallSeam::EndStatus) {
            ADD_FAILURE() << "the operation failed at crash point " << call << ": status " << status;
            return call - 1;
        }
        inspect(call);
        if (::testing::Test::HasFailure())
            return call;
    }
    ADD_FAILURE() << "the operation never completed";
    return bound;
}

} // namespace bexa::test

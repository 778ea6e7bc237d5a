#pragma once

#include "platform/core/OperationJournal.h"
#include "platform/core/WriteCallSeam.h"
#include "tests/CrashPoints.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <sys/wait.h>

namespace bexa::test {

// Leaves the program folder as another program that ended in the middle of operation
// leaves it: runs the operation in a child process ended at one write call after another,
// until one leaves its journal behind with changed() true; changed() must only look, as
// opening a file to write puts it back. False when none did.
inline bool leaveInterrupted(const std::function<void()>& operation, const std::function<bool()>& changed)
{
    constexpr std::size_t bound = 5000;
    for (std::size_t call = 1; call < bound; ++call) {
        const int status = statusEndedAt(call, operation);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != WriteCallSeam::EndStatus)
            return false;
        if (OperationJournal::isLeft() && changed())
            return true;
    }
    return false;
}

} // namespace bexa::test

/*
 * Ends the process at a chosen file-changing call; reached() and allowed() share one counter, so
 * cuts and writes are numbered in one sequence.
 */
#include "platform/core/WriteCallSeam.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace bexa::WriteCallSeam {

namespace {

std::size_t fromEnvironment() noexcept
{
    // Unset, or text without a leading number, gives 0, which means off.
    const char* value = std::getenv("BEXA_END_AT_WRITE_CALL");
    return value ? std::strtoull(value, nullptr, 10) : 0;
}

std::atomic<std::size_t> endCall{fromEnvironment()};
std::atomic<std::size_t> calls{0};

// Whether this call is the one to end at.
bool isEnd() noexcept
{
    const std::size_t at = endCall.load(std::memory_order_relaxed);
    return at != 0 && ++calls == at;
}

} // namespace

void endAt(std::size_t call) noexcept
{
    calls = 0;
    endCall = call;
}

void reached() noexcept
{
    if (isEnd())
        end();
}

std::size_t allowed(std::size_t bytes) noexcept
{
    // Rounded down: of 7 bytes 3 are written.
    return isEnd() ? bytes / 2 : bytes;
}

// _exit runs no destructors or exit handlers, so no cleanup hides what a kill would leave.
void end() noexcept
{
    ::_exit(EndStatus);
}

} // namespace bexa::WriteCallSeam

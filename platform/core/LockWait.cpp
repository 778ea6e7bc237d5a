/*
 * Takes a whole-file write lock in two stages. It first polls quietly for the configured time,
 * then hands the same attempt to the program's waiter, which repeats it until the lock is taken or
 * the wait is given up. The waiter and its delay are one process-wide setting behind a mutex.
 */
#include "platform/core/LockWait.h"

#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <mutex>
#include <thread>

namespace bexa {

namespace {

struct WaiterSetting {
    std::mutex guard;
    LockWait::Waiter waiter = LockWait::waitOnStandardError;
    std::chrono::milliseconds after{1000};
};

WaiterSetting& waiterSetting()
{
    static WaiterSetting setting;
    return setting;
}

// Tries again until attempt succeeds or deadline passes; a lock held for a moment is
// taken at once, one held long costs little.
bool retry(const LockWait::Attempt& attempt, std::chrono::steady_clock::time_point deadline)
{
    std::chrono::milliseconds pause{1};
    while (!attempt()) {
        // Checked only after a failed try, so even a deadline already past allows one attempt.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(pause);
        // The pauses run 1, 2, 4, 8, 16 and then 20 ms.
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace

WaitCancelled::WaitCancelled(const std::filesystem::path& file)
    : IoError("Gave up waiting for the lock of", file, ECANCELED)
{
}

const char* WaitCancelled::what() const noexcept
{
    return "You stopped waiting for another program to finish.";
}

void LockWait::lockWhole(int fd, const std::filesystem::path& file, const std::function<std::string()>& holder)
{
    const Attempt attempt = [fd, &file] {
        // Zeroed start and length cover the file to its end, however far it grows;
        // open-file-description locks also require a zero l_pid.
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
            if (errno == EAGAIN || errno == EACCES)
                return false;
            if (errno != EINTR)
                throw IoError("Cannot lock", file, errno);
        }
        return true;
    };
    Waiter waiter;
    std::chrono::milliseconds after;
    {
        WaiterSetting& setting = waiterSetting();
        // The setting is copied out so that the mutex is not held during a long wait, which would
        // block setWaiter and other lockers.
        const std::lock_guard guard(setting.guard);
        waiter = setting.waiter;
        after = setting.after;
    }
    if (retry(attempt, std::chrono::steady_clock::now() + after))
        return;
    if (!waiter)
        waiter = waitOnStandardError;
    // The holder is looked up only here, so a lock obtained quickly never costs that lookup.
    if (!waiter(holder(), attempt))
        throw WaitCancelled(file);
}

void LockWait::setWaiter(Waiter waiter, std::chrono::milliseconds after)
{
    WaiterSetting& setting = waiterSetting();
    const std::lock_guard guard(setting.guard);
    setting.waiter = std::move(waiter);
    setting.after = after;
}

bool LockWait::waitOnStandardError(const std::string& holder, const Attempt& attempt)
{
    std::cerr << waitingText(holder) << '\n';
    // This deadline is never reached, so the wait ends only with the lock or an exception from
    // attempt.
    return retry(attempt, std::chrono::steady_clock::time_point::max());
}

std::string LockWait::waitingText(const std::string& holder)
{
    return "Waiting for " + (holder.empty() ? std::string("another program") : holder) + " to finish \u2026";
}

} // namespace bexa

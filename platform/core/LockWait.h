#pragma once

#include "platform/core/IoError.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace bexa {

// The user gave up waiting for a lock: the operation that wanted it goes no further. Its
// text is for the user, who chose it, not a system error.
class WaitCancelled : public IoError {
public:
    explicit WaitCancelled(const std::filesystem::path& file);
    const char* what() const noexcept override;
};

// Waits for a lock that another program holds. A wait that lasts more than a moment is
// handed to the program's waiter, which tells the user which program holds the lock and
// lets them give up; the Qt-free core only knows the hook, the windows supply it.
class LockWait {
public:
    // One try to take the lock without waiting: true when it was taken.
    using Attempt = std::function<bool()>;
    // Told when a wait lasts; tries again until attempt succeeds (true) or the user gives
    // up (false). holder names the program ("bexaview (anna@office, pid 123)").
    using Waiter = std::function<bool(const std::string& holder, const Attempt& attempt)>;

    // Takes a write lock on the whole of file, open as fd (an open-file-description lock),
    // waiting as long as it takes; holder() names who holds it now, empty when unknown.
    // Throws WaitCancelled when the user gave up, IoError when the lock cannot be had.
    static void lockWhole(int fd, const std::filesystem::path& file,
                          const std::function<std::string()>& holder);

    // How a program waits once a wait lasts longer than after.
    static void setWaiter(Waiter waiter, std::chrono::milliseconds after);
    // The waiter of a program without windows: one line on standard error, then it waits
    // on.
    static bool waitOnStandardError(const std::string& holder, const Attempt& attempt);
    // What the user is told while waiting (UTF-8, as the holder's names are).
    static std::string waitingText(const std::string& holder);
};

} // namespace bexa

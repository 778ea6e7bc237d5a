#pragma once

#include "platform/core/LockWait.h"
#include "platform/core/OperationJournal.h"
#include "platform/gui/SharedFolderNotices.h"

#include <chrono>

namespace bexa::testsupport {

// While it lives, the notices of the shared folder are installed as each program does at
// its start.
class NoticesInstalled {
public:
    NoticesInstalled() { SharedFolderNotices::install(); }
    ~NoticesInstalled()
    {
        LockWait::setWaiter(LockWait::waitOnStandardError, std::chrono::milliseconds(1000));
        OperationJournal::setRecoveryNotice({});
    }
    NoticesInstalled(const NoticesInstalled&) = delete;
    NoticesInstalled& operator=(const NoticesInstalled&) = delete;
};

} // namespace bexa::testsupport

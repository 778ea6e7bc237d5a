#include "platform/gui/SharedFolderNotices.h"

#include "platform/core/LockWait.h"
#include "platform/core/OperationJournal.h"
#include "platform/core/OperationLock.h"
#include "platform/gui/LockWaitWindow.h"
#include "platform/gui/MessageBoxPort.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <string>

namespace bexa {

namespace {

constexpr std::chrono::milliseconds lastingWait{1000};
constexpr std::chrono::milliseconds lockRecheck{100};

// The undo is told from under the lock; a message box waits until the operation that
// found it has let the lock go.
void tellWhenUnlocked(const QString& text)
{
    if (OperationLock::heldHere()) {
        QTimer::singleShot(lockRecheck, qApp, [text] { tellWhenUnlocked(text); });
        return;
    }
    MessageBoxPort::information(QApplication::activeWindow(), text);
}

// Told on whichever thread put the files back; shown on the windows' thread.
void recovered(const std::string& text)
{
    QMetaObject::invokeMethod(qApp, [shown = QString::fromLocal8Bit(text)] { tellWhenUnlocked(shown); },
                              Qt::QueuedConnection);
}

} // namespace

void SharedFolderNotices::install()
{
    LockWait::setWaiter(LockWaitWindow::wait, lastingWait);
    OperationJournal::setRecoveryNotice(recovered);
}

} // namespace bexa

#pragma once

#include "platform/core/LockWait.h"

#include <QDialog>
#include <QTimer>

#include <exception>
#include <string>

class QLabel;
class QPushButton;

namespace bexa {

// The small window a program shows while it waits for a lock another program holds: which
// program, and Cancel to give the operation up. It tries the lock again and again and
// closes by itself once it is taken. Other windows of the program take no input
// meanwhile, so no second operation starts inside the wait.
class LockWaitWindow : public QDialog {
    Q_OBJECT

public:
    LockWaitWindow(const std::string& holder, LockWait::Attempt attempt, QWidget* parent = nullptr);

    // The waiter of a program with windows; off the windows' thread it waits as a program
    // without windows does.
    static bool wait(const std::string& holder, const LockWait::Attempt& attempt);

    QLabel* labelWaiting;
    QPushButton* btnCancel;

private:
    void retry();

    LockWait::Attempt m_attempt;
    QTimer m_retry;
    std::exception_ptr m_failure;
};

} // namespace bexa

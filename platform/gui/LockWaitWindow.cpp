/*
 * Waits for a lock in a modal dialog whose timer repeats the attempt. Success accepts the dialog,
 * while Cancel or an exception rejects it; wait then tells the last two apart by the stored
 * exception.
 */
#include "platform/gui/LockWaitWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace bexa {

namespace {

constexpr int retryMs = 50;

} // namespace

LockWaitWindow::LockWaitWindow(const std::string& holder, LockWait::Attempt attempt, QWidget* parent)
    : QDialog(parent)
    , labelWaiting(new QLabel(QString::fromStdString(LockWait::waitingText(holder)), this))
    , btnCancel(new QPushButton(QStringLiteral("Cancel"), this))
    , m_attempt(std::move(attempt))
{
    setObjectName(QStringLiteral("LockWaitWindow"));
    setWindowTitle(QStringLiteral("Waiting"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Without a close button, Cancel is the visible way to give up.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    labelWaiting->setWordWrap(true);
    labelWaiting->setMinimumWidth(320);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    // No default button: an Enter meant for the window before this one must not give up the wait.
    btnCancel->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labelWaiting);
    layout->addLayout(buttons);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(&m_retry, &QTimer::timeout, this, &LockWaitWindow::retry);
    m_retry.start(retryMs);
}

void LockWaitWindow::retry()
{
    // An exception must not travel through Qt's event loop, so it is kept here and thrown again in
    // wait after exec has returned.
    try {
        if (m_attempt())
            accept();
    } catch (...) {
        // The operation reports it once the window is gone.
        m_failure = std::current_exception();
        reject();
    }
}

bool LockWaitWindow::wait(const std::string& holder, const LockWait::Attempt& attempt)
{
    // Widgets may be used only on the application's thread, so other threads, or a process without
    // an application object, wait on standard error.
    if (!qApp || QThread::currentThread() != qApp->thread())
        return LockWait::waitOnStandardError(holder, attempt);
    LockWaitWindow window(holder, attempt, QApplication::activeWindow());
    const bool taken = window.exec() == QDialog::Accepted;
    if (window.m_failure)
        std::rethrow_exception(window.m_failure);
    return taken;
}

} // namespace bexa

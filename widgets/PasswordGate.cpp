#include "widgets/PasswordGate.h"

#include "platform/gui/MessageBoxPort.h"
#include "widgets/TPasswordForm.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWidget>

namespace bexa {

PasswordGate::PasswordGate(PasswordLock lock, EndProgram endProgram)
    : m_lock(std::move(lock))
    , m_endProgram(std::move(endProgram))
{
}

bool PasswordGate::Run(QWidget* mainWindow)
{
    if (m_passed)
        return m_allowed;
    // Set first: the activation that follows the prompt's closing must not ask again.
    m_passed = true;
    if (const QString readError = m_lock.ReadError(); !readError.isEmpty()) {
        // Unreadable settings may hold a password: nobody is let in, and the user is told why.
        MessageBoxPort::error(mainWindow, unreadableSettingsText + readError);
        m_endProgram(mainWindow);
        return false;
    }
    if (!m_lock.IsPasswordSet()) {
        m_allowed = true;
        return true;
    }
    TPasswordForm form(mainWindow);
    form.exec();
    m_allowed = form.VerifyCandidate(m_lock);
    if (!m_allowed) {
        MessageBoxPort::error(mainWindow, wrongPasswordText);
        m_endProgram(mainWindow);
    }
    return m_allowed;
}

void PasswordGate::exitApplication(QWidget* mainWindow)
{
    if (mainWindow)
        mainWindow->hide();
    // Queued, so it also ends a loop that has not started yet. Not quit(): Qt cancels a
    // quit when a window refuses its close.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::exit(refusedExitCode); },
        Qt::QueuedConnection);
}

} // namespace bexa

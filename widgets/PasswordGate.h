#pragma once

#include "widgets/PasswordLock.h"

#include <functional>

class QWidget;

namespace bexa {

// The start-up password check a main window runs on activation: at most once per run,
// and a wrong or missing password ends the program with "Wrong Password!"; so does a
// settings file that cannot be read, saying why.
class PasswordGate {
public:
    using EndProgram = std::function<void(QWidget* mainWindow)>;

    static inline const QString wrongPasswordText = QStringLiteral("Wrong Password!");
    // Followed by the reason the settings file cannot be read.
    static inline const QString unreadableSettingsText =
        QStringLiteral("The settings file cannot be read, so the program stays locked.\n");

    explicit PasswordGate(PasswordLock lock = PasswordLock(), EndProgram endProgram = quitApplication);

    // True when the program may go on (also on every later activation after a pass).
    bool Run(QWidget* mainWindow);
    bool Asked() const { return m_passed; }

    // Tells the application's event loop to end and closes the main window.
    static void quitApplication(QWidget* mainWindow);

private:
    PasswordLock m_lock;
    EndProgram m_endProgram;
    bool m_passed = false;
    bool m_allowed = false;
};

} // namespace bexa

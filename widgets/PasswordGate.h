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
    // The exit status of a program the gate ended.
    static constexpr int refusedExitCode = 1;

    explicit PasswordGate(PasswordLock lock = PasswordLock(), EndProgram endProgram = exitApplication);

    // True when the program may go on (also on every later activation after a pass).
    bool Run(QWidget* mainWindow);
    bool Asked() const { return m_passed; }

    // Hides the main window and ends every event loop with refusedExitCode. No window is
    // asked to close, so none can refuse or write anything.
    static void exitApplication(QWidget* mainWindow);

private:
    PasswordLock m_lock;
    EndProgram m_endProgram;
    bool m_passed = false;
    bool m_allowed = false;
};

} // namespace bexa

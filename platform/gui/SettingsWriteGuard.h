#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace bexa {

// The one place where a settings write that a window makes on the user's behalf may fail
// (read-only folder or file, full disk, a lock that cannot be taken, a value the file
// cannot hold): the failure becomes an error message, the file keeps its old value and
// the window goes on.
class SettingsWriteGuard {
public:
    static inline const QString failedText = QStringLiteral("The setting could not be saved.\n");

    // Runs write; true when it succeeded, false after showing why it did not.
    static bool attempt(QWidget* parent, const std::function<void()>& write);
};

} // namespace bexa

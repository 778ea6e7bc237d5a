/*
 * Runs a settings write and turns an IniError into an error box and false; other exceptions reach
 * the caller.
 */
#include "platform/gui/SettingsWriteGuard.h"

#include "platform/core/IniFile.h"
#include "platform/gui/MessageBoxPort.h"

namespace bexa {

bool SettingsWriteGuard::attempt(QWidget* parent, const std::function<void()>& write)
{
    try {
        write();
        return true;
    } catch (const IniError& error) {
        MessageBoxPort::error(parent, failedText + QString::fromStdString(error.what()));
        return false;
    }
}

} // namespace bexa

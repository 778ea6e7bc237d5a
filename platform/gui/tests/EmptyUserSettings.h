#pragma once

#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

namespace bexa::testsupport {

// While it lives, this process's user settings are an empty folder: a window finds nothing
// stored by earlier tests, and other test processes sharing the test home are not disturbed.
class EmptyUserSettings {
public:
    EmptyUserSettings() { QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path()); }
    ~EmptyUserSettings()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    EmptyUserSettings(const EmptyUserSettings&) = delete;
    EmptyUserSettings& operator=(const EmptyUserSettings&) = delete;

private:
    QTemporaryDir m_folder;
};

// How far, in pixels, the window's middle lies from the middle of its screen's free area.
inline int distanceFromScreenCentre(const QWidget& window)
{
    return (window.geometry().center() - window.screen()->availableGeometry().center()).manhattanLength();
}

} // namespace bexa::testsupport

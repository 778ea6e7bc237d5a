#include "platform/gui/WindowStateStore.h"

#include <QMainWindow>
#include <QSettings>

namespace bexa {

namespace {

const QString organization = QStringLiteral("HLV");
const QString geometryKey = QStringLiteral("Geometry");
const QString stateKey = QStringLiteral("State");

} // namespace

WindowStateStore::WindowStateStore(QString application, QString section)
    : m_application(std::move(application))
    , m_section(std::move(section))
{
}

void WindowStateStore::save(const QWidget& window) const
{
    QSettings settings(organization, m_application);
    settings.beginGroup(m_section);
    settings.setValue(geometryKey, window.saveGeometry());
    if (const auto* mainWindow = qobject_cast<const QMainWindow*>(&window))
        settings.setValue(stateKey, mainWindow->saveState());
    settings.endGroup();
    settings.sync();
}

bool WindowStateStore::restore(QWidget& window) const
{
    QSettings settings(organization, m_application);
    settings.beginGroup(m_section);
    const QByteArray geometry = settings.value(geometryKey).toByteArray();
    if (geometry.isEmpty() || !window.restoreGeometry(geometry))
        return false;
    if (auto* mainWindow = qobject_cast<QMainWindow*>(&window))
        mainWindow->restoreState(settings.value(stateKey).toByteArray());
    return true;
}

} // namespace bexa

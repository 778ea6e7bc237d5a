#include "platform/gui/WindowStateStore.h"

#include "platform/gui/ScreenCentre.h"

#include <QMainWindow>
#include <QSettings>

namespace bexa {

namespace {

const QString organization = QStringLiteral("HLV");
const QString geometryKey = QStringLiteral("Geometry");
const QString stateKey = QStringLiteral("State");
// The frame's corner as the window manager placed it. The geometry alone puts the window's
// inside there before the frame is known, and it would creep down by a title bar a run.
const QString positionKey = QStringLiteral("Position");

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
    if (window.windowState() == Qt::WindowNoState)
        settings.setValue(positionKey, window.pos());
    else
        settings.remove(positionKey);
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
    if (const QVariant position = settings.value(positionKey); position.isValid() && window.windowState() == Qt::WindowNoState)
        window.move(position.toPoint());
    if (auto* mainWindow = qobject_cast<QMainWindow*>(&window))
        mainWindow->restoreState(settings.value(stateKey).toByteArray());
    return true;
}

void WindowStateStore::restoreOrCentre(QWidget& window) const
{
    if (!restore(window))
        ScreenCentre::place(window);
}

} // namespace bexa

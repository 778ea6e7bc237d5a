#include "platform/gui/WindowStateStore.h"

#include "platform/gui/ScreenCentre.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>

#include <algorithm>

namespace bexa {

namespace {

const QString organization = QStringLiteral("HLV");
const QString geometryKey = QStringLiteral("Geometry");
const QString stateKey = QStringLiteral("State");
// The frame's corner as the window manager placed it. The geometry alone puts the window's
// inside there before the frame is known, and it would creep down by a title bar a run.
const QString positionKey = QStringLiteral("Position");

// A place stored on another screen, or with the title bar above the top, would leave the
// window where the user cannot reach or move it: it comes back whole into the free area.
QPoint reachable(QPoint corner, const QWidget& window)
{
    const QScreen* screen = QGuiApplication::screenAt(corner);
    if (!screen)
        screen = window.screen();
    if (!screen)
        return corner;
    const QRect free = screen->availableGeometry();
    const int right = std::max(free.left(), free.right() + 1 - window.width());
    const int bottom = std::max(free.top(), free.bottom() + 1 - window.height());
    return {std::clamp(corner.x(), free.left(), right), std::clamp(corner.y(), free.top(), bottom)};
}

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
        window.move(reachable(position.toPoint(), window));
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

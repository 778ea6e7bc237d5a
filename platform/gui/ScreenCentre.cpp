/*
 * Centres a window by matching its middle to that of the screen's available area.
 */
#include "platform/gui/ScreenCentre.h"

#include <QScreen>
#include <QWidget>

namespace bexa::ScreenCentre {

void place(QWidget& window)
{
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
}

} // namespace bexa::ScreenCentre

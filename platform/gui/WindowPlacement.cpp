#include "platform/gui/WindowPlacement.h"

#include "platform/gui/StayOnTopWindows.h"

#include <QDialog>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace bexa::WindowPlacement {

namespace {

// How much of the frame the covering areas hide, in square pixels.
long long hidden(const QRect& frame, const std::vector<QRect>& covering)
{
    long long area = 0;
    for (const QRect& cover : covering) {
        const QRect common = cover.intersected(frame);
        area += static_cast<long long>(common.width()) * common.height();
    }
    return area;
}

// The frame moved to corner, kept within the available area as far as it fits.
QPoint within(QPoint corner, QSize size, const QRect& available)
{
    corner.setX(std::max(available.left(), std::min(corner.x(), available.right() + 1 - size.width())));
    corner.setY(std::max(available.top(), std::min(corner.y(), available.bottom() + 1 - size.height())));
    return corner;
}

} // namespace

QPoint clearOf(const QRect& frame, const QRect& available, const std::vector<QRect>& covering)
{
    long long leastHidden = hidden(frame, covering);
    if (leastHidden == 0)
        return frame.topLeft();
    std::vector<QPoint> candidates;
    for (const QRect& area : covering) {
        candidates.emplace_back(frame.x(), area.bottom() + 1);
        candidates.emplace_back(frame.x(), area.top() - frame.height());
        candidates.emplace_back(area.right() + 1, frame.y());
        candidates.emplace_back(area.left() - frame.width(), frame.y());
    }
    QPoint best = frame.topLeft();
    int bestDistance = 0;
    for (const QPoint& candidate : candidates) {
        const QPoint corner = within(candidate, frame.size(), available);
        const int distance = (corner - frame.topLeft()).manhattanLength();
        const long long covered = hidden(QRect(corner, frame.size()), covering);
        if (covered < leastHidden || (covered == leastHidden && distance < bestDistance)) {
            best = corner;
            bestDistance = distance;
            leastHidden = covered;
        }
    }
    return best;
}

void centreOnParent(QWidget& window)
{
    // Qt centres a dialog at the size it has before its show handler lays it out; a message
    // box then shrinks and would open well above its parent's middle.
    const QWidget* parent = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    if (!qobject_cast<QDialog*>(&window) || !parent || !parent->isVisible() || window.testAttribute(Qt::WA_Moved)
        || (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect inside = window.geometry();
    const QPoint frameOffset = inside.topLeft() - window.pos();
    const QPoint centred = parent->geometry().center() - QPoint(inside.width() / 2, inside.height() / 2);
    window.move(centred - frameOffset);
    // Not a place of the program's: a later showing centres it again.
    window.setAttribute(Qt::WA_Moved, false);
}

void keepClearOfStayOnTopWindows(QWidget& window)
{
    if (window.windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return;
    const std::vector<StayOnTopWindows::Window> onTop = StayOnTopWindows::list();
    const QScreen* screen = window.screen();
    if (onTop.empty() || !screen)
        return;
    std::vector<QRect> covering;
    QMargins decoration;
    for (const StayOnTopWindows::Window& other : onTop) {
        covering.push_back(other.frame);
        decoration = QMargins(std::max(decoration.left(), other.decoration.left()),
                              std::max(decoration.top(), other.decoration.top()),
                              std::max(decoration.right(), other.decoration.right()),
                              std::max(decoration.bottom(), other.decoration.bottom()));
    }
    // A window that was never shown has no frame yet and its place is that of its inside:
    // its frame will be about as large as the largest the window manager draws.
    const bool framed = window.frameGeometry() != window.geometry();
    const QPoint inside = framed ? QPoint() : QPoint(decoration.left(), decoration.top());
    const QRect frame = framed ? window.frameGeometry()
                               : QRect(window.pos() - inside, window.size().grownBy(decoration));
    const QPoint corner = clearOf(frame, screen->availableGeometry(), covering);
    if (corner != frame.topLeft())
        window.move(corner + inside);
}

} // namespace bexa::WindowPlacement

/*
 * Draws the viewer's two window icons in code on transparent pixmaps of 32 by 32 pixels, so that
 * no image file has to be loaded.
 */
#include "viewer/ViewerIcons.h"

#include <QPainter>
#include <QPixmap>

namespace bexa::ViewerIcons {

namespace {

constexpr int Size = 32;

QPixmap blank()
{
    QPixmap pixmap(Size, Size);
    // A new QPixmap of a given size holds undefined pixels until it is filled.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QIcon view()
{
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(128, 0, 0), 2));
    painter.setBrush(Qt::white);
    painter.drawRect(6, 2, 20, 28);
    for (int y = 9; y <= 24; y += 5)
        painter.drawLine(10, y, 22, y);
    return QIcon(pixmap);
}

QIcon chart()
{
    QPixmap pixmap = blank();
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    const QColor colours[] = {Qt::red, QColor(128, 0, 0), Qt::darkBlue};
    const int heights[] = {14, 24, 18};
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(colours[i]);
        // Bars start 9 apart and are 7 wide, which leaves gaps of 2. Each stands on y 30: the
        // first reaches from 16 to 30.
        painter.drawRect(4 + i * 9, Size - 2 - heights[i], 7, heights[i]);
    }
    return QIcon(pixmap);
}

} // namespace bexa::ViewerIcons

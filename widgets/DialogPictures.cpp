/*
 * Paints two small dialog pictures in code with QPainter. Both functions start from the same
 * transparent pixmap, which already carries the device pixel ratio, so their coordinates run from
 * 0 to 32 at any ratio. Later shapes cover earlier ones, so the order of the drawing calls
 * matters.
 */
#include "widgets/DialogPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace bexa::DialogPictures {

namespace {

constexpr int pictureSize = 32;

QPixmap blankPicture(qreal devicePixelRatio)
{
    // At ratio 2 this allocates 64 x 64 device pixels, while the painter still measures 32 x 32.
    QPixmap picture(QSize(pictureSize, pictureSize) * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace

QPixmap search(qreal devicePixelRatio)
{
    QPixmap picture = blankPicture(devicePixelRatio);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(19, 19), QPointF(29, 29));
    painter.setPen(QPen(QColor(30, 60, 120), 2.5));
    painter.setBrush(QColor(200, 225, 255));
    painter.drawEllipse(QPointF(12.5, 12.5), 9, 9);
    return picture;
}

QPixmap padlock(qreal devicePixelRatio)
{
    QPixmap picture = blankPicture(devicePixelRatio);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 90), 3));
    painter.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    shackle.moveTo(9, 15);
    shackle.lineTo(9, 10);
    // Clockwise half circle from (9, 10) over the top at y = 3 to (23, 10).
    shackle.arcTo(QRectF(9, 3, 14, 14), 180, -180);
    shackle.lineTo(23, 15);
    painter.drawPath(shackle);
    painter.setPen(QPen(QColor(120, 80, 0), 1.5));
    painter.setBrush(QColor(230, 180, 40));
    // Starts at y = 14, so it covers the shackle's ends at y = 15.
    painter.drawRoundedRect(QRectF(5, 14, 22, 16), 2, 2);
    painter.setBrush(QColor(60, 40, 0));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(16, 21), 2.5, 2.5);
    painter.drawRect(QRectF(15, 21, 2, 5));
    return picture;
}

} // namespace bexa::DialogPictures

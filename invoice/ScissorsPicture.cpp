/*
 * Paints a pair of scissors in memory on first use and hands out that same image on each later
 * call.
 */
#include "invoice/ScissorsPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace bexa {

namespace {

QImage drawScissors()
{
    QImage image(40, 38, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2.5));
    // Two finger rings on the left, blades crossing towards the right.
    painter.drawEllipse(QRectF(3, 4, 11, 9));
    // Rings and blades mirror each other about y = 19: the rings centre on 8.5 and 29.5, the
    // blades start at 12 and 26.
    painter.drawEllipse(QRectF(3, 25, 11, 9));
    QPainterPath upper;
    upper.moveTo(13, 12);
    upper.lineTo(38, 26);
    QPainterPath lower;
    lower.moveTo(13, 26);
    lower.lineTo(38, 12);
    painter.drawPath(upper);
    painter.drawPath(lower);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(21.5, 19), 1.8, 1.8);
    return image;
}

} // namespace

const QImage& ScissorsPicture()
{
    static const QImage picture = drawScissors();
    return picture;
}

} // namespace bexa

/*
 * Turns the public drawing calls into calls of the paint functions that a derived canvas supplies.
 * Lines and texts also move the pen position, and shapes are first reduced to the pixels they
 * cover.
 */
#include "report/Canvas.h"

namespace bexa {

namespace {

// Corners (10,10) and (20,15) give columns 10 to 19 and rows 10 to 14, because QRect includes its
// bottom-right point.
QRect coveredRect(QPoint corner1, QPoint corner2)
{
    return QRect(corner1, corner2 - QPoint(1, 1)).normalized();
}

} // namespace

void Canvas::lineTo(QPoint point)
{
    paintLine(m_penPos, point);
    m_penPos = point;
}

void Canvas::textOut(QPoint topLeft, QStringView text)
{
    const int width = textWidth(text);
    paintText(topLeft, text, width);
    m_penPos = QPoint(topLeft.x() + width, topLeft.y());
}

void Canvas::rectangle(QPoint corner1, QPoint corner2)
{
    paintRectangle(coveredRect(corner1, corner2));
}

void Canvas::roundRect(QPoint corner1, QPoint corner2, QSize corner)
{
    paintRoundRect(coveredRect(corner1, corner2), corner);
}

void Canvas::ellipse(QPoint corner1, QPoint corner2)
{
    paintEllipse(coveredRect(corner1, corner2));
}

void Canvas::stretchDraw(const QRect& target, const QImage& picture)
{
    paintPicture(target, picture);
}

void Canvas::stretchDraw(const QRect& target, const MetafilePicture& picture)
{
    paintMetafile(target, picture);
}

} // namespace bexa

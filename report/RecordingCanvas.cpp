/*
 * Turns each paint call into a DrawCall appended to one list, so the list keeps the drawing order.
 * The paint methods start from call(), which stamps the sheet and the current pen, brush and font,
 * and then add their own geometry.
 */
#include "report/RecordingCanvas.h"

#include <algorithm>

namespace bexa {

std::vector<DrawCall> RecordingCanvas::callsOf(DrawCall::Kind kind) const
{
    // The result holds copies in drawing order, so it outlasts a later clear().
    std::vector<DrawCall> result;
    std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(result),
                 [kind](const DrawCall& c) { return c.kind == kind; });
    return result;
}

DrawCall RecordingCanvas::call(DrawCall::Kind kind) const
{
    // Pen, brush and font are copied now, so later changes to the canvas leave recorded calls as
    // they were.
    DrawCall c;
    c.kind = kind;
    c.sheet = m_sheet;
    c.pen = pen();
    c.brush = brush();
    c.font = font();
    return c;
}

void RecordingCanvas::paintLine(QPoint from, QPoint to)
{
    DrawCall c = call(DrawCall::Line);
    c.from = from;
    c.to = to;
    m_calls.push_back(std::move(c));
}

void RecordingCanvas::paintText(QPoint topLeft, QStringView text, int width)
{
    DrawCall c = call(DrawCall::Text);
    c.from = topLeft;
    // The end point carries the width: text at (10, 20) with width 30 ends at (40, 20).
    c.to = QPoint(topLeft.x() + width, topLeft.y());
    // A view does not own its characters, so the record takes a copy.
    c.text = text.toString();
    m_calls.push_back(std::move(c));
}

void RecordingCanvas::paintRectangle(const QRect& rect)
{
    DrawCall c = call(DrawCall::Rectangle);
    c.rect = rect;
    m_calls.push_back(std::move(c));
}

void RecordingCanvas::paintRoundRect(const QRect& rect, QSize corner)
{
    DrawCall c = call(DrawCall::RoundRect);
    c.rect = rect;
    c.corner = corner;
    m_calls.push_back(std::move(c));
}

void RecordingCanvas::paintEllipse(const QRect& rect)
{
    DrawCall c = call(DrawCall::Ellipse);
    c.rect = rect;
    m_calls.push_back(std::move(c));
}

void RecordingCanvas::paintPicture(const QRect& target, const QImage&)
{
    // Only the target is kept; the image itself is not recorded.
    DrawCall c = call(DrawCall::Picture);
    c.rect = target;
    m_calls.push_back(std::move(c));
}

void RecordingCanvas::paintMetafile(const QRect& target, const MetafilePicture&)
{
    DrawCall c = call(DrawCall::Metafile);
    c.rect = target;
    m_calls.push_back(std::move(c));
}

} // namespace bexa

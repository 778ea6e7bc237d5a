/*
 * Records drawing calls as functions and replays them on another canvas. Each page is an index
 * into one shared list of steps and runs to the start of the next page or the end of the list.
 * Steps hold their own copies of what they draw, so the caller's data may be gone by the time of
 * replay.
 */
#include "report/DeferredCanvas.h"

#include <algorithm>
#include <iterator>

namespace bexa {

namespace {

// The corner after the last covered pixel, as the public drawing calls take it.
QPoint endCorner(const QRect& rect)
{
    // A rectangle covering columns 10 to 19 and rows 10 to 14 gives (20,15); the target's
    // coveredRect takes the extra pixel off again.
    return rect.bottomRight() + QPoint(1, 1);
}

} // namespace

void DeferredCanvas::drawOn(Canvas& target, const std::function<void()>& newPage) const
{
    for (std::size_t page = 0; page < m_pageStarts.size(); ++page) {
        newPage();
        const std::size_t end = page + 1 < m_pageStarts.size() ? m_pageStarts[page + 1] : m_steps.size();
        for (std::size_t step = m_pageStarts[page]; step < end; ++step)
            m_steps[step](target);
    }
}

void DeferredCanvas::clear()
{
    m_steps.clear();
    m_pageStarts.clear();
}

void DeferredCanvas::append(DeferredCanvas& other)
{
    // Page starts are shifted by the number of steps already here, so this must precede the move:
    // with 5 steps here, starts 0 and 3 become 5 and 8.
    for (const std::size_t start : other.m_pageStarts)
        m_pageStarts.push_back(m_steps.size() + start);
    std::move(other.m_steps.begin(), other.m_steps.end(), std::back_inserter(m_steps));
    other.clear();
}

void DeferredCanvas::keep(Step step)
{
    // Drawing before the first page starts lands on it.
    if (m_pageStarts.empty())
        startPage();
    // The drawing state is captured now, since it may have changed before replay.
    m_steps.push_back([font = font(), pen = pen(), brush = brush(), step = std::move(step)](Canvas& target) {
        target.setFont(font);
        target.setPen(pen);
        target.setBrush(brush);
        step(target);
    });
}

void DeferredCanvas::paintLine(QPoint from, QPoint to)
{
    keep([from, to](Canvas& target) {
        target.moveTo(from);
        target.lineTo(to);
    });
}

void DeferredCanvas::paintText(QPoint topLeft, QStringView text, int)
{
    // The view is copied into a string because its text may not outlive this call. The width is
    // dropped, as textOut measures again.
    keep([topLeft, text = text.toString()](Canvas& target) { target.textOut(topLeft, text); });
}

void DeferredCanvas::paintRectangle(const QRect& rect)
{
    keep([rect](Canvas& target) { target.rectangle(rect.topLeft(), endCorner(rect)); });
}

void DeferredCanvas::paintRoundRect(const QRect& rect, QSize corner)
{
    keep([rect, corner](Canvas& target) { target.roundRect(rect.topLeft(), endCorner(rect), corner); });
}

void DeferredCanvas::paintEllipse(const QRect& rect)
{
    keep([rect](Canvas& target) { target.ellipse(rect.topLeft(), endCorner(rect)); });
}

void DeferredCanvas::paintPicture(const QRect& target, const QImage& picture)
{
    keep([target, picture](Canvas& canvas) { canvas.stretchDraw(target, picture); });
}

void DeferredCanvas::paintMetafile(const QRect& target, const MetafilePicture& picture)
{
    keep([target, picture](Canvas& canvas) { canvas.stretchDraw(target, picture); });
}

} // namespace bexa

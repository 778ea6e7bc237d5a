#pragma once

#include "report/Canvas.h"

#include <functional>
#include <vector>

namespace bexa {

// Keeps what is drawn on it, page by page, to draw it later on a canvas with the same
// metrics, or to drop it: a report's pages held back until the report has completed.
class DeferredCanvas : public Canvas {
public:
    using Canvas::Canvas;

    // What is drawn from now on belongs to the next page.
    void startPage() { m_pageStarts.push_back(m_steps.size()); }
    int pageCount() const { return static_cast<int>(m_pageStarts.size()); }
    // Draws every page on target, after newPage() before each.
    void drawOn(Canvas& target, const std::function<void()>& newPage) const;
    void clear();
    // Moves the pages of another canvas after these.
    void append(DeferredCanvas& other);

protected:
    void paintLine(QPoint from, QPoint to) override;
    void paintText(QPoint topLeft, QStringView text, int width) override;
    void paintRectangle(const QRect& rect) override;
    void paintRoundRect(const QRect& rect, QSize corner) override;
    void paintEllipse(const QRect& rect) override;
    void paintPicture(const QRect& target, const QImage& picture) override;
    void paintMetafile(const QRect& target, const MetafilePicture& picture) override;

private:
    using Step = std::function<void(Canvas&)>;
    // Keeps the step with the font, pen and brush it is drawn in.
    void keep(Step step);

    std::vector<Step> m_steps;
    std::vector<std::size_t> m_pageStarts;
};

} // namespace bexa

#pragma once

#include "report/DeviceFont.h"
#include "report/MetafilePicture.h"
#include "report/TextMetrics.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QStringView>

namespace bexa {

enum TPenMode {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

struct PenSpec {
    QColor color = Qt::black;
    int width = 1;
    Qt::PenStyle style = Qt::SolidLine;
    TPenMode mode = pmCopy;
    friend bool operator==(const PenSpec&, const PenSpec&) = default;
};

struct BrushSpec {
    QColor color = Qt::white;
    // A clear brush leaves what lies under text and shapes.
    bool clear = false;
    friend bool operator==(const BrushSpec&, const BrushSpec&) = default;
};

// The drawing surface of a report in device pixels, with the semantics the layouts were
// written for: text placed by its top-left corner, a pen position that lines start from
// and text moves, rectangles and ellipses that exclude their right and bottom edges.
class Canvas {
public:
    explicit Canvas(const TextMetrics& metrics) : m_metrics(metrics) {}
    virtual ~Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void setFont(const DeviceFont& font) { m_font = font; }
    const DeviceFont& font() const { return m_font; }
    int textWidth(QStringView text) const { return m_metrics.width(m_font, text); }
    int textHeight() const { return m_metrics.height(m_font); }
    int textAscent() const { return m_metrics.ascent(m_font); }
    const TextMetrics& metrics() const { return m_metrics; }

    void setPen(const PenSpec& pen) { m_pen = pen; }
    const PenSpec& pen() const { return m_pen; }
    void setBrush(const BrushSpec& brush) { m_brush = brush; }
    const BrushSpec& brush() const { return m_brush; }

    void moveTo(QPoint point) { m_penPos = point; }
    QPoint penPos() const { return m_penPos; }

    // A line with the pen from the pen position; the pen position moves to the end.
    void lineTo(QPoint point);
    // The text with its top-left corner at the point; the pen moves to its right end.
    void textOut(QPoint topLeft, QStringView text);
    void rectangle(QPoint corner1, QPoint corner2);
    // Corner sizes are the width and height of the corner ellipse.
    void roundRect(QPoint corner1, QPoint corner2, QSize corner);
    void ellipse(QPoint corner1, QPoint corner2);
    void stretchDraw(const QRect& target, const QImage& picture);
    void stretchDraw(const QRect& target, const MetafilePicture& picture);

protected:
    virtual void paintLine(QPoint from, QPoint to) = 0;
    virtual void paintText(QPoint topLeft, QStringView text, int width) = 0;
    // rect holds the covered pixels (right and bottom edges already excluded).
    virtual void paintRectangle(const QRect& rect) = 0;
    virtual void paintRoundRect(const QRect& rect, QSize corner) = 0;
    virtual void paintEllipse(const QRect& rect) = 0;
    virtual void paintPicture(const QRect& target, const QImage& picture) = 0;
    virtual void paintMetafile(const QRect& target, const MetafilePicture& picture) = 0;

private:
    const TextMetrics& m_metrics;
    DeviceFont m_font;
    PenSpec m_pen;
    BrushSpec m_brush;
    QPoint m_penPos;
};

} // namespace bexa

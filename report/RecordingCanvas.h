#pragma once

#include "report/Canvas.h"
#include "report/FixedTextMetrics.h"

#include <QString>

#include <vector>

namespace bexa {

// One drawing call as a recording canvas kept it.
struct DrawCall {
    enum Kind { Line, Text, Rectangle, RoundRect, Ellipse, Picture, Metafile };
    Kind kind = Line;
    int sheet = 0;       // the sheet of the job it went to, from 1; 0 before the first
    QPoint from;         // line start, text top-left
    QPoint to;           // line end
    QRect rect;          // covered pixels of shapes and pictures
    QSize corner;        // round rectangles
    QString text;
    PenSpec pen;
    BrushSpec brush;
    DeviceFont font;
};

// A canvas that paints nothing and records every call, so layout arithmetic can be
// checked to the pixel: with fixed metrics, or with the metrics it is given.
class RecordingCanvas : public Canvas {
public:
    RecordingCanvas() : Canvas(m_fixedMetrics) {}
    explicit RecordingCanvas(const TextMetrics& metrics) : Canvas(metrics) {}

    const std::vector<DrawCall>& calls() const { return m_calls; }
    std::vector<DrawCall> callsOf(DrawCall::Kind kind) const;
    void setSheet(int sheet) { m_sheet = sheet; }
    void clear() { m_calls.clear(); }

protected:
    void paintLine(QPoint from, QPoint to) override;
    void paintText(QPoint topLeft, QStringView text, int width) override;
    void paintRectangle(const QRect& rect) override;
    void paintRoundRect(const QRect& rect, QSize corner) override;
    void paintEllipse(const QRect& rect) override;
    void paintPicture(const QRect& target, const QImage& picture) override;
    void paintMetafile(const QRect& target, const MetafilePicture& picture) override;

private:
    DrawCall call(DrawCall::Kind kind) const;

    FixedTextMetrics m_fixedMetrics;
    std::vector<DrawCall> m_calls;
    int m_sheet = 0;
};

} // namespace bexa

#pragma once

#include "report/RecordingCanvas.h"
#include "report/ReportOutput.h"

#include <QPointF>
#include <QStringList>

namespace bexa {

// A destination with fixed metrics that records the job's steps and its drawing.
class RecordingOutput : public ReportOutput {
public:
    explicit RecordingOutput(DeviceMetrics metrics) : m_metrics(metrics) {}

    DeviceMetrics measure() override { return m_metrics; }
    RecordingCanvas& canvas() override { return m_canvas; }
    void resizePage(QSize size) override { m_pageSize = size; }
    void scaleDrawing(qreal x, qreal y) override { m_drawingScale = {x, y}; }
    void beginJob(const QString& title) override;
    void beginSheet() override;
    void endJob() override;
    void abortJob() override;

    // "begin <title>", "sheet <n>", "end", "abort" in the order they came.
    const QStringList& events() const { return m_events; }
    int sheets() const { return m_sheets; }
    QSize pageSize() const { return m_pageSize; }
    // The scale the drawing reaches the page bitmap with.
    QPointF drawingScale() const { return m_drawingScale; }

private:
    DeviceMetrics m_metrics;
    RecordingCanvas m_canvas;
    QStringList m_events;
    int m_sheets = 0;
    QSize m_pageSize;
    QPointF m_drawingScale{1, 1};
};

} // namespace bexa

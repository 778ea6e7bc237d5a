#pragma once

#include "report/QtCanvas.h"
#include "report/QtTextMetrics.h"
#include "report/ReportOutput.h"

namespace bexa {

// The on-screen preview: one page bitmap that the shown page is painted into.
class PreviewOutput : public ReportOutput {
public:
    PreviewOutput();

    DeviceMetrics measure() override;
    Canvas& canvas() override { return m_canvas; }
    void resizePage(QSize size) override;
    void scaleDrawing(qreal x, qreal y) override { m_canvas.setScale(x, y); }
    void beginJob(const QString& title) override;
    void beginSheet() override {}
    void endJob() override;
    void abortJob() override;
    const QImage* pageImage() const override { return &m_page; }

private:
    QtTextMetrics m_metrics;
    QImage m_page;
    QtCanvas m_canvas{m_metrics};
};

} // namespace bexa

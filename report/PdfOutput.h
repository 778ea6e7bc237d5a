#pragma once

#include "report/QtCanvas.h"
#include "report/QtTextMetrics.h"
#include "report/ReportOutput.h"

#include <QIODevice>
#include <QPdfWriter>

#include <memory>

namespace bexa {

// Paints the pages that reach the device into a PDF at the printer's resolution; what
// becomes of the PDF is up to the destination.
class PdfOutput : public ReportOutput {
public:
    ~PdfOutput() override;

    DeviceMetrics measure() override;
    Canvas& canvas() override { return m_canvas; }
    void beginJob(const QString& title) override;
    void beginSheet() override;
    void endJob() override;
    void abortJob() override;

protected:
    virtual int resolution() = 0;
    // The device the PDF is written to; open for writing.
    virtual QIODevice& openTarget() = 0;
    // The PDF is complete and holds at least one page.
    virtual void commit() = 0;
    virtual void discard() = 0;
    // Ends the painting; destinations call it before their target goes away.
    void finishPainting();
    const QString& jobTitle() const { return m_title; }

private:
    QString m_title;
    QtTextMetrics m_metrics;
    int m_resolution = 600;
    bool m_jobOpen = false;
    int m_sheets = 0;
    std::unique_ptr<QPdfWriter> m_writer;
    QtCanvas m_canvas{m_metrics};
};

} // namespace bexa

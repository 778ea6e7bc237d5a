#pragma once

#include "report/Canvas.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace bexa {

// What the printer reports for a page: logical pixels per inch, the physical page in
// device pixels and the unprintable strip at the left and top.
struct DeviceMetrics {
    int dpiX = 96;
    int dpiY = 96;
    QSize pageSize{816, 1056};
    QPoint printingOffset;
};

// One destination of a report: the device it measures, the canvas it is drawn on and
// the job around the pages that reach it. Failures throw EPrinter.
class ReportOutput {
public:
    virtual ~ReportOutput() = default;

    virtual DeviceMetrics measure() = 0;
    virtual Canvas& canvas() = 0;

    // The preview's page bitmap takes this size; other destinations ignore it.
    virtual void resizePage(QSize) {}
    // The preview draws the printed page's pixels scaled by these to its bitmap; other
    // destinations draw them as they are.
    virtual void scaleDrawing(qreal, qreal) {}
    virtual void beginJob(const QString& title) = 0;
    // A page that reaches the device begins: the first one opens the first sheet.
    virtual void beginSheet() = 0;
    virtual void endJob() = 0;
    // Discards everything the job produced.
    virtual void abortJob() = 0;
    // The preview's page bitmap.
    virtual const QImage* pageImage() const { return nullptr; }
};

} // namespace bexa

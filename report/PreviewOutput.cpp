#include "report/PreviewOutput.h"

#include "report/ReportPrinter.h"

namespace bexa {

PreviewOutput::PreviewOutput()
{
    resizePage(QSize(9 * ScreenPixelsPerInch, 11 * ScreenPixelsPerInch));
}

// The printer's page as it will print: the preview draws it scaled and breaks its text
// where the printer does.
DeviceMetrics PreviewOutput::measure()
{
    const ReportPrinter& printer = ReportPrinter::instance();
    const int dpi = printer.resolution();
    return DeviceMetrics{dpi, dpi, printer.pagePixels(dpi, dpi), {}};
}

void PreviewOutput::resizePage(QSize size)
{
    if (m_page.size() == size)
        return;
    // A report that turns the page while it runs goes on drawing on the new bitmap.
    const bool drawing = m_canvas.isActive();
    m_canvas.end();
    m_page = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    m_page.fill(Qt::white);
    if (drawing)
        m_canvas.begin(&m_page);
}

void PreviewOutput::beginJob(const QString&)
{
    m_canvas.begin(&m_page);
}

void PreviewOutput::endJob()
{
    m_canvas.end();
}

void PreviewOutput::abortJob()
{
    m_canvas.end();
}

} // namespace bexa

/*
 * Runs a print job as one PDF: measure() fixes the resolution, beginJob opens the target and sets
 * up the writer, beginSheet starts a page, and endJob or abortJob closes the job. m_jobOpen pairs
 * jobStarted with jobEnded and makes beginSheet and endJob do nothing outside a job.
 */
#include "report/PdfOutput.h"

#include "report/ReportError.h"
#include "report/ReportPrinter.h"

#include <QPageLayout>

namespace bexa {

PdfOutput::~PdfOutput()
{
    finishPainting();
}

DeviceMetrics PdfOutput::measure()
{
    m_resolution = resolution();
    return DeviceMetrics{m_resolution, m_resolution,
                         ReportPrinter::instance().pagePixels(m_resolution, m_resolution), {}};
}

void PdfOutput::beginJob(const QString& title)
{
    const ReportPrinter& printer = ReportPrinter::instance();
    // openTarget may throw; the job is not yet marked open then, so jobEnded will not be called
    // for it.
    m_writer = std::make_unique<QPdfWriter>(&openTarget());
    m_writer->setResolution(m_resolution);
    m_writer->setPageLayout(QPageLayout(printer.pageSize(),
                                        printer.orientation() == poLandscape ? QPageLayout::Landscape
                                                                              : QPageLayout::Portrait,
                                        QMarginsF()));
    m_title = title;
    m_writer->setTitle(title);
    m_writer->setCreator(QStringLiteral("BexaWiz 98"));
    m_jobOpen = true;
    m_sheets = 0;
    ReportPrinter::instance().jobStarted();
}

void PdfOutput::beginSheet()
{
    if (!m_jobOpen)
        return;
    // Painting on the writer starts its first page by itself, so newPage is for later sheets only.
    if (m_sheets == 0) {
        m_canvas.begin(m_writer.get());
    } else {
        if (!m_writer->newPage())
            throw EPrinter("A new page cannot be started");
        m_canvas.invalidateState();
    }
    ++m_sheets;
}

void PdfOutput::finishPainting()
{
    // The painter must stop before the writer it paints on is destroyed. A second call finds no
    // job open, as happens when a destructor follows endJob.
    m_canvas.end();
    m_writer.reset();
    if (m_jobOpen) {
        m_jobOpen = false;
        ReportPrinter::instance().jobEnded();
    }
}

void PdfOutput::endJob()
{
    if (!m_jobOpen)
        return;
    const bool hasPages = m_sheets > 0;
    finishPainting();
    if (hasPages)
        commit();
    else
        discard();
}

void PdfOutput::abortJob()
{
    finishPainting();
    discard();
}

} // namespace bexa

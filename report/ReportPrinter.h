#pragma once

#include "report/CupsPrintQueue.h"
#include "report/ReportTypes.h"

#include <QPageSize>
#include <QSize>
#include <QString>

#include <optional>

namespace bexa {

// The application's printer, shared by every report of the program: which CUPS queue,
// which paper, which orientation. Orientation stays for later jobs, as users expect.
class ReportPrinter {
public:
    static ReportPrinter& instance();

    // The chosen queue, else CUPS's default when it lists it, else its first queue;
    // empty when there is none or CUPS cannot be reached.
    QString printerName() const;
    void setPrinterName(const QString& name);

    // The PDF file the print dialog last printed to instead of the printer; empty when it
    // printed to the printer. The dialog opens on it again.
    QString printFileName() const { return m_printFileName; }
    void setPrintFileName(const QString& fileName) { m_printFileName = fileName; }

    // Logical pixels per inch of the printer's pages: the chosen value, else the
    // queue's default resolution, else 600.
    int resolution() const;
    void setResolution(std::optional<int> dpi);

    QPageSize pageSize() const { return m_pageSize; }
    void setPageSize(const QPageSize& size) { m_pageSize = size; }
    TPrinterOrientation orientation() const { return m_orientation; }
    // Refused (EPrinter) while a job is being printed.
    void setOrientation(TPrinterOrientation orientation);

    // The copies of the jobs printed from now on.
    CupsPrintQueue::JobCopies copies() const { return m_copies; }
    void setCopies(const CupsPrintQueue::JobCopies& copies) { m_copies = copies; }

    // The paper in pixels at dpi, turned for landscape.
    QSize pagePixels(int dpiX, int dpiY) const;

    void jobStarted() { ++m_activeJobs; }
    void jobEnded() { --m_activeJobs; }

private:
    ReportPrinter() = default;

    QString m_printerName;
    QString m_printFileName;
    std::optional<int> m_resolution;
    QPageSize m_pageSize{QPageSize::Letter};
    TPrinterOrientation m_orientation = poPortrait;
    CupsPrintQueue::JobCopies m_copies;
    int m_activeJobs = 0;
};

} // namespace bexa

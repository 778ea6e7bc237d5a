/*
 * Holds the printer settings that reports share and fills in what was not chosen. An unset name or
 * resolution is looked up in CUPS at each call and not stored, so the answer follows changes in
 * the queues. Failed lookups end in an empty name or 600 dpi, not in an exception.
 */
#include "report/ReportPrinter.h"

#include "report/CupsPrintQueue.h"
#include "report/ReportArithmetic.h"
#include "report/ReportError.h"

#include <algorithm>

namespace bexa {

ReportPrinter& ReportPrinter::instance()
{
    static ReportPrinter printer;
    return printer;
}

QString ReportPrinter::printerName() const
{
    if (!m_printerName.isEmpty())
        return m_printerName;
    try {
        const std::vector<std::string> names = CupsPrintQueue::printerNames();
        if (names.empty())
            return {};
        const std::optional<std::string> fallback = CupsPrintQueue::defaultPrinter();
        // The default counts only if it is among the listed queues; otherwise the first one is
        // taken.
        if (fallback && std::find(names.begin(), names.end(), *fallback) != names.end())
            return QString::fromStdString(*fallback);
        return QString::fromStdString(names.front());
    } catch (const std::exception&) {
        return {};
    }
}

void ReportPrinter::setPrinterName(const QString& name)
{
    m_printerName = name;
}

int ReportPrinter::resolution() const
{
    if (m_resolution)
        return *m_resolution;
    // This may be the fallback queue, so the resolution matches the printer that printerName()
    // reports.
    const QString name = printerName();
    if (name.isEmpty())
        return 600;
    try {
        return std::max(1, CupsPrintQueue::defaultResolution(name.toStdString()));
    } catch (const std::exception&) {
        return 600;
    }
}

void ReportPrinter::setResolution(std::optional<int> dpi)
{
    // Values below 1 are raised to 1, while an empty optional returns to the queue's own
    // resolution.
    if (dpi)
        dpi = std::max(1, *dpi);
    m_resolution = dpi;
}

void ReportPrinter::setOrientation(TPrinterOrientation orientation)
{
    // The count rises in jobStarted() and falls in jobEnded(), so each start needs its end or the
    // orientation stays locked.
    if (m_activeJobs > 0)
        throw EPrinter("Printing in progress");
    m_orientation = orientation;
}

QSize ReportPrinter::pagePixels(int dpiX, int dpiY) const
{
    QSizeF points = m_pageSize.sizePoints();
    if (m_orientation == poLandscape)
        points.transpose();
    // A point is 1/72 inch: Letter, 612 x 792 points, at 600 dpi gives 5100 x 6600 pixels, or 6600
    // x 5100 in landscape.
    return QSize(roundHalfEven(static_cast<long double>(points.width()) * dpiX / 72),
                 roundHalfEven(static_cast<long double>(points.height()) * dpiY / 72));
}

} // namespace bexa

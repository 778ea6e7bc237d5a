/*
 * Prints by way of a temporary file: the job's PDF is written there, submitted under the job title
 * with the printer's copy count, and then deleted. The printer name is checked at measuring,
 * opening and submitting, so a missing printer already raises EPrinter before a file is created.
 */
#include "report/PrinterOutput.h"

#include "report/CupsPrintQueue.h"
#include "report/ReportError.h"
#include "report/ReportPrinter.h"

#include <QDir>

namespace bexa {

PrinterOutput::PrinterOutput() : m_file(QDir::tempPath() + QStringLiteral("/bexawiz-job-XXXXXX.pdf")) {}

PrinterOutput::~PrinterOutput()
{
    // The writer must let go of m_file before it is destroyed.
    finishPainting();
}

QString PrinterOutput::requirePrinter() const
{
    const QString name = ReportPrinter::instance().printerName();
    if (name.isEmpty())
        throw EPrinter("There is no printer");
    return name;
}

int PrinterOutput::resolution()
{
    requirePrinter();
    return ReportPrinter::instance().resolution();
}

QIODevice& PrinterOutput::openTarget()
{
    requirePrinter();
    if (!m_file.open())
        throw EPrinter("Cannot create the print job's file: " + m_file.errorString().toStdString());
    return m_file;
}

void PrinterOutput::commit()
{
    // Closing flushes the PDF to disk, as the queue is given only the file's name.
    m_file.close();
    try {
        CupsPrintQueue::submitPdf(requirePrinter().toStdString(), m_file.fileName().toStdString(),
                                  jobTitle().toStdString(), ReportPrinter::instance().copies());
    } catch (const std::runtime_error& error) {
        m_file.remove();
        throw EPrinter(error.what());
    }
    m_file.remove();
}

void PrinterOutput::discard()
{
    m_file.close();
    m_file.remove();
}

} // namespace bexa

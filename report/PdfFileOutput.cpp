/*
 * Supplies the PDF job with a QSaveFile, which replaces the target only on commit; failures to
 * open or commit become EPrinter.
 */
#include "report/PdfFileOutput.h"

#include "report/ReportError.h"
#include "report/ReportPrinter.h"

namespace bexa {

PdfFileOutput::PdfFileOutput(std::filesystem::path path)
    : m_path(std::move(path)), m_file(QString::fromStdString(m_path.string()))
{
}

PdfFileOutput::~PdfFileOutput()
{
    // m_file is destroyed before the base class, so the writer using it must be gone by then.
    finishPainting();
}

int PdfFileOutput::resolution()
{
    return ReportPrinter::instance().resolution();
}

QIODevice& PdfFileOutput::openTarget()
{
    if (!m_file.open(QIODevice::WriteOnly))
        throw EPrinter(("Cannot write " + m_path.string() + ": " + m_file.errorString().toStdString()));
    return m_file;
}

void PdfFileOutput::commit()
{
    if (!m_file.commit())
        throw EPrinter(("Cannot write " + m_path.string() + ": " + m_file.errorString().toStdString()));
}

void PdfFileOutput::discard()
{
    if (!m_file.isOpen())
        return;
    m_file.cancelWriting();
    // After cancelWriting, commit drops the temporary file instead of renaming it.
    m_file.commit();
}

} // namespace bexa

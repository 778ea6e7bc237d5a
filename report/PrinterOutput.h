#pragma once

#include "report/PdfOutput.h"

#include <QTemporaryFile>

namespace bexa {

// A printer job: the pages are painted into a temporary PDF that is handed to the CUPS
// queue when the job ends, so an aborted job never reaches the printer.
class PrinterOutput : public PdfOutput {
public:
    PrinterOutput();
    ~PrinterOutput() override;

protected:
    int resolution() override;
    QIODevice& openTarget() override;
    void commit() override;
    void discard() override;

private:
    QString requirePrinter() const;

    QTemporaryFile m_file;
};

} // namespace bexa

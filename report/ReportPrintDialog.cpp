#include "report/ReportPrintDialog.h"

#include "report/ReportPrinter.h"
#include "report/TReportWorks.h"

#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <utility>

namespace bexa {

namespace {

ReportPrintDialog::PrintHook& printHook()
{
    static ReportPrintDialog::PrintHook hook;
    return hook;
}

ReportPrintDialog::SetupHook& setupHook()
{
    static ReportPrintDialog::SetupHook hook;
    return hook;
}

// The application's printer as a Qt printer, for Qt's dialogs.
void loadPrinter(QPrinter& printer)
{
    const ReportPrinter& shared = ReportPrinter::instance();
    if (!shared.printerName().isEmpty())
        printer.setPrinterName(shared.printerName());
    printer.setPageSize(shared.pageSize());
    printer.setPageOrientation(shared.orientation() == poLandscape ? QPageLayout::Landscape
                                                                   : QPageLayout::Portrait);
}

// Qt's dialog opens on a printer whenever there is one, whatever the printer was set to,
// and only lists "Print to File" once it is shown: a print to file chosen before is chosen
// again then, on the destination list, which holds it last, with its file name.
class FileDestinationOnShow : public QObject {
public:
    FileDestinationOnShow(QPrintDialog& dialog, QString fileName)
        : QObject(&dialog), m_fileName(std::move(fileName))
    {
        dialog.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            auto* destinations = watched->findChild<QComboBox*>(QStringLiteral("printers"));
            auto* fileNameEdit = watched->findChild<QLineEdit*>(QStringLiteral("filename"));
            if (destinations && fileNameEdit && destinations->count() > 0) {
                destinations->setCurrentIndex(destinations->count() - 1);
                fileNameEdit->setText(m_fileName);
            }
        }
        return false;
    }

private:
    QString m_fileName;
};

// Puts the report back to the preview with one copy, also when the layout throws.
class PrintJobScope {
public:
    explicit PrintJobScope(TReportWorks& report) : m_report(report) {}
    ~PrintJobScope()
    {
        ReportPrinter::instance().setCopies({});
        m_report.SetDestination(dPreview);
    }
    PrintJobScope(const PrintJobScope&) = delete;
    PrintJobScope& operator=(const PrintJobScope&) = delete;

private:
    TReportWorks& m_report;
};

} // namespace

void ReportPrintDialog::setPrintHookForTesting(PrintHook hook)
{
    printHook() = std::move(hook);
}

void ReportPrintDialog::setSetupHookForTesting(SetupHook hook)
{
    setupHook() = std::move(hook);
}

std::optional<ReportPrintDialog::Choice> ReportPrintDialog::ask(QWidget* parent, int pageTotal)
{
    if (printHook())
        return printHook()(pageTotal);
    QPrinter printer(QPrinter::HighResolution);
    loadPrinter(printer);
    // A file name makes the dialog open on "Print to File" with that name.
    printer.setOutputFileName(ReportPrinter::instance().printFileName());
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile);
    dialog.setMinMax(1, std::max(1, pageTotal));
    dialog.setFromTo(1, std::max(1, pageTotal));
    if (!printer.outputFileName().isEmpty())
        new FileDestinationOnShow(dialog, printer.outputFileName());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    Choice choice;
    choice.copies = printer.copyCount();
    choice.collate = printer.collateCopies();
    if (printer.printRange() == QPrinter::PageRange) {
        choice.fromPage = printer.fromPage();
        choice.toPage = printer.toPage();
    }
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        choice.fileName = printer.outputFileName();
        // Qt's print dialog asks itself before it accepts a file name that exists.
        choice.replaceConfirmed = QFileInfo::exists(choice.fileName);
    } else {
        choice.printerName = printer.printerName();
    }
    return choice;
}

bool ReportPrintDialog::setup(QWidget* parent)
{
    if (setupHook())
        return setupHook()();
    QPrinter printer(QPrinter::HighResolution);
    loadPrinter(printer);
    QPageSetupDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    ReportPrinter& shared = ReportPrinter::instance();
    shared.setPrinterName(printer.printerName());
    shared.setPageSize(printer.pageLayout().pageSize());
    shared.setOrientation(printer.pageLayout().orientation() == QPageLayout::Landscape
                              ? poLandscape
                              : poPortrait);
    return true;
}

void ReportPrintDialog::print(TReportWorks& report, const Choice& choice,
                              const std::function<void()>& layout)
{
    report.SetPrintPageFirst(choice.fromPage > 0 ? choice.fromPage : 1);
    report.SetPrintPageLast(choice.toPage > 0 ? choice.toPage : 999);
    ReportPrinter& printer = ReportPrinter::instance();
    if (!choice.printerName.isEmpty())
        printer.setPrinterName(choice.printerName);
    printer.setPrintFileName(choice.fileName);
    if (choice.fileName.isEmpty()) {
        report.SetDestination(dPrinter);
    } else {
        report.SetDestination(dFile);
        report.SetFileName(choice.fileName);
    }
    const PrintJobScope scope(report);
    // The copies are this job's; later jobs print one again.
    printer.setCopies({choice.copies, choice.collate});
    layout();
}

} // namespace bexa

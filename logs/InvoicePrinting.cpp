/*
 * Sends filed invoices and the sales digest through TInvoiceForm, which does the layout for
 * screen, printer and PDF alike. Each path builds a fresh form, fills it from the log's data, sets
 * a destination on its ReportWorks1, and then either runs the form modally for a preview or
 * activates it directly to print. Reprints are first checked with UncomputableInvoice, so a form
 * is filled only with amounts that can be computed. A batch runs in three stages: choose the
 * destination, print while collecting failures, then turn the result into one text for the user.
 */
#include "logs/InvoicePrinting.h"

#include "invoice/TInvoiceForm.h"
#include "logs/FormFilling.h"
#include "platform/core/Formatting.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/WaitCursor.h"
#include "report/PdfBatchFile.h"
#include "report/ReportError.h"
#include "report/ReportPrintDialog.h"
#include "report/ReportPrinter.h"
#include "report/TReportWorks.h"
#include "report/TRWProgress.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>
#include <memory>
#include <system_error>

namespace bexa {

namespace {

std::unique_ptr<TInvoiceForm> reprintForm(const LoadedInvoice& invoice, QWidget* parent)
{
    auto form = std::make_unique<TInvoiceForm>(parent);
    form->RWProgress1->SetMin(0);
    form->RWProgress1->SetMax(20);
    form->RWProgress1->SetStep(1);
    form->RWProgress1->SetText(AnsiText::toQString(FormFilling::reprintCaption(invoice.record)));
    FormFilling::fillReprint(*form, invoice);
    return form;
}

std::unique_ptr<TInvoiceForm> digestForm(const SalesSummary& summary, const LogModel& model,
                                         QWidget* parent)
{
    auto form = std::make_unique<TInvoiceForm>(parent);
    form->RWProgress1->SetText(AnsiText::toQString(FormFilling::digestCaption(summary, model)));
    FormFilling::fillDigest(*form, summary, model);
    return form;
}

// Runs the layout by calling FormActivate directly instead of exec, so nothing waits for the user.
// Destination and file name must be set before that call, because the layout runs inside it.
void renderTo(TInvoiceForm& form, TDestination destination, const QString& fileName)
{
    form.ReportWorks1->SetDestination(destination);
    if (destination == dFile)
        form.ReportWorks1->SetFileName(fileName);
    form.FormActivate();
}

// The application's print file name while the batch's print dialog is open, so the
// dialog offers the batch's file and a later preview print its own again.
class OfferedPrintFile {
public:
    // The old name is saved in the initializer, before the body overwrites it; the destructor puts
    // it back on every way out, an exception included.
    explicit OfferedPrintFile(const QString& fileName)
        : m_previous(ReportPrinter::instance().printFileName())
    {
        ReportPrinter::instance().setPrintFileName(fileName);
    }
    ~OfferedPrintFile() { ReportPrinter::instance().setPrintFileName(m_previous); }
    // A copy would restore the old name a second time when it is destroyed, possibly while the
    // dialog is still open.
    OfferedPrintFile(const OfferedPrintFile&) = delete;
    OfferedPrintFile& operator=(const OfferedPrintFile&) = delete;

private:
    QString m_previous;
};

bool mayReplace(const std::filesystem::path& file, QWidget* parent)
{
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return true;
    const QString text = QStringLiteral("The print file ") + QString::fromStdString(file.string())
        + QStringLiteral(" already exists. Replace it?");
    // No is the default button, so a stray Enter keeps the existing file.
    return MessageBoxPort::show(parent, {QStringLiteral("Confirm"), text, QMessageBox::Question,
                                         QMessageBox::Yes | QMessageBox::No},
                                QMessageBox::No)
        == QMessageBox::Yes;
}

} // namespace

std::optional<InvoicePrinting::Destination> InvoicePrinting::batchDestination(const std::filesystem::path& fileName,
                                                                             QWidget* parent)
{
    // A named printer settles the question without a dialog, and the Destination then carries no
    // file.
    if (!ReportPrinter::instance().printerName().isEmpty())
        return Destination{dPrinter, {}};
    // Declared outside the block so that the choice outlives OfferedPrintFile: the application's
    // own print file name is back before the choice is looked at.
    std::optional<ReportPrintDialog::Choice> choice;
    {
        const OfferedPrintFile offered(QString::fromStdString(fileName.string()));
        choice = ReportPrintDialog::ask(parent, 1);
    }
    if (!choice)
        return std::nullopt;
    // An empty file name means the user chose a printer; with both names empty there is nowhere to
    // print, which counts as a cancel.
    if (choice->fileName.isEmpty()) {
        if (choice->printerName.isEmpty())
            return std::nullopt;
        // The choice is stored in the shared ReportPrinter, not in the Destination, so it holds
        // beyond this batch.
        ReportPrinter::instance().setPrinterName(choice->printerName);
        return Destination{dPrinter, {}};
    }
    const std::filesystem::path file(choice->fileName.toStdString());
    // Asks only when the dialog has not already had the replacement confirmed, so the user answers
    // once.
    if (!choice->replaceConfirmed && !mayReplace(file, parent))
        return std::nullopt;
    return Destination{dFile, file};
}

// Gives an empty text for a printer batch without failures, so there is nothing to tell. The order
// is fixed: first the fate of the print file, then the invoices that failed.
std::string InvoicePrinting::batchReport(const Destination& destination, const BatchResult& result)
{
    constexpr std::size_t shownFailures = 5;
    std::string text;
    if (result.printed > 0 && destination.kind == dFile)
        text = "The print file " + destination.file.string() + " holds " + Format::intToStr(result.printed)
            + (result.printed == 1 ? " invoice." : " invoices.");
    // Takes the place of the sentence about the file, since a file that could not be written holds
    // nothing.
    if (result.unwritten)
        text = *result.unwritten;
    if (result.failures.empty())
        return text;
    // With 7 failures the heading counts all 7, the loop lists the first 5, and the last line
    // reads "... and 2 more."
    text += (text.empty() ? "" : "\n") + Format::intToStr(static_cast<long long>(result.failures.size()))
        + (result.failures.size() == 1 ? " invoice was not printed:" : " invoices were not printed:");
    for (std::size_t i = 0; i < std::min(result.failures.size(), shownFailures); ++i)
        text += "\n" + result.failures[i];
    if (result.failures.size() > shownFailures)
        text += "\n... and " + Format::intToStr(static_cast<long long>(result.failures.size() - shownFailures)) + " more.";
    return text;
}

bool InvoicePrinting::computable(const LoadedInvoice& invoice, QWidget* parent)
{
    const std::optional<UncomputableInvoice> failure = UncomputableInvoice::of(invoice.record, invoice.lines);
    if (failure)
        MessageBoxPort::error(parent, AnsiText::toQString(failure->text()));
    return !failure;
}

void InvoicePrinting::preview(const LoadedInvoice& invoice, QWidget* parent)
{
    // Checked before the wait cursor and the form exist, so the message box comes up with nothing
    // half built behind it.
    if (!computable(invoice, parent))
        return;
    const WaitCursor wait;
    const std::unique_ptr<TInvoiceForm> form = reprintForm(invoice, parent);
    form->ReportWorks1->SetDestination(dPreview);
    form->exec();
}

// Unlike preview, this shows no message of its own: the caller gets the failure back and decides
// how to report it. An empty result means only that the amounts could be computed and the layout
// was run.
std::optional<UncomputableInvoice> InvoicePrinting::print(const LoadedInvoice& invoice, TDestination destination,
                                                          const QString& fileName)
{
    if (std::optional<UncomputableInvoice> failure = UncomputableInvoice::of(invoice.record, invoice.lines))
        return failure;
    const WaitCursor wait;
    const std::unique_ptr<TInvoiceForm> form = reprintForm(invoice, nullptr);
    renderTo(*form, destination, fileName);
    return std::nullopt;
}

InvoicePrinting::BatchResult InvoicePrinting::printAll(const LogModel& model, const Destination& destination,
                                                      const StatusSink& status)
{
    BatchResult result;
    // Lives outside the loop because all invoices of a file batch go into this one PDF; it stays
    // empty for a printer, where each form prints its own job.
    std::optional<PdfBatchFile> batch;
    if (destination.kind == dFile)
        batch.emplace(destination.file);
    for (const std::string& number : model.numbers()) {
        const std::optional<LoadedInvoice> invoice = model.load(number);
        if (!invoice)
            continue;
        status("Printing: " + LogModel::customerText(invoice->record));
        // The same check as in print, but the failure goes into the result, so one bad invoice
        // does not stop the others.
        if (const std::optional<UncomputableInvoice> failure = UncomputableInvoice::of(invoice->record, invoice->lines)) {
            result.failures.push_back(failure->text());
            continue;
        }
        // A failure is noted for the report at the end instead of a box for each invoice.
        std::optional<QString> failure;
        const WaitCursor wait;
        const std::unique_ptr<TInvoiceForm> form = reprintForm(*invoice, nullptr);
        if (batch)
            form->ReportWorks1->SetOutputFactory(batch->outputs());
        // Must be set before renderTo, as messages arise during the layout. Any message counts as
        // a failure of this invoice, and if there are several the last one is kept.
        form->ReportWorks1->SetMessageHandler([&](const QString& text) { failure = text; });
        renderTo(*form, destination.kind, QString::fromStdString(destination.file.string()));
        if (failure)
            result.failures.push_back("Invoice " + number + ": " + AnsiText::fromQString(*failure));
        else
            ++result.printed;
    }
    // The PDF is completed only after the last invoice. If that fails, the invoices counted so far
    // are in no file, so printed goes back to 0; the failures already noted stay. Only EPrinter is
    // turned into a result, and other exceptions reach the caller.
    if (batch) {
        try {
            batch->finish();
        } catch (const EPrinter& error) {
            result.unwritten = error.what();
            result.printed = 0;
        }
    }
    return result;
}

void InvoicePrinting::previewDigest(const SalesSummary& summary, const LogModel& model, QWidget* parent)
{
    const WaitCursor wait;
    const std::unique_ptr<TInvoiceForm> form = digestForm(summary, model, parent);
    form->ReportWorks1->SetDestination(dPreview);
    form->exec();
}

// Follows the same path as print but without the check for computable amounts, as it works from a
// finished summary and not from one invoice.
void InvoicePrinting::printDigest(const SalesSummary& summary, const LogModel& model,
                                  TDestination destination, const QString& fileName)
{
    const WaitCursor wait;
    const std::unique_ptr<TInvoiceForm> form = digestForm(summary, model, nullptr);
    renderTo(*form, destination, fileName);
}

} // namespace bexa

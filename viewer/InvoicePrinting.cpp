/*
 * Puts filed invoices and the sales digest into a TInvoiceForm and sends that form to a modal
 * preview, the printer or a print file. For an invoice the UncomputableInvoice check comes first,
 * then reprintForm builds and fills the form; the digest goes through digestForm without that
 * check. A preview runs the form with exec, while printing goes through renderTo. For a batch,
 * batchDestination settles the target, printAll works through the model's numbers, and batchReport
 * turns the outcome into text.
 */
#include "viewer/InvoicePrinting.h"

#include "invoice/TInvoiceForm.h"
#include "platform/core/Formatting.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/WaitCursor.h"
#include "report/ReportPrintDialog.h"
#include "report/ReportPrinter.h"
#include "report/TRWProgress.h"
#include "report/TReportWorks.h"
#include "viewer/FormFilling.h"

#include <QApplication>
#include <QCursor>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>
#include <memory>

namespace bexa {

namespace {

// A null parent serves the forms that are printed without being shown; the previews pass their own
// window.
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

void renderTo(TInvoiceForm& form, TDestination destination, const QString& fileName)
{
    // The destination and file name have to be in place before FormActivate, which is called
    // directly here because the form is not shown.
    form.ReportWorks1->SetDestination(destination);
    if (destination == dFile)
        form.ReportWorks1->SetFileName(fileName);
    form.FormActivate();
}

// Why the print file cannot be written, or nothing; a file that is not there yet is made
// empty, which the print then fills.
std::optional<std::string> cannotWrite(const std::filesystem::path& file)
{
    // Append mode leaves the contents of an existing print file alone, where "wb" would empty it
    // just for this check.
    std::FILE* const opened = std::fopen(file.c_str(), "ab");
    if (!opened)
        return "Cannot write " + file.string() + ": " + std::generic_category().message(errno);
    std::fclose(opened);
    return std::nullopt;
}

} // namespace

std::optional<InvoicePrinting::Destination> InvoicePrinting::batchDestination(QWidget* parent)
{
    if (!ReportPrinter::instance().printerName().isEmpty())
        return Destination{dPrinter, {}};
    const std::optional<ReportPrintDialog::Choice> choice = ReportPrintDialog::ask(parent, 1);
    if (!choice)
        return std::nullopt;
    // A file name wins over a printer name. When both are empty there is nowhere to print, and the
    // result is the same as for a cancelled dialog.
    if (choice->fileName.isEmpty()) {
        if (choice->printerName.isEmpty())
            return std::nullopt;
        // Kept in the shared ReportPrinter, the same object that is asked for a printer name at
        // the top.
        ReportPrinter::instance().setPrinterName(choice->printerName);
        return Destination{dPrinter, {}};
    }
    // The name of the chosen file is dropped, as printFileOf names each invoice's file:
    // /home/out/a.pdf gives the folder /home/out.
    return Destination{dFile, std::filesystem::path(choice->fileName.toStdString()).parent_path()};
}

std::string InvoicePrinting::batchReport(const Destination& destination, const BatchResult& result)
{
    constexpr std::size_t shownFailures = 5;
    std::string text;
    // After a batch to the printer without failures the text stays empty, so the caller must
    // expect an empty string.
    if (result.printed > 0 && destination.kind == dFile)
        text = "The print files of " + Format::intToStr(result.printed) + (result.printed == 1 ? " invoice are in " : " invoices are in ")
            + destination.folder.string() + ".";
    if (result.failures.empty())
        return text;
    text += (text.empty() ? "" : "\n") + Format::intToStr(static_cast<long long>(result.failures.size()))
        + (result.failures.size() == 1 ? " invoice was not printed:" : " invoices were not printed:");
    for (std::size_t i = 0; i < std::min(result.failures.size(), shownFailures); ++i)
        text += "\n" + result.failures[i];
    // With 7 failures the first five are listed, followed by "... and 2 more."; with exactly 5
    // this line is left out.
    if (result.failures.size() > shownFailures)
        text += "\n... and " + Format::intToStr(static_cast<long long>(result.failures.size() - shownFailures)) + " more.";
    return text;
}

std::filesystem::path InvoicePrinting::printFileOf(const std::filesystem::path& folder,
                                                   const std::string& number)
{
    std::string name = number;
    // Separators would otherwise lead into another folder, and a zero byte would end the path
    // early where it is passed on as a C string. "A/17" becomes "A_17.prn".
    for (char& c : name) {
        if (c == '/' || c == '\\' || c == ':' || c == '\0')
            c = '_';
    }
    // An empty number becomes "_.prn" instead of the bare ".prn", which Unix treats as a hidden
    // file.
    if (name.empty() || name == "." || name == "..")
        name = "_" + name;
    return folder / (name + ".prn");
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
    // Checked before the wait cursor and the form exist, so the error box appears without either.
    if (!computable(invoice, parent))
        return;
    const WaitCursor wait;
    const std::unique_ptr<TInvoiceForm> form = reprintForm(invoice, parent);
    form->ReportWorks1->SetDestination(dPreview);
    // The call blocks until the preview is closed; the unique_ptr then deletes the form, although
    // it also has a parent.
    form->exec();
}

std::optional<UncomputableInvoice> InvoicePrinting::print(const LoadedInvoice& invoice, TDestination destination,
                                                          const QString& fileName)
{
    // Handed back rather than shown in a box, unlike computable, so the caller decides how to tell
    // the user.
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
    for (const std::string& number : model.numbers()) {
        const std::optional<LoadedInvoice> invoice = model.load(number);
        // Such a number counts neither as printed nor as a failure, so the two counts can add up
        // to less than the list.
        if (!invoice)
            continue;
        status("Printing: " + LogModel::customerText(invoice->record));
        if (const std::optional<UncomputableInvoice> failure = UncomputableInvoice::of(invoice->record, invoice->lines)) {
            // Goes in without the "Invoice ...: " prefix that the two other kinds of failure get.
            result.failures.push_back(failure->text());
            continue;
        }
        const QString file = destination.kind == dFile
            ? QString::fromStdString(printFileOf(destination.folder, number).string())
            : QString();
        if (destination.kind == dFile) {
            // Tested before the form is built, so a file that cannot be opened costs no layout and
            // is reported with the system's reason. The path comes from the same printFileOf call
            // as the one printed to.
            if (const std::optional<std::string> why = cannotWrite(printFileOf(destination.folder, number))) {
                result.failures.push_back("Invoice " + number + ": " + *why);
                continue;
            }
        }
        // A failure is noted for the report at the end instead of a box for each invoice.
        std::optional<QString> failure;
        const WaitCursor wait;
        const std::unique_ptr<TInvoiceForm> form = reprintForm(*invoice, nullptr);
        // Must be set before renderTo starts the print. The handler refers to failure, which is
        // declared before the form and so outlives it; if several messages come, the last one is
        // kept.
        form->ReportWorks1->SetMessageHandler([&](const QString& text) { failure = text; });
        renderTo(*form, destination.kind, file);
        // Any message from the report counts as a failure, and the invoice is then not added to
        // printed.
        if (failure)
            result.failures.push_back("Invoice " + number + ": " + AnsiText::fromQString(*failure));
        else
            ++result.printed;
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

void InvoicePrinting::printDigest(const SalesSummary& summary, const LogModel& model,
                                  TDestination destination, const QString& fileName)
{
    const WaitCursor wait;
    const std::unique_ptr<TInvoiceForm> form = digestForm(summary, model, nullptr);
    renderTo(*form, destination, fileName);
}

} // namespace bexa

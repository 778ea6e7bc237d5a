#include "viewer/InvoicePrinting.h"

#include "invoice/TInvoiceForm.h"
#include "platform/core/ProgramFolder.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/WaitCursor.h"
#include "report/ReportPrinter.h"
#include "report/TRWProgress.h"
#include "report/TReportWorks.h"
#include "viewer/FormFilling.h"

#include <QApplication>
#include <QCursor>

#include <memory>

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

void renderTo(TInvoiceForm& form, TDestination destination, const QString& fileName)
{
    form.ReportWorks1->SetDestination(destination);
    if (destination == dFile)
        form.ReportWorks1->SetFileName(fileName);
    form.FormActivate();
}

} // namespace

InvoicePrinting::Destination InvoicePrinting::batchDestination()
{
    if (!ReportPrinter::instance().printerName().isEmpty())
        return {dPrinter, {}};
    return {dFile, ProgramFolder::path()};
}

std::filesystem::path InvoicePrinting::printFileOf(const std::filesystem::path& folder,
                                                   const std::string& number)
{
    std::string name = number;
    for (char& c : name) {
        if (c == '/' || c == '\\' || c == ':' || c == '\0')
            c = '_';
    }
    if (name.empty() || name == "." || name == "..")
        name = "_" + name;
    return folder / (name + ".prn");
}

void InvoicePrinting::preview(const LoadedInvoice& invoice, QWidget* parent)
{
    const WaitCursor wait;
    const std::unique_ptr<TInvoiceForm> form = reprintForm(invoice, parent);
    form->ReportWorks1->SetDestination(dPreview);
    form->exec();
}

void InvoicePrinting::print(const LoadedInvoice& invoice, TDestination destination, const QString& fileName)
{
    const WaitCursor wait;
    const std::unique_ptr<TInvoiceForm> form = reprintForm(invoice, nullptr);
    renderTo(*form, destination, fileName);
}

int InvoicePrinting::printAll(const LogModel& model, const Destination& destination,
                              const StatusSink& status)
{
    int printed = 0;
    for (const std::string& number : model.numbers()) {
        const std::optional<LoadedInvoice> invoice = model.load(number);
        if (!invoice)
            continue;
        status("Printing: " + LogModel::customerText(invoice->record));
        const QString file = destination.kind == dFile
            ? QString::fromStdString(printFileOf(destination.folder, number).string())
            : QString();
        print(*invoice, destination.kind, file);
        ++printed;
    }
    return printed;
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

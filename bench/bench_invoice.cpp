#include "invoice/InvoiceDocument.h"
#include "invoice/InvoiceFormats.h"
#include "invoice/TInvoiceForm.h"
#include "platform/core/Formatting.h"
#include "platform/core/IniFile.h"
#include "platform/core/ProgramFolder.h"
#include "report/ReportPrinter.h"
#include "report/TReportWorks.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

// The settings file is read key by key on every page head; to see their share of a layout,
// profile this program (perf record -g, then perf report) and look at IniFile::read*.

namespace {

using namespace bexa;

constexpr int Items = 1500;
constexpr int RowsPerPage = 13;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_invoice";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// A settings file as the installer leaves it, so reads find their keys among others.
void writeSettings(IniFile& ini)
{
    ini.writeInteger("InvoiceFormat", "MaxLineItems", RowsPerPage);
    ini.writeInteger("Report", "Format", 0);
    ini.writeBool("Suppression", "CustomerID", false);
    ini.writeString("BillShip", "FontName", "Courier New");
    ini.writeInteger("BillShip", "FontSize", 11);
    ini.writeInteger("LineItemHeader", "FontSize", 10);
    ini.writeInteger("PageMargins", "Top", 75);
    for (const char* section : {"Company", "Address1", "Address2", "Address3", "Address4", "Address5"}) {
        ini.writeString(section, "Value", std::string(section) + " line");
        ini.writeInteger(section, "TabPosition", 90);
        ini.writeInteger(section, "FontSize", 11);
    }
    for (const char* section : {"editQty", "editPartNumber", "editProductName", "editDescription",
                                "editUnitCost", "editTotal"})
        ini.writeString(section, "Value", section + 4);
}

void fill(TInvoiceForm& form)
{
    form.FDocumentTitle = "INVOICE";
    form.FInvoiceNumber = "B-1500";
    form.FInvoiceDate = 46000;
    form.FTerms = "Net 30";
    form.FShipVia = "Truck";
    form.FCompanyLines = {"Seller Ltd", "1 Main Street", "Springfield", "", "", ""};
    form.FBillToLines = {"Billy Payer", "Payer Inc", "2 Bill Road", "Springfield"};
    form.FShipToLines = {"Front Desk", "Acme Widget Corporation", "3 Ship Lane"};
    form.FNotations = "PO=1234&Job=Roof";
    form.FLineItems.resize(Items);
    for (int i = 0; i < Items; ++i) {
        TLineItem& item = form.FLineItems[static_cast<std::size_t>(i)];
        item.ProductID = "P-" + Format::intToStr(i);
        item.ProductName = "Product " + Format::intToStr(i % 97);
        item.Description = "Stainless bolt with washer, replacement part for model " + Format::intToStr(i % 13);
        item.Quantity = 1 + i % 7;
        item.UnitCost = 0.5 + (i % 211) * 1.25;
        item.Tax1 = 7;
    }
    form.FItemCount = Items;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_InvoiceToPdfFile(benchmark::State& state)
{
    application();
    QTemporaryDir folder;
    ProgramFolder::setForTesting(folder.path().toStdString());
    ReportPrinter::instance().setResolution(600);
    ReportPrinter::instance().setPageSize(QPageSize(QPageSize::Letter));
    IniFile ini(ProgramFolder::resolve("bexawiz.ini"));
    writeSettings(ini);

    TInvoiceForm form;
    fill(form);
    form.ReportWorks1->SetDestination(dFile);
    form.ReportWorks1->SetFileName(folder.filePath(QStringLiteral("bexawiz.prn")));
    for (auto _ : state)
        form.FormActivate();
    state.counters["pages"] = form.ReportWorks1->PageTotal();
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_InvoiceToPdfFile)->Unit(benchmark::kMillisecond);

void BM_InvoicePreviewOfLastPage(benchmark::State& state)
{
    application();
    QTemporaryDir folder;
    ProgramFolder::setForTesting(folder.path().toStdString());
    IniFile ini(ProgramFolder::resolve("bexawiz.ini"));
    writeSettings(ini);

    TInvoiceForm form;
    fill(form);
    form.FormActivate();
    form.ReportWorks1->LastPage();
    for (auto _ : state)
        form.Render();
    state.counters["page"] = form.ReportWorks1->CurrentPage();
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_InvoicePreviewOfLastPage)->Unit(benchmark::kMillisecond);

} // namespace

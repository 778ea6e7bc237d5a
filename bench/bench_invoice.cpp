#include "bench/BaselineRatio.h"
#include "invoice/InvoiceDocument.h"
#include "invoice/InvoiceFormats.h"
#include "invoice/TInvoiceForm.h"
#include "platform/core/Formatting.h"
#include "platform/core/IniFile.h"
#include "platform/core/ProgramFolder.h"
#include "records/DataFile.h"
#include "records/DataFileNames.h"
#include "report/ReportPrinter.h"
#include "report/TReportWorks.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

#include <sys/resource.h>

// The settings file is read key by key on every page head; to see their share of a layout,
// profile this program (perf record -g, then perf report) and look at IniFile::read*.

namespace {

using namespace bexa;

constexpr int Items = 1500;
// One-line rows, as many as stand between the default head and the footer, so every page
// prints a full table and nothing is pushed on by space.
constexpr int RowsPerPage = 8;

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
        item.Description = "Stainless bolt, model " + Format::intToStr(i % 13);
        item.Quantity = 1 + i % 7;
        item.UnitCost = 0.5 + (i % 211) * 1.25;
        item.Tax1 = 7;
    }
    form.FItemCount = Items;
}

// The program folder of a layout to a PDF print file: settings, a 600-dpi Letter printer.
void preparePrintFolder(const QTemporaryDir& folder)
{
    application();
    ProgramFolder::setForTesting(folder.path().toStdString());
    ReportPrinter::instance().setResolution(600);
    ReportPrinter::instance().setPageSize(QPageSize(QPageSize::Letter));
    IniFile ini(ProgramFolder::resolve("bexawiz.ini"));
    writeSettings(ini);
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_InvoiceToPdfFile(benchmark::State& state)
{
    QTemporaryDir folder;
    preparePrintFolder(folder);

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

// The goal: a 1,500-item invoice whose descriptions are completed from a products.mem of
// 10,000 memos prints to PDF in under 1 s (the time column). The same invoice without
// products.mem runs alternately in the same loop; x_without_memos is what the memos cost.
void BM_InvoiceWithMemosToPdfFile(benchmark::State& state)
{
    constexpr int Memos = 10000;
    QTemporaryDir folder;
    preparePrintFolder(folder);
    {
        MemoFile memos = OpenMemoFile(MemoFileName);
        std::vector<ProductMemoRecord> records(Memos);
        for (int i = 0; i < Memos; ++i) {
            // Every line item's description opens the memo of its product.
            records[static_cast<std::size_t>(i)].ProductID = "P-" + Format::intToStr(Memos - 1 - i);
            records[static_cast<std::size_t>(i)].Text =
                "Stainless bolt, model " + Format::intToStr((Memos - 1 - i) % 13) +
                "; zinc plated, sold in boxes of fifty, see the catalogue for the torque table";
        }
        memos.append(records);
    }

    TInvoiceForm withMemos;
    fill(withMemos);
    withMemos.ReportWorks1->SetDestination(dFile);
    withMemos.ReportWorks1->SetFileName(folder.filePath(QStringLiteral("memos.prn")));
    TInvoiceForm withoutMemos;
    fill(withoutMemos);
    withoutMemos.FMemoFile.reset();
    withoutMemos.ReportWorks1->SetDestination(dFile);
    withoutMemos.ReportWorks1->SetFileName(folder.filePath(QStringLiteral("baseline.prn")));
    bench::runAgainstBaseline(
        state, "x_without_memos", [&] { withMemos.FormActivate(); }, [&] { withoutMemos.FormActivate(); });
    state.counters["pages"] = withMemos.ReportWorks1->PageTotal();
}
BENCHMARK(BM_InvoiceWithMemosToPdfFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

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

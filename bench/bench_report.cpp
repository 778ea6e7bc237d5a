/*
 * Times the layout of one long table twice: written to a file, and laid out again with the report
 * moved to its last page. Both benchmarks create the application first, then run
 * layOutTableDocument repeatedly on a single report object, so each iteration begins a new report
 * on a used one. The cell texts are built once and shared, which leaves their construction almost
 * entirely out of the figures.
 */
#include "report/ReportPrinter.h"
#include "report/TReportWorks.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

using namespace bexa;

constexpr int Rows = 1500;
// The page breaks are forced by row count: 1500 / 15 makes 100 pages, provided fifteen wrapped
// rows fit on one.
constexpr int RowsPerPage = 15;
constexpr int Columns = 6;

QApplication& application()
{
    static int argc = 1;
    static char name[] = "bench_report";
    static char* argv[] = {name, nullptr};
    // Qt chooses its platform plugin when the application is constructed, so this has to come
    // first. A value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// Cell texts of 6 to 17 words that wrap over two or three lines of a column.
const std::vector<QString>& cellTexts()
{
    static const std::vector<QString> texts = [] {
        const QStringList words = {QStringLiteral("widget"),   QStringLiteral("blue"),     QStringLiteral("assembly"),
                                   QStringLiteral("kit"),      QStringLiteral("stainless"), QStringLiteral("bolt"),
                                   QStringLiteral("with"),     QStringLiteral("washer"),   QStringLiteral("replacement"),
                                   QStringLiteral("part"),     QStringLiteral("for"),      QStringLiteral("model"),
                                   QStringLiteral("1998"),     QStringLiteral("deluxe"),   QStringLiteral("and"),
                                   QStringLiteral("standard"), QStringLiteral("edition")};
        std::vector<QString> result;
        // 97 shares no factor with the six columns, so a column repeats a text only after 97 rows.
        // Text 7 has 6 + 7 = 13 words.
        for (int i = 0; i < 97; ++i) {
            QStringList cell;
            const int count = 6 + i % 12;
            for (int w = 0; w < count; ++w)
                cell << words[(i * 7 + w * 3) % words.size()];
            result.push_back(cell.join(u' '));
        }
        return result;
    }();
    return texts;
}

void layOutTableDocument(TReportWorks& report)
{
    report.BeginReport();
    report.SetFontNameSize(QStringLiteral("Arial"), 8);
    report.CreateTable(Columns);
    report.BeginTable();
    const auto& texts = cellTexts();
    for (int row = 1; row <= Rows; ++row) {
        for (int column = 1; column <= Columns; ++column)
            report.PrintCell(column, texts[static_cast<std::size_t>(row * Columns + column) % texts.size()]);
        // Row 1500 is also a multiple of 15, but a break there would add an empty page, so it
        // takes the other branch and the table is closed after the loop.
        if (row % RowsPerPage == 0 && row < Rows) {
            report.EndRow();
            report.NewPage();
            report.BeginTable();
        } else {
            report.FinishRow();
        }
    }
    report.EndRow();
    report.EndReport();
}

// Linux gives ru_maxrss in kilobytes. It is the peak of the whole process and never falls, so the
// second benchmark's figure includes the first one's peak.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_TableDocumentToPdfFile(benchmark::State& state)
{
    application();
    ReportPrinter::instance().setResolution(600);
    // Declared before the report so that it is destroyed after it, when the folder and the output
    // are removed.
    QTemporaryDir folder;
    TReportWorks report;
    report.SetDestination(dFile);
    report.SetFileName(folder.filePath(QStringLiteral("table.prn")));
    for (auto _ : state)
        layOutTableDocument(report);
    state.counters["pages"] = report.PageTotal();
    // kIsRate divides by the elapsed time: 100 pages over 5 iterations in 10 s show as 50.
    state.counters["pages_per_second"] =
        benchmark::Counter(static_cast<double>(report.PageTotal()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_TableDocumentToPdfFile)->Unit(benchmark::kMillisecond);

void BM_PreviewShowsLastPage(benchmark::State& state)
{
    application();
    TReportWorks report;
    // This untimed run gives LastPage a finished document to move in before the loop starts.
    layOutTableDocument(report);
    report.LastPage();
    for (auto _ : state)
        layOutTableDocument(report);
    state.counters["page"] = report.CurrentPage();
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_PreviewShowsLastPage)->Unit(benchmark::kMillisecond);

} // namespace

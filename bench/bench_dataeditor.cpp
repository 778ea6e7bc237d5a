// The data editor on 100,000 customers: pack and backup against one copy of the file, a
// search that finds the last record against one read of it, and CSV export plus import
// against Python's csv module reading and writing the same file. Mailing labels of 10,000
// customers to a PDF print file against the same texts drawn straight into a PDF. The peak
// memory of a CSV import against the size of the file: it stays flat, since the import
// streams.
#include "BaselineRatio.h"

#include "dataeditor/CsvExchange.h"
#include "dataeditor/MailingLabels.h"
#include "dataeditor/RecordEditor.h"
#include "dataeditor/TLabelForm.h"
#include "platform/core/WholeFile.h"
#include "report/ReportPrinter.h"
#include "report/TReportWorks.h"

#include <QApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using bexa::CustomerEditor;
using bexa::CustomerRecord;

constexpr std::size_t Customers = 100000;

// A scratch folder for the run, removed when the program ends.
class ScratchFolder {
public:
    // The process id in the name keeps two runs at the same time out of each other's folder.
    ScratchFolder()
        : m_path(std::filesystem::temp_directory_path() / ("bench-dataeditor-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder()
    {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would delete the folder a second time, while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

std::filesystem::path benchFolder()
{
    // Created on the first call and destroyed at normal program exit, so all the benchmarks here
    // share one folder and must use distinct file names.
    static const ScratchFolder folder;
    return folder.path();
}

// A file of count customers, the last one the only "Zebra Works".
std::filesystem::path customerFile(const std::string& name, std::size_t count = Customers)
{
    const std::filesystem::path file = benchFolder() / name;
    // The records are appended below, so a file left by an earlier call with the same name would
    // otherwise add to the count.
    std::filesystem::remove(file);
    std::vector<CustomerRecord> records(count);
    for (std::size_t i = 0; i < count; ++i) {
        records[i].Name = "Customer " + std::to_string(i);
        // The comma in the company line means that the CSV export has to deal with a field that
        // contains the separator.
        records[i].Lines = {"Company, " + std::to_string(i), "1 Main St", "Springfield", "", "", ""};
    }
    // Needs count to be at least 1, because back() on an empty vector is undefined. With the
    // default count this is record 99999.
    records.back().Lines[0] = "Zebra Works";
    bexa::CustomerFile(file).append(records);
    return file;
}

void copyOnce(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // Without overwrite_existing the second round would throw, because the copy from the first
    // round is still there.
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

void BM_PackAgainstCopy(benchmark::State& state)
{
    const std::filesystem::path file = customerFile("pack.bwc");
    CustomerEditor editor(file);
    bexa::SilentProgress progress;
    bexa::bench::runAgainstBaseline(
        state, "pack_vs_cp",
        [&] {
            // Marks one record as deleted in each round, so that every pack has a deletion to deal
            // with. The marking is part of the measured time.
            editor.first();
            editor.markDeleted(*editor.current());
            editor.pack(progress);
        },
        [&] { copyOnce(file, benchFolder() / "copy.bwc"); });
}

void BM_BackupAgainstCopy(benchmark::State& state)
{
    const std::filesystem::path file = customerFile("backup.bwc");
    CustomerEditor editor(file);
    bexa::bench::runAgainstBaseline(
        state, "backup_vs_cp", [&] { editor.backup(benchFolder() / "backup.bbk"); },
        [&] { copyOnce(file, benchFolder() / "copy.bbk"); });
}

void BM_SearchLastAgainstRead(benchmark::State& state)
{
    const std::filesystem::path file = customerFile("search.bwc");
    CustomerEditor editor(file);
    bexa::bench::runAgainstBaseline(
        state, "search_vs_read",
        [&] { benchmark::DoNotOptimize(editor.search("ZEBRA WORKS", true, false)); },
        [&] { benchmark::DoNotOptimize(bexa::WholeFile::read(file).bytes.size()); });
}

void BM_CsvAgainstPython(benchmark::State& state)
{
    const std::filesystem::path file = customerFile("csv.bwc");
    const CustomerEditor editor(file);
    const bexa::CsvExchange<CustomerRecord> exchange(
        {bexa::CustomerCsvHeader.begin(), bexa::CustomerCsvHeader.end()});
    bexa::SilentProgress progress;
    const std::filesystem::path csv = benchFolder() / "customers.csv";
    // runAgainstBaseline starts with the baseline, so the CSV file has to exist before the loop
    // for Python to read in the first round.
    exchange.Export(editor, csv, progress);
    const std::string python = std::string("/usr/bin/python3 ") + BEXA_CSV_PYTHON_SCRIPT + " "
                               + csv.string() + " " + (benchFolder() / "python.csv").string();
    bexa::bench::runAgainstBaseline(
        state, "csv_export_import_vs_python",
        [&] {
            exchange.Export(editor, csv, progress);
            // Each round imports into a file that does not exist yet; otherwise the records of the
            // previous round would still be in the target.
            std::filesystem::remove(benchFolder() / "imported.bwc");
            CustomerEditor target(benchFolder() / "imported.bwc");
            exchange.Import(csv, exchange.Check(csv), target, progress);
        },
        [&] { benchmark::DoNotOptimize(std::system(python.c_str())); });
}

QApplication& application()
{
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these must
    // be static like the application itself.
    static int argc = 1;
    static char name[] = "bench_dataeditor";
    static char* argv[] = {name, nullptr};
    // Has to happen before QApplication is constructed, since that is when Qt chooses its platform
    // plugin. A value set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// The label texts drawn at their places on Avery 5160 pages straight into a PDF at the
// printer's resolution: what the label sheet makes, without the sheet or the report.
void drawLabelTexts(const bexa::LabelTable& table, const QString& file)
{
    constexpr int Dpi = 600;
    QPdfWriter writer(file);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setResolution(Dpi);
    // With no margins the painter's origin is the corner of the paper, which the label positions
    // below are measured from.
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    QFont font(QStringLiteral("MS Sans Serif"));
    // Eight points in device pixels: 8 * 600 / 72 is 66 in integer arithmetic.
    font.setPixelSize(8 * Dpi / 72);
    painter.setFont(font);
    const char* const fields[] = {"Cust Name", "Address1", "Address2", "Address3", "Address4", "Address5"};
    for (std::size_t i = 0; i < table.RecordCount(); ++i) {
        // A page holds 30 labels in three columns and ten rows. Record 34 has onPage 4, which is
        // column 1 (4 % 3) and row 1 (4 / 3), so left is about 1968 and top is 900 pixels.
        const std::size_t onPage = i % 30;
        // The writer already begins on its first page, so a break before record 0 would leave that
        // page blank. 10,000 labels take 334 pages.
        if (i > 0 && onPage == 0)
            writer.newPage();
        const double left = (0.188 + static_cast<double>(onPage % 3) * 2.749 + 33.0 / 96) * Dpi;
        const double top = (0.5 + static_cast<double>(onPage / 3)) * Dpi;
        for (int line = 0; line < 6; ++line) {
            const std::string_view text = table.Value(i, fields[line]);
            painter.drawText(QPointF(left, top + (6.0 + 14 * line + 11) / 96 * Dpi),
                             QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
        }
    }
}

double peakMegabytes()
{
    // The peak covers the whole life of the process, including earlier benchmarks, and never
    // falls. Linux gives ru_maxrss in kilobytes.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_LabelSheetToPdfAgainstPlainDrawing(benchmark::State& state)
{
    // Fonts and widgets need a QApplication, so this comes before the form is constructed.
    application();
    bexa::ReportPrinter::instance().setPageSize(QPageSize(QPageSize::Letter));
    bexa::ReportPrinter::instance().setResolution(600);
    constexpr std::size_t Labels = 10000;
    const std::filesystem::path file = customerFile("labels.bwc", Labels);
    const bexa::CustomerFile customers(file);
    bexa::TLabelForm form;
    // Fills the table before the loop, because the baseline runs first and draws from
    // form.Table().
    form.LoadCustomers(customers, file);
    form.ReportWorks1->SetDestination(bexa::dFile);
    form.ReportWorks1->SetFileName(QString::fromStdString((benchFolder() / "labels.prn").string()));
    const QString plain = QString::fromStdString((benchFolder() / "plain.pdf").string());
    bexa::bench::runAgainstBaseline(
        state, "labels_pdf_vs_plain_pdf",
        [&] {
            form.LoadCustomers(customers, file);
            form.RWLabels1.PrintLabels();
        },
        [&] { drawLabelTexts(form.Table(), plain); });
    state.counters["pages"] = form.ReportWorks1->PageTotal();
    state.counters["peak_MB"] = peakMegabytes();
}

// A CSV file of customers of about megabytes in size.
std::filesystem::path customerCsv(std::size_t megabytes)
{
    const std::filesystem::path file = benchFolder() / ("import-" + std::to_string(megabytes) + ".csv");
    std::ofstream out(file, std::ios::binary);
    std::size_t written = 0;
    // The shift binds tighter than the comparison, so 4 megabytes means 4,194,304 bytes. The last
    // line is written whole, and the file ends up at most one line short of nothing and one line
    // over the target.
    for (std::size_t i = 0; written < megabytes << 20; ++i) {
        const std::string line = "Customer " + std::to_string(i) + ",\"Company, " + std::to_string(i)
                                 + "\",1 Main St,Springfield,,,\r\n";
        out << line;
        written += line.size();
    }
    return file;
}

// Runs work in a child process; returns that process's peak resident memory in MB.
template <class Work>
double childPeakMegabytes(Work&& work)
{
    const pid_t child = ::fork();
    // The child leaves through _exit, which skips static destructors. With a normal exit it would
    // remove the scratch folder that the parent is still using.
    if (child == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    // A child that crashed or failed would give a meaningless peak, so the whole run stops.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_CsvImportPeakMemory(benchmark::State& state)
{
    const auto megabytes = static_cast<std::size_t>(state.range(0));
    const std::filesystem::path csv = customerCsv(megabytes);
    const bexa::CsvExchange<CustomerRecord> exchange(
        {bexa::CustomerCsvHeader.begin(), bexa::CustomerCsvHeader.end()});
    const std::filesystem::path target = benchFolder() / "imported-peak.bwc";
    double peak = 0;
    double idle = 0;
    for (auto _ : state) {
        std::filesystem::remove(target);
        const auto start = std::chrono::steady_clock::now();
        // The editor is built inside the child, so its memory counts there and is gone before the
        // next round. The time taken around this call includes the fork and the wait.
        peak = childPeakMegabytes([&] {
            bexa::SilentProgress progress;
            CustomerEditor editor(target);
            exchange.Import(csv, exchange.Check(csv), editor, progress);
        });
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // A child that does nothing shows the memory that comes with the fork alone. Subtracting
        // it leaves the import's share: a peak of 60 MB with an idle child at 45 MB would give
        // import_MB 15. It runs after the iteration time is set and so does not count in it.
        idle = childPeakMegabytes([] {});
    }
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(csv)) / (1 << 20);
    state.counters["peak_MB"] = peak;
    state.counters["idle_child_MB"] = idle;
    state.counters["import_MB"] = peak - idle;
    // Removed here rather than at exit, so that the files of the smaller sizes do not pile up
    // beside the 256 MB one.
    std::filesystem::remove(target);
    std::filesystem::remove(csv);
}

} // namespace

// Benchmarks run in the order of registration by default, so this one forks before the others have
// enlarged the process or started Qt. Each Arg is a file size in megabytes.
BENCHMARK(BM_CsvImportPeakMemory)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)
    ->Arg(4)->Arg(16)->Arg(64)->Arg(256);
// Manual time is needed because runAgainstBaseline reports only the subject's seconds. With ten
// iterations the median counter is ratios[5], the sixth smallest.
BENCHMARK(BM_PackAgainstCopy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_BackupAgainstCopy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_SearchLastAgainstRead)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_CsvAgainstPython)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_LabelSheetToPdfAgainstPlainDrawing)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

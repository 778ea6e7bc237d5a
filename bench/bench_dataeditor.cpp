// The data editor on 100,000 customers: pack and backup against one copy of the file, a
// search that finds the last record against one read of it, and CSV export plus import
// against Python's csv module reading and writing the same file.
#include "BaselineRatio.h"

#include "dataeditor/CsvExchange.h"
#include "dataeditor/RecordEditor.h"
#include "platform/core/WholeFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using bexa::CustomerEditor;
using bexa::CustomerRecord;

constexpr std::size_t Customers = 100000;

std::filesystem::path benchFolder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path path = std::filesystem::temp_directory_path()
                                     / ("bench-dataeditor-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// A file of 100,000 customers, the last one the only "Zebra Works".
std::filesystem::path customerFile(const std::string& name)
{
    const std::filesystem::path file = benchFolder() / name;
    std::filesystem::remove(file);
    std::vector<CustomerRecord> records(Customers);
    for (std::size_t i = 0; i < Customers; ++i) {
        records[i].Name = "Customer " + std::to_string(i);
        records[i].Lines = {"Company, " + std::to_string(i), "1 Main St", "Springfield", "", "", ""};
    }
    records.back().Lines[0] = "Zebra Works";
    bexa::CustomerFile(file).append(records);
    return file;
}

void copyOnce(const std::filesystem::path& from, const std::filesystem::path& to)
{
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
    exchange.Export(editor, csv, progress);
    const std::string python = std::string("/usr/bin/python3 ") + BEXA_CSV_PYTHON_SCRIPT + " "
                               + csv.string() + " " + (benchFolder() / "python.csv").string();
    bexa::bench::runAgainstBaseline(
        state, "csv_export_import_vs_python",
        [&] {
            exchange.Export(editor, csv, progress);
            std::filesystem::remove(benchFolder() / "imported.bwc");
            CustomerEditor target(benchFolder() / "imported.bwc");
            exchange.Import(bexa::WholeFile::read(csv).bytes, target, progress);
        },
        [&] { benchmark::DoNotOptimize(std::system(python.c_str())); });
}

} // namespace

BENCHMARK(BM_PackAgainstCopy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_BackupAgainstCopy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_SearchLastAgainstRead)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_CsvAgainstPython)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

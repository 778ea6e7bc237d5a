// Searching and summing a large invoice log: 100,000 invoices with 1,000,000 items.
// Each figure is timed against its baseline in the same run (cat or a read of the files, hot cache).

#include "bench/BaselineRatio.h"
#include "platform/core/LocaleInfo.h"
#include "records/InvoiceAmounts.h"
#include "records/InvoiceLogRoutines.h"
#include "records/SettingsCatalogue.h"
#include "viewer/LogModel.h"
#include "viewer/LogSearch.h"
#include "viewer/SalesSummary.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace bexa;

constexpr int InvoiceCount = 100'000;
constexpr int ItemsPerInvoice = 10;

std::string numberOf(int invoice)
{
    return "INV-" + std::to_string(100000 + invoice);
}

template <class Record>
void writeAll(const std::filesystem::path& file, int count, auto&& make)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::byte> block;
    for (int i = 0; i < count; ++i) {
        const std::size_t at = block.size();
        block.resize(at + Record::Size);
        make(i).encode(std::span(block).subspan(at, Record::Size));
        if (block.size() >= (std::size_t{8} << 20) || i + 1 == count) {
            if (::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
                std::abort();
            block.clear();
        }
    }
    ::close(fd);
}

// The log and item files, written once into a scratch folder removed at exit.
class BigLog {
public:
    BigLog()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "bexa-bench-XXXXXX").string();
        m_folder = ::mkdtemp(pattern.data());
        writeAll<InvoiceRecord>(logPath(), InvoiceCount, [](int i) {
            InvoiceRecord record;
            record.InvoiceNumber = numberOf(i);
            record.Seller.Name = "Bexa Supplies";
            record.Seller.Lines[0] = "12 Harbour Road";
            record.SoldTo.Name = "Customer " + std::to_string(i % 5000);
            record.SoldTo.Lines[0] = "Company " + std::to_string(i % 700);
            record.SoldTo.Lines[1] = std::to_string(i % 999) + " Main Street";
            record.BillTo = record.SoldTo;
            record.ShippingCost = i % 13;
            record.Credit = (i % 4 == 0) ? -10 : 0;
            record.InvoiceDate = 36000 + i * 0.01;
            record.CreditDate = record.InvoiceDate;
            record.InvoiceType = "INVOICE";
            record.Terms = i % 9 == 0 ? "PAID" : "NET 30";
            record.Notations = "Thank you for your business";
            return record;
        });
        writeAll<InvoiceItemRecord>(itemPath(), InvoiceCount * ItemsPerInvoice, [](int i) {
            InvoiceItemRecord item;
            item.InvoiceNumber = numberOf(i / ItemsPerInvoice);
            item.ProductID = "P-" + std::to_string(i % 3000);
            item.ProductName = "Product " + std::to_string(i % 3000);
            item.Description = "Standard description of a stocked product";
            item.Quantity = 1 + i % 5;
            item.UnitCost = 0.25L * (i % 400);
            item.Tax1 = 7;
            item.Tax2 = (i % 6 == 0) ? -10 : 0;
            return item;
        });
    }
    ~BigLog() { std::filesystem::remove_all(m_folder); }

    std::filesystem::path logPath() const { return m_folder / "12-1998.bwl"; }
    std::filesystem::path itemPath() const { return m_folder / "12-1998.bwi"; }

private:
    std::filesystem::path m_folder;
};

const BigLog& bigLog()
{
    static const BigLog log;
    return log;
}

// The whole-process cat of the files to /dev/null, started as a shell command.
void cat(std::initializer_list<std::filesystem::path> files)
{
    std::string command = "cat";
    for (const std::filesystem::path& file : files)
        command += " '" + file.string() + "'";
    if (std::system((command + " > /dev/null").c_str()) != 0)
        std::abort();
}

// A search of the log and its items. Goal: at most 1.2 x one cat of both files for a text,
// 1.5 x for a number (x_cat_median).
void search(benchmark::State& state, const char* text)
{
    LocaleInfo::setCurrent(LocaleInfo::us());
    const LogFile log(bigLog().logPath());
    const ItemFile items(bigLog().itemPath());
    bench::runAgainstBaseline(
        state, "x_cat",
        [&] {
            const SearchTerm term(text);
            benchmark::DoNotOptimize(LogSearch::matchingInvoices(log, term, false));
            benchmark::DoNotOptimize(LogSearch::numbersWithMatchingItems(items, term));
        },
        [] { cat({bigLog().logPath(), bigLog().itemPath()}); });
}

void BM_SearchText(benchmark::State& state)
{
    search(state, "Customer 4321");
}

void BM_SearchNumber(benchmark::State& state)
{
    search(state, "12.75");
}

// One read of a file in large blocks, as the scans read it.
void readWhole(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY);
    std::vector<std::byte> block(std::size_t{1} << 20);
    off_t at = 0;
    for (ssize_t got; (got = ::pread(fd, block.data(), block.size(), at)) > 0; at += got)
        benchmark::DoNotOptimize(block.data());
    ::close(fd);
}

// The digest of a month: 1,500 rows spread over the log. Goal: at most 1.2 x one read of
// both files (x_read_median).
void BM_DigestAmounts(benchmark::State& state)
{
    const LogFile log(bigLog().logPath());
    const ItemFile items(bigLog().itemPath());
    std::vector<std::string> rows;
    for (int i = 0; i < 1500; ++i)
        rows.push_back(numberOf(i * (InvoiceCount / 1500)));
    bench::runAgainstBaseline(
        state, "x_read", [&] { benchmark::DoNotOptimize(DigestAmountsOf(log, items, rows)); },
        [] {
            readWhole(bigLog().logPath());
            readWhole(bigLog().itemPath());
        });
}

// The last invoice of the log found by number. Goal: at most one cat of the log (x_cat_median).
void BM_FindLastInvoice(benchmark::State& state)
{
    const LogFile log(bigLog().logPath());
    const std::string last = numberOf(InvoiceCount - 1);
    InvoiceRecord record;
    bench::runAgainstBaseline(
        state, "x_cat", [&] { benchmark::DoNotOptimize(FindInvoice(log, last, record)); },
        [] { cat({bigLog().logPath()}); });
}

// The viewer opens the log with its item file and lists all invoices. Goal: at most 3 x one
// cat of both files (x_cat_median).
void BM_ViewerOpenAndListAll(benchmark::State& state)
{
    LocaleInfo::setCurrent(LocaleInfo::us());
    bench::runAgainstBaseline(
        state, "x_cat",
        [] {
            LogModel model;
            model.open(bigLog().logPath().string());
            benchmark::DoNotOptimize(model.listAll(true));
        },
        [] { cat({bigLog().logPath(), bigLog().itemPath()}); });
}

// The digest and the three charts of a month of 1,500 listed invoices, the files read
// again first. Goal: at most 2 x one read of both files (x_read_median).
void BM_ViewerDigestAndCharts(benchmark::State& state)
{
    LocaleInfo::setCurrent(LocaleInfo::us());
    std::vector<std::string> rows;
    for (int i = 0; i < 1500; ++i)
        rows.push_back(numberOf(i * (InvoiceCount / 1500)));
    const SettingsCatalogue settings(IniFile(bigLog().logPath().parent_path() / "bexawiz.ini"), SettingsReader::Viewer);
    bench::runAgainstBaseline(
        state, "x_read",
        [&] {
            LogModel model;
            model.open(bigLog().logPath().string());
            benchmark::DoNotOptimize(SalesSummary(model.snapshot(), rows, settings));
        },
        [] {
            readWhole(bigLog().logPath());
            readWhole(bigLog().itemPath());
        });
}

BENCHMARK(BM_SearchText)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_SearchNumber)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_DigestAmounts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_FindLastInvoice)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_ViewerOpenAndListAll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_ViewerDigestAndCharts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

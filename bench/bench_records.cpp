// Searching and summing a large invoice log: 100,000 invoices with 1,000,000 items.
// Each figure is timed against its baseline in the same run (cat or a read of the files, hot cache).

#include "bench/BaselineRatio.h"
#include "logs/FiledCopies.h"
#include "logs/LogModel.h"
#include "logs/LogSearch.h"
#include "logs/payment/InvoicePayment.h"
#include "logs/SalesSummary.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/ProgramFolder.h"
#include "records/InvoiceAmounts.h"
#include "records/InvoiceLogRoutines.h"
#include "records/SettingsCatalogue.h"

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
    // On disk before anything is timed: the kernel writing a fixture back meanwhile would
    // slow whatever flushes while it does.
    if (::fsync(fd) != 0)
        std::abort();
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

// December's log of 1,000 invoices, each filed also into the year's log of 100,000 as the
// wizard files them, in one folder; the same month's log alone in another.
class PaymentFolders {
public:
    static constexpr int YearInvoices = 100'000;
    static constexpr int MonthInvoices = 1'000;

    PaymentFolders()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "bexa-bench-payment-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data());
        std::filesystem::create_directories(withCopy());
        std::filesystem::create_directories(withoutCopy());
        constexpr int FirstOfMonth = YearInvoices - MonthInvoices;
        writeAll<InvoiceRecord>(withCopy() / "1998.bwl", YearInvoices, invoice);
        writeAll<InvoiceItemRecord>(withCopy() / "1998.bwi", YearInvoices * ItemsPerInvoice, item);
        for (const std::filesystem::path& folder : {withCopy(), withoutCopy()}) {
            writeAll<InvoiceRecord>(folder / "12-1998.bwl", MonthInvoices, [](int i) { return invoice(FirstOfMonth + i); });
            writeAll<InvoiceItemRecord>(folder / "12-1998.bwi", MonthInvoices * ItemsPerInvoice,
                                        [](int i) { return item(FirstOfMonth * ItemsPerInvoice + i); });
        }
    }
    ~PaymentFolders() { std::filesystem::remove_all(m_root); }

    std::filesystem::path withCopy() const { return m_root / "with-copy"; }
    std::filesystem::path withoutCopy() const { return m_root / "without-copy"; }

private:
    static InvoiceRecord invoice(int i)
    {
        InvoiceRecord record;
        record.InvoiceNumber = numberOf(i);
        record.SoldTo.Name = "Customer " + std::to_string(i % 5000);
        record.BillTo = record.SoldTo;
        // December 1998, where both logs hold it.
        record.InvoiceDate = 36130 + i % 30;
        record.InvoiceType = "INVOICE";
        record.Terms = "NET 30";
        return record;
    }
    static InvoiceItemRecord item(int i)
    {
        InvoiceItemRecord line;
        line.InvoiceNumber = numberOf(i / ItemsPerInvoice);
        line.ProductID = "P-" + std::to_string(i % 3000);
        line.Quantity = 1 + i % 5;
        line.UnitCost = 0.25L * (i % 400);
        line.Tax1 = 7;
        return line;
    }

    std::filesystem::path m_root;
};

// Made once: writing 300 MB of fixtures for each repetition kept the disk busy through
// the next repetition's payments.
const PaymentFolders& paymentFolders()
{
    static const PaymentFolders folders;
    return folders;
}

// A payment of 0.01 on the next invoice of the month's log, found with its copies as the
// viewer finds them.
void payNext(const std::filesystem::path& folder, int& next)
{
    ProgramFolder::setForTesting(folder);
    const std::filesystem::path month = folder / "12-1998.bwl";
    LogFile log = OpenLogFile(month);
    const ItemFile items = OpenItemFile(folder / "12-1998.bwi");
    LoadedInvoice shown;
    shown.index = static_cast<std::size_t>(next++ % PaymentFolders::MonthInvoices);
    shown.record = *log.read(shown.index);
    items.scan([&](std::size_t, std::span<const std::byte> bytes) {
        if (InvoiceItemRecord::numberOf(bytes) == shown.record.InvoiceNumber)
            shown.lines.push_back(InvoiceItemRecord::decode(bytes));
        return true;
    });
    const Money total = InvoiceTotalsOf(shown.record, shown.lines).total;
    const std::vector<LogFiles> copies = FiledCopies::of(month, shown.record);
    if (!InvoicePayment::record(log, items, shown, total, Money(0.01L), shown.record.InvoiceDate, "NET 30", copies))
        std::abort();
}

// A payment in the month's log whose invoice has a copy in the year's log of 100,000
// invoices. Goal: at most 1.2 x the same payment where the year's log is not there
// (x_without_copy_median).
void BM_PaymentWithYearCopy(benchmark::State& state)
{
    const PaymentFolders& folders = paymentFolders();
    int withCopy = 0;
    int withoutCopy = 0;
    bench::runAgainstBaseline(
        state, "x_without_copy", [&] { payNext(folders.withCopy(), withCopy); },
        [&] { payNext(folders.withoutCopy(), withoutCopy); });
}

BENCHMARK(BM_SearchText)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_SearchNumber)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_DigestAmounts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_FindLastInvoice)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_ViewerOpenAndListAll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_ViewerDigestAndCharts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_PaymentWithYearCopy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

} // namespace

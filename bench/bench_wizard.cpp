// The wizard's lookups and filing. Find-as-you-type over 100,000 customers and products is
// measured beside one sequential read of the same file (the baseline it must not exceed);
// filing one 20-item invoice (its number checked at Finish, then filed) into logs holding
// 100,000 invoices and 1,000,000 items beside filing into empty logs. The ratio to the
// baseline, measured in the same run, is printed as the counter "ratio"; "first_ratio" is
// the first invoice after the wizard starts, whose log the wizard reads while it is typed.
#include "platform/core/LocaleInfo.h"
#include "platform/core/ProgramFolder.h"
#include "records/CustomerRoutines.h"
#include "records/DataFile.h"
#include "wizard/CustomerIndex.h"
#include "wizard/InvoiceFiler.h"
#include "records/LogNumberIndex.h"
#include "wizard/ProductIndex.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace bexa;

constexpr std::size_t records = 100'000;

template <class Work>
double secondsFor(Work&& work, int times)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i)
        work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / times;
}

std::filesystem::path scratch(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("bench_wizard_" + name);
    std::filesystem::create_directories(folder);
    ProgramFolder::setForTesting(folder);
    return folder;
}

const std::filesystem::path& customerFile()
{
    static const std::filesystem::path file = [] {
        const std::filesystem::path path = scratch("lookup") / "many.bwc";
        std::filesystem::remove(path);
        CustomerFile customers = OpenCustomerFile(path);
        std::vector<CustomerRecord> all(records);
        for (std::size_t i = 0; i < records; ++i) {
            all[i].Name = "Contact " + std::to_string(i);
            all[i].Lines[0] = "Company " + std::to_string(i);
        }
        customers.append(std::span<const CustomerRecord>(all));
        return path;
    }();
    return file;
}

void readWholeFile(const CustomerFile& customers)
{
    std::size_t seen = 0;
    customers.scan([&](std::size_t, std::span<const std::byte>) {
        ++seen;
        return true;
    });
    benchmark::DoNotOptimize(seen);
}

void SequentialRead(benchmark::State& state)
{
    const CustomerFile customers = OpenCustomerFile(customerFile());
    for (auto _ : state)
        readWholeFile(customers);
}
BENCHMARK(SequentialRead)->Unit(benchmark::kMillisecond);

void FindAsYouTypeKeystroke(benchmark::State& state)
{
    const CustomerFile customers = OpenCustomerFile(customerFile());
    const CustomerIndex index(customers);
    for (auto _ : state)
        benchmark::DoNotOptimize(index.lastNameContaining("contact 4242"));
    const double keystroke = secondsFor([&] { benchmark::DoNotOptimize(index.lastNameContaining("contact 4242")); }, 20);
    state.counters["ratio"] = keystroke / secondsFor([&] { readWholeFile(customers); }, 20);
}
BENCHMARK(FindAsYouTypeKeystroke)->Unit(benchmark::kMillisecond);

void ProductIdKeystroke(benchmark::State& state)
{
    const std::filesystem::path folder = scratch("products");
    std::filesystem::remove(folder / "many.bwp");
    std::filesystem::remove(folder / "many.bwv");
    ProductFile products = OpenProductFile(folder / "many.bwp");
    std::vector<ProductRecord> all(records);
    for (std::size_t i = 0; i < records; ++i)
        all[i].ProductID = "P" + std::to_string(i);
    products.append(std::span<const ProductRecord>(all));
    const ProductIndex index(products, OpenKeywordFile(folder / "many.bwv"));
    for (auto _ : state)
        benchmark::DoNotOptimize(index.findByID("P99999"));
}
BENCHMARK(ProductIdKeystroke)->Unit(benchmark::kMillisecond);

FilingRequest twentyItems(const std::string& number)
{
    FilingRequest request;
    request.header.InvoiceNumber = number;
    request.header.InvoiceDate = 46'000;
    request.items.resize(20);
    for (InvoiceItemRecord& item : request.items)
        item.InvoiceNumber = number;
    return request;
}

void Filing(benchmark::State& state)
{
    const std::filesystem::path folder = scratch(state.range(0) ? "full" : "empty");
    const FilingRequest probe = twentyItems("probe");
    const std::filesystem::path log = InvoiceFiler::monthlyLog(probe.header.InvoiceDate);
    std::filesystem::remove(log);
    std::filesystem::remove(std::filesystem::path(log).replace_extension(".bwi"));
    if (state.range(0)) {
        LogFile headers = OpenLogFile(log);
        std::vector<InvoiceRecord> invoices(records);
        for (std::size_t i = 0; i < records; ++i)
            invoices[i].InvoiceNumber = "OLD" + std::to_string(i);
        headers.append(std::span<const InvoiceRecord>(invoices));
        ItemFile items = OpenItemFile(std::filesystem::path(log).replace_extension(".bwi"));
        std::vector<InvoiceItemRecord> lines(10 * records);
        items.append(std::span<const InvoiceItemRecord>(lines));
    }
    int n = 0;
    // An invoice as the wizard files it: its number checked at Finish, then filed.
    const auto finishAndFile = [&] {
        const FilingRequest request = twentyItems("NEW" + std::to_string(n++));
        benchmark::DoNotOptimize(InvoiceFiler::holdsNumber(log, request.header.InvoiceNumber));
        InvoiceFiler::file(request);
    };
    for (auto _ : state)
        finishAndFile();
    if (state.range(0)) {
        const double full = secondsFor(finishAndFile, 5);
        // The first invoice after the wizard starts: its log was read while it was typed, as
        // the wizard reads it from the item step on; what is timed is Finish and filing.
        constexpr int firstInvoices = 5;
        double first = 0;
        for (int i = 0; i < firstInvoices; ++i) {
            LogNumberIndex::shared().clear();
            LogNumberIndex::shared().preload(log);
            first += secondsFor(finishAndFile, 1) / firstInvoices;
        }
        scratch("baseline");
        std::filesystem::remove(InvoiceFiler::monthlyLog(probe.header.InvoiceDate));
        const double empty = secondsFor(finishAndFile, 5);
        state.counters["ratio"] = full / empty;
        state.counters["first_ratio"] = first / empty;
    }
}
BENCHMARK(Filing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

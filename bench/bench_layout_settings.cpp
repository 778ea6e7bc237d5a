// How long the invoice form spends reading its layout settings for one render, from the
// installed bexawiz.ini, and how long the Customize dialog takes to store a font.

#include "records/LayoutSettings.h"
#include "records/SettingsCatalogue.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace bexa;

// Both benchmarks work on this copy in the temp folder, so a stored font never reaches the ini
// file in the source tree.
std::filesystem::path scratchCopyOfDefaults()
{
    const std::filesystem::path defaults =
        std::filesystem::path(BEXA_BENCH_SOURCE_DIR) / "records/defaults/bexawiz.ini";
    const std::filesystem::path copy = std::filesystem::temp_directory_path() / "bench-bexawiz.ini";
    // Each call starts again from the defaults. Without overwrite_existing the second call would
    // throw, because the file from the first is still there.
    std::filesystem::copy_file(defaults, copy, std::filesystem::copy_options::overwrite_existing);
    return copy;
}

// Every layout key one invoice page reads: 114 reads.
int readLayout(const LayoutSettings& layout)
{
    // Every value read goes into one sum, flags as 0 or 1 and texts by their length, and the
    // caller hands it to DoNotOptimize. A getter left out of the sum could be optimized away and
    // its cost would vanish from the figure.
    int sum = 0;
    for (HeaderLine line : {HeaderLine::Company, HeaderLine::Address1, HeaderLine::Address2,
                            HeaderLine::Address3, HeaderLine::Address4, HeaderLine::Address5}) {
        sum += layout.headerTabPosition(line) + layout.headerLineFeeds(line) +
               layout.headerFont(line).size + layout.headerOnInvoice(line) +
               layout.headerOnEnvelope(line);
    }
    for (TextSection section : {TextSection::BillShip, TextSection::LineItems, TextSection::Notations,
                                TextSection::Statement, TextSection::NoAndDate,
                                TextSection::LineItemHeader})
        sum += layout.sectionFont(section).size;
    for (Heading column : {Heading::Qty, Heading::PartNumber, Heading::ProductName, Heading::Description,
                           Heading::UnitCost, Heading::Discount, Heading::Total})
        sum += layout.columnWidth(column, WidthSet::Custom);
    sum += layout.billToTabPosition() + layout.shipToTabPosition() + layout.maxLineItems() +
           layout.topMargin() + layout.bottomMargin(0) + layout.logoLeft() + layout.logoTop() +
           layout.logoOnInvoice() + layout.printerDpi() + layout.printerA4() +
           static_cast<int>(layout.logoName().size()) + static_cast<int>(layout.reprintNotice().size());
    for (SuppressedItem item : {SuppressedItem::InvoiceNumber, SuppressedItem::ShippingMethod,
                                SuppressedItem::CustomerID, SuppressedItem::PaymentTerms})
        sum += layout.suppressed(item);
    return sum;
}

void BM_ReadInvoiceLayout(benchmark::State& state)
{
    // The copy and the construction happen before the loop, so only the getters are timed. An
    // iteration is one full pass of readLayout.
    const LayoutSettings layout(IniFile(scratchCopyOfDefaults()), SettingsReader::InvoiceForm);
    for (auto _ : state)
        benchmark::DoNotOptimize(readLayout(layout));
}
BENCHMARK(BM_ReadInvoiceLayout)->Unit(benchmark::kMicrosecond);

void BM_StoreHeaderFont(benchmark::State& state)
{
    // This object is not const because the loop writes through it. Each iteration stores the same
    // font, so from the second one on the figure is for storing a value that is already set.
    LayoutSettings layout(IniFile(scratchCopyOfDefaults()), SettingsReader::Customize);
    for (auto _ : state)
        layout.setHeaderFont(HeaderLine::Company, {"Arial", 11, 1, 0});
}
BENCHMARK(BM_StoreHeaderFont)->Unit(benchmark::kMicrosecond);

} // namespace

// Filing an invoice (one log record and its ten item records) and rewriting a filed
// invoice in place, as the programs do them: locked, journaled for a rewrite, and on disk
// when they return. Each is timed against the same bytes written with plain pwrite at the
// same places without lock or sync, alternating in one loop; "x_unsynced" is the ratio.
#include "records/DataFile.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace bexa;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t ItemsPerInvoice = 10;

class ScratchFolder {
public:
    ScratchFolder()
    {
        // mkdtemp replaces the six X characters in place with a unique ending, so it needs a
        // writable string and not a literal.
        std::string pattern = (fs::temp_directory_path() / "bexa-bench-filing-XXXXXX").string();
        m_path = ::mkdtemp(pattern.data());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() { fs::remove_all(m_path); }

    fs::path operator/(const std::string& name) const { return m_path / name; }

private:
    fs::path m_path;
};

// The baseline: a file written with plain pwrite, at its end or at an index.
class PlainFile {
public:
    // Owns the descriptor until destruction, which is why copying is deleted: two owners would
    // close it twice.
    explicit PlainFile(const fs::path& path)
        : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        if (m_fd < 0)
            std::abort();
    }
    PlainFile(const PlainFile&) = delete;
    PlainFile& operator=(const PlainFile&) = delete;
    ~PlainFile() { ::close(m_fd); }

    template <class Record>
    void append(std::span<const Record> records) const
    {
        // The current file size is the offset for the new records. Nothing is locked between
        // reading the size and writing, so this relies on being the only writer.
        struct stat info {};
        ::fstat(m_fd, &info);
        put(info.st_size, encoded(records));
    }
    template <class Record>
    void write(std::size_t index, const Record& record) const
    {
        // Records have a fixed size, so record 3 starts at byte 3 * Record::Size. The file is
        // expected to hold that index already; pwrite past the end would leave a gap.
        put(static_cast<off_t>(index * Record::Size), encoded(std::span(&record, 1)));
    }

private:
    template <class Record>
    static std::vector<std::byte> encoded(std::span<const Record> records)
    {
        // All records go into one buffer, each encoded into its own slice of Record::Size bytes,
        // so that an append of any length is a single pwrite.
        std::vector<std::byte> bytes(records.size() * Record::Size);
        for (std::size_t i = 0; i < records.size(); ++i)
            records[i].encode(std::span(bytes).subspan(i * Record::Size, Record::Size));
        return bytes;
    }
    void put(off_t offset, const std::vector<std::byte>& bytes) const
    {
        // A short write counts as a failure too, since the baseline would then have written fewer
        // bytes than the subject.
        if (::pwrite(m_fd, bytes.data(), bytes.size(), offset) != static_cast<ssize_t>(bytes.size()))
            std::abort();
    }

    int m_fd;
};

InvoiceRecord invoice(int number)
{
    InvoiceRecord record;
    record.InvoiceNumber = "INV-" + std::to_string(number);
    record.Seller.Name = "Bexa Supplies";
    record.SoldTo.Name = "Ann Lee";
    record.SoldTo.Lines[1] = "1 Main Street";
    record.InvoiceType = "INVOICE";
    record.Terms = "NET 30";
    // The date and the number follow the round, so successive rounds do not write identical
    // records.
    record.InvoiceDate = 36000 + number;
    return record;
}

std::array<InvoiceItemRecord, ItemsPerInvoice> items(int number)
{
    std::array<InvoiceItemRecord, ItemsPerInvoice> lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i].InvoiceNumber = "INV-" + std::to_string(number);
        lines[i].ProductID = "P-" + std::to_string(i);
        lines[i].ProductName = "Widget";
        lines[i].Quantity = 2;
        lines[i].UnitCost = 19.5;
    }
    return lines;
}

// Times synced() and plain() alternately; the benchmark's time is synced()'s.
void alternate(benchmark::State& state, auto&& synced, auto&& plain)
{
    Clock::duration syncedTotal{};
    Clock::duration plainTotal{};
    int round = 0;
    for (auto _ : state) {
        ++round;
        // The reading in the middle ends the plain part and starts the synced one, so three clock
        // readings time both. Building the records happens inside the callbacks and counts on both
        // sides.
        const auto start = Clock::now();
        plain(round);
        const auto middle = Clock::now();
        synced(round);
        const auto end = Clock::now();
        plainTotal += middle - start;
        syncedTotal += end - middle;
        state.SetIterationTime(std::chrono::duration<double>(end - middle).count());
    }
    // This is the ratio of the totals, not the mean of the rounds' ratios, so long rounds weigh
    // more. Synced times of 10 and 12 ms against plain times of 1 and 3 ms give 22 / 4 = 5.5,
    // where the mean would be 7.
    state.counters["x_unsynced"] =
        static_cast<double>(syncedTotal.count()) / static_cast<double>(plainTotal.count());
}

void BM_FileInvoice(benchmark::State& state)
{
    // Declared first and so destroyed last, after the file objects below that work inside the
    // folder.
    const ScratchFolder folder;
    LogFile log(folder / "12-2026.bwl");
    ItemFile itemFile(folder / "12-2026.bwi");
    const PlainFile plainLog(folder / "plain.bwl");
    const PlainFile plainItems(folder / "plain.bwi");
    alternate(
        state,
        [&](int round) {
            log.append(invoice(round));
            const auto lines = items(round);
            itemFile.append(std::span<const InvoiceItemRecord>(lines));
        },
        [&](int round) {
            const InvoiceRecord record = invoice(round);
            // The span only points at the record, so it has to be a named variable that lives
            // until the write is done.
            plainLog.append(std::span(&record, 1));
            const auto lines = items(round);
            plainItems.append(std::span<const InvoiceItemRecord>(lines));
        });
}
BENCHMARK(BM_FileInvoice)->UseManualTime()->Unit(benchmark::kMillisecond);

// A payment: the invoice's record rewritten in a log of 1000 invoices.
void BM_RewriteInvoiceInPlace(benchmark::State& state)
{
    constexpr int Invoices = 1000;
    const ScratchFolder folder;
    LogFile log(folder / "12-2026.bwl");
    const PlainFile plainLog(folder / "plain.bwl");
    std::vector<InvoiceRecord> records;
    for (int i = 0; i < Invoices; ++i)
        records.push_back(invoice(i));
    // Both files get the same 1000 records before the timing starts, so every index used below
    // exists in each.
    log.append(std::span<const InvoiceRecord>(records));
    plainLog.append(std::span<const InvoiceRecord>(records));
    // Takes the invoice that belongs at the index being written: round 1 rewrites INV-1 at index
    // 1, and round 1000 wraps to INV-0 at index 0. Credit holds the full round, so when round 1001
    // returns to index 1 the bytes still change.
    const auto paid = [](int round) {
        InvoiceRecord record = invoice(round % Invoices);
        record.Terms = "PAID";
        record.Credit = round;
        return record;
    };
    alternate(
        state, [&](int round) { log.write(round % Invoices, paid(round)); },
        [&](int round) { plainLog.write(round % Invoices, paid(round)); });
}
BENCHMARK(BM_RewriteInvoiceInPlace)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

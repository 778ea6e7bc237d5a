#include "records/InvoiceAmounts.h"

#include "platform/core/BlockBuffer.h"
#include "records/InvoiceCalculator.h"
#include "records/NumberSet.h"
#include "records/StoredLines.h"

#include <algorithm>
#include <future>
#include <optional>

namespace bexa {

namespace {

struct InvoiceSums {
    InvoiceCalculator lines;
    bool inLog = false;
    Money shipping;
    Credit credit;

    InvoiceCalculator::Totals totals() const { return lines.finish(shipping, credit); }
};

// Shipping and credit of each number of the set from the first log record of that number.
void sumLogAmounts(const LogFile& log, const NumberSet& numbers, std::vector<InvoiceSums>& sums)
{
    std::size_t missing = sums.size();
    log.scan([&](std::size_t, std::span<const std::byte> bytes) {
        const std::optional<std::size_t> place = numbers.find(InvoiceRecord::numberOf(bytes));
        if (place && !sums[*place].inLog) {
            InvoiceSums& found = sums[*place];
            const auto [shipping, credit] = InvoiceRecord::amountsOf(bytes);
            found.inLog = true;
            found.shipping = Money(shipping);
            found.credit = Credit::fromStored(credit);
            --missing;
        }
        return missing > 0;
    });
}

// The lines of each number of the set, every item record of it in file order. The items of
// an invoice mostly follow one another: a record with the previous one's number field
// belongs to the same sums, found without hashing its number again.
void sumLines(const ItemFile& items, const NumberSet& numbers, std::vector<InvoiceSums>& sums)
{
    InvoiceSums* lastSums = nullptr;
    StoredLines lines;
    items.scanBlocks([&](std::size_t, std::span<const std::byte> block) {
        constexpr std::size_t Size = InvoiceItemRecord::Size;
        for (std::size_t at = 0; at < block.size(); at += Size) {
            const std::span<const std::byte> bytes = block.subspan(at, Size);
            BlockBuffer::prefetchAhead(block, at, Size);
            if (at == 0 || !InvoiceItemRecord::sameNumberField(bytes, block.subspan(at - Size, Size))) {
                const std::optional<std::size_t> place = numbers.find(InvoiceItemRecord::numberOf(bytes));
                lastSums = place ? &sums[*place] : nullptr;
            }
            if (lastSums != nullptr)
                lastSums->lines.add(lines.of(bytes));
        }
        return true;
    });
}

// The sums of each number of the set, by its place, from one pass over each file: the first
// log record of each number gives shipping and credit, every item record of it a line, in
// file order.
std::vector<InvoiceSums> sumInvoices(const LogFile& log, const ItemFile& items, const NumberSet& numbers)
{
    std::vector<InvoiceSums> sums(numbers.size());

    // The item file is the larger: its pass runs beside the log's, so a digest costs about
    // the read of the larger file rather than of both. The two passes fill different
    // members of each invoice's sums. Where no thread can be started, the item pass runs
    // here after the log's.
    std::future<void> itemPass = std::async(std::launch::async | std::launch::deferred,
                                            [&] { sumLines(items, numbers, sums); });
    sumLogAmounts(log, numbers, sums);
    itemPass.get();
    return sums;
}

InvoiceCalculator::Totals totalsOf(const LogFile& log, const ItemFile& items,
                                   std::string_view number)
{
    const std::string numbers[] = {std::string(number)};
    return sumInvoices(log, items, NumberSet(numbers)).front().totals();
}

} // namespace

Money InvoiceTotal(const LogFile& log, const ItemFile& items, std::string_view number)
{
    return totalsOf(log, items, number).total;
}

Money InvoiceBalance(const LogFile& log, const ItemFile& items, std::string_view number)
{
    return totalsOf(log, items, number).due;
}

InvoiceCalculator::Totals InvoiceTotalsOf(const InvoiceRecord& record, std::span<const InvoiceItemRecord> lines)
{
    InvoiceCalculator calculator;
    for (const InvoiceItemRecord& line : lines)
        calculator.addLine(line.Quantity, line.UnitCost, line.Tax1, line.Tax2);
    return calculator.finish(Money(record.ShippingCost), Credit::fromStored(record.Credit));
}

DigestAmounts DigestAmountsOf(const LogFile& log, const ItemFile& items,
                             std::span<const std::string> numbers)
{
    const NumberSet places(numbers);
    const std::vector<InvoiceSums> sums = sumInvoices(log, items, places);
    DigestAmounts amounts;
    amounts.balances.reserve(numbers.size());
    for (const std::string& number : numbers) {
        const InvoiceCalculator::Totals totals = sums[*places.find(number)].totals();
        amounts.salesTotal = amounts.salesTotal.plusUnrounded(totals.total);
        amounts.dueTotal = amounts.dueTotal.plusUnrounded(totals.due);
        amounts.balances.push_back(totals.due);
    }
    return amounts;
}

Money SumInvoiceTotals(const LogFile& log, const ItemFile& items, std::span<const std::string> numbers)
{
    return DigestAmountsOf(log, items, numbers).salesTotal;
}

Money SumInvoiceBalances(const LogFile& log, const ItemFile& items, std::span<const std::string> numbers)
{
    return DigestAmountsOf(log, items, numbers).dueTotal;
}

DateTimeValue EarliestDate(std::span<const DateTimeValue> dates)
{
    return dates.empty() ? 0 : *std::min_element(dates.begin(), dates.end());
}

DateTimeValue LatestDate(std::span<const DateTimeValue> dates)
{
    return dates.empty() ? 0 : *std::max_element(dates.begin(), dates.end());
}

} // namespace bexa

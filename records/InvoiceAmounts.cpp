#include "records/InvoiceAmounts.h"

#include "records/InvoiceCalculator.h"

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>

namespace bexa {

namespace {

struct InvoiceSums {
    InvoiceCalculator lines;
    bool inLog = false;
    Money shipping;
    Credit credit;

    InvoiceCalculator::Totals totals() const { return lines.finish(shipping, credit); }
};

// A hash of an invoice number from its length and last eight characters, where the
// numbers of one log differ: a few instructions per record, where a full string hash cost
// more than the summing. The high bits mix best.
struct NumberHash {
    std::size_t operator()(std::string_view number) const
    {
        std::uint64_t tail = 0;
        if (number.size() >= sizeof tail) {
            std::memcpy(&tail, number.data() + number.size() - sizeof tail, sizeof tail);
        } else {
            for (const char c : number)
                tail = (tail << 8) | static_cast<unsigned char>(c);
        }
        constexpr std::uint64_t GoldenRatio = 0x9E3779B97F4A7C15;
        const std::uint64_t mixed = (tail ^ number.size()) * GoldenRatio;
        return static_cast<std::size_t>(mixed ^ (mixed >> 32));
    }
};

using SumsByNumber = std::unordered_map<std::string_view, InvoiceSums, NumberHash>;

// Most records of a large log belong to none of the invoices asked for; two bits per
// number, from its hash and that hash mixed again, turn them away before the map is
// probed: a probe costs cache misses while the files stream through.
class NumberFilter {
public:
    explicit NumberFilter(const SumsByNumber& sums)
    {
        for (const auto& entry : sums) {
            const std::size_t hash = NumberHash{}(entry.first);
            m_bits.set(firstSlot(hash));
            m_bits.set(secondSlot(hash));
        }
    }
    bool mayHold(std::string_view number) const
    {
        const std::size_t hash = NumberHash{}(number);
        return m_bits.test(firstSlot(hash)) && m_bits.test(secondSlot(hash));
    }

private:
    static constexpr int SlotBits = 16;
    static constexpr std::size_t Bits = std::size_t{1} << SlotBits;

    static std::size_t firstSlot(std::size_t hash) { return hash >> (64 - SlotBits); }
    // The hash mixed again: its lower bits depend on only part of the number.
    static std::size_t secondSlot(std::size_t hash)
    {
        constexpr std::uint64_t OtherOddFactor = 0xC2B2AE3D27D4EB4F;
        return (hash * OtherOddFactor) >> (64 - SlotBits);
    }

    std::bitset<Bits> m_bits;
};

// One pass over each file for any number of invoices: the first log record of each
// number gives shipping and credit, every item record of it a line, in file order.
SumsByNumber sumInvoices(const LogFile& log, const ItemFile& items,
                         std::span<const std::string_view> numbers)
{
    SumsByNumber sums;
    for (const std::string_view number : numbers)
        sums.try_emplace(number);

    const NumberFilter filter(sums);
    std::size_t missing = sums.size();
    log.scan([&](std::size_t, std::span<const std::byte> bytes) {
        const std::string_view number = InvoiceRecord::numberOf(bytes);
        if (!filter.mayHold(number))
            return true;
        const auto found = sums.find(number);
        if (found != sums.end() && !found->second.inLog) {
            const auto [shipping, credit] = InvoiceRecord::amountsOf(bytes);
            found->second.inLog = true;
            found->second.shipping = Money(shipping);
            found->second.credit = Credit::fromStored(credit);
            --missing;
        }
        return missing > 0;
    });

    // The items of an invoice mostly follow one another: the sums found for the previous
    // number serve again without a lookup.
    std::optional<std::string> lastNumber;
    InvoiceSums* lastSums = nullptr;
    items.scan([&](std::size_t, std::span<const std::byte> bytes) {
        const std::string_view number = InvoiceItemRecord::numberOf(bytes);
        if (!filter.mayHold(number))
            return true;
        if (number != lastNumber) {
            const auto found = sums.find(number);
            lastNumber = number;
            lastSums = found != sums.end() ? &found->second : nullptr;
        }
        if (lastSums != nullptr) {
            const auto [quantity, tax1, tax2, unitCost] = InvoiceItemRecord::amountsOf(bytes);
            lastSums->lines.addLine(quantity, unitCost, tax1, tax2);
        }
        return true;
    });
    return sums;
}

InvoiceCalculator::Totals totalsOf(const LogFile& log, const ItemFile& items,
                                   std::string_view number)
{
    const std::string_view keys[] = {number};
    return sumInvoices(log, items, keys).at(number).totals();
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

DigestAmounts DigestAmountsOf(const LogFile& log, const ItemFile& items,
                             std::span<const std::string> numbers)
{
    const std::vector<std::string_view> keys(numbers.begin(), numbers.end());
    const SumsByNumber sums = sumInvoices(log, items, keys);
    DigestAmounts amounts;
    amounts.balances.reserve(numbers.size());
    for (const std::string& number : numbers) {
        const InvoiceCalculator::Totals totals = sums.at(number).totals();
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

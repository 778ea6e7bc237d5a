#include "records/InvoiceAmounts.h"

#include "records/InvoiceCalculator.h"

#include <algorithm>
#include <bitset>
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

using SumsByNumber = std::unordered_map<std::string_view, InvoiceSums>;

// Most records of a large log belong to none of the invoices asked for; a bit per hash
// value turns them away before the map is probed.
class NumberFilter {
public:
    explicit NumberFilter(const SumsByNumber& sums)
    {
        for (const auto& entry : sums)
            m_bits.set(slot(entry.first));
    }
    bool mayHold(std::string_view number) const { return m_bits.test(slot(number)); }

private:
    static constexpr std::size_t Bits = std::size_t{1} << 16;
    static std::size_t slot(std::string_view number) { return std::hash<std::string_view>{}(number) % Bits; }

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
            const InvoiceRecord record = InvoiceRecord::decode(bytes);
            found->second.inLog = true;
            found->second.shipping = Money(record.ShippingCost);
            found->second.credit = Credit::fromStored(record.Credit);
            --missing;
        }
        return missing > 0;
    });

    items.scan([&](std::size_t, std::span<const std::byte> bytes) {
        const std::string_view number = InvoiceItemRecord::numberOf(bytes);
        if (!filter.mayHold(number))
            return true;
        const auto found = sums.find(number);
        if (found != sums.end()) {
            const InvoiceItemRecord item = InvoiceItemRecord::decode(bytes);
            found->second.lines.addLine(item.Quantity, item.UnitCost, item.Tax1, item.Tax2);
        }
        return true;
    });
    return sums;
}

template <class Amount>
Money sumOverRows(const LogFile& log, const ItemFile& items,
                        std::span<const std::string> numbers, Amount amount)
{
    std::vector<std::string_view> keys(numbers.begin(), numbers.end());
    const SumsByNumber sums = sumInvoices(log, items, keys);
    Money sum;
    for (const std::string& number : numbers)
        sum = sum.plusUnrounded(amount(sums.at(number).totals()));
    return sum;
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

Money SumInvoiceTotals(const LogFile& log, const ItemFile& items,
                             std::span<const std::string> numbers)
{
    return sumOverRows(log, items, numbers,
                       [](const InvoiceCalculator::Totals& totals) { return totals.total; });
}

Money SumInvoiceBalances(const LogFile& log, const ItemFile& items,
                               std::span<const std::string> numbers)
{
    return sumOverRows(log, items, numbers,
                       [](const InvoiceCalculator::Totals& totals) { return totals.due; });
}

std::vector<Money> InvoiceBalances(const LogFile& log, const ItemFile& items,
                                         std::span<const std::string> numbers)
{
    const std::vector<std::string_view> keys(numbers.begin(), numbers.end());
    const SumsByNumber sums = sumInvoices(log, items, keys);
    std::vector<Money> balances;
    balances.reserve(numbers.size());
    for (const std::string& number : numbers)
        balances.push_back(sums.at(number).totals().due);
    return balances;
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

#include "viewer/SalesSummary.h"

#include "platform/core/DateText.h"
#include "platform/core/Formatting.h"
#include "records/StringHelpers.h"
#include "viewer/LogQueries.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

namespace bexa {

namespace {

// Adds value to the total of name, the name added at the end when it is new; names equal
// ignoring case are one.
class NamedTotals {
public:
    explicit NamedTotals(std::vector<SalesSummary::NamedTotal>& totals)
        : m_totals(totals)
    {
    }

    void add(std::string_view name, double value)
    {
        const auto [entry, added] = m_indexes.try_emplace(UpCaseString(name), m_totals.size());
        if (added)
            m_totals.push_back({std::string(name), 0});
        m_totals[entry->second].total += value;
    }

private:
    std::vector<SalesSummary::NamedTotal>& m_totals;
    std::unordered_map<std::string, std::size_t> m_indexes;
};

std::string dayLabel(DateTimeValue date)
{
    return DateText("mm/dd/yy", date);
}

} // namespace

SalesSummary::SalesSummary(const LogSnapshot& snapshot, const std::vector<std::string>& listed)
{
    const LogImage& log = snapshot.log();
    if (log.count() == 0)
        return;
    const NumberSet chosen(listed);
    const std::vector<std::vector<ItemBytes>> lines = snapshot.itemBytesOfEach(chosen);
    NamedTotals products(m_products);
    NamedTotals customers(m_customers);

    DateTimeValue dayDate = log.read(0).InvoiceDate;
    Money dayTotal;
    int dayCounter = 0;
    log.scan([&](std::size_t, std::span<const std::byte> bytes) {
        const std::optional<std::size_t> place = chosen.find(InvoiceRecord::numberOf(bytes));
        if (!place)
            return true;
        const InvoiceRecord record = InvoiceRecord::decode(bytes);
        if (!IsSalesDocument(record.InvoiceType))
            return true;
        if (!SameDay(dayDate, record.InvoiceDate)) {
            ++dayCounter;
            if (dayTotal.isPositive())
                m_bars.push_back({dayCounter, dayTotal.value(), dayLabel(dayDate)});
            dayDate = record.InvoiceDate;
            dayTotal = Money();
        }
        TDigestRow row;
        row.InvoiceNumber = record.InvoiceNumber;
        row.CustomerName = record.SoldTo.Name;
        row.InvoiceDate = record.InvoiceDate;
        row.Status = record.Terms;
        for (const ItemBytes& item : lines[*place]) {
            ++row.ItemCount;
            const auto [quantity, tax1, tax2, unitCost] = InvoiceItemRecord::amountsOf(item);
            const Money line(((tax2 * 0.01L) + (tax1 * 0.01L + 1)) * (quantity * unitCost));
            products.add(InvoiceItemRecord::productNameOf(item), static_cast<double>(line.value()));
            row.Total = row.Total.plusUnrounded(line);
        }
        dayTotal = dayTotal.plusUnrounded(row.Total);
        customers.add(record.SoldTo.Name, static_cast<double>(row.Total.value()));
        m_grandTotal = m_grandTotal.plusUnrounded(row.Total);
        m_rows.push_back(std::move(row));
        return true;
    });
    if (!m_rows.empty() && dayTotal.isPositive())
        m_bars.push_back({dayCounter + 1, dayTotal.value(), dayLabel(m_rows.back().InvoiceDate)});
}

std::vector<SalesSummary::NamedTotal> SalesSummary::slices(const std::vector<NamedTotal>& totals)
{
    std::vector<NamedTotal> positive;
    double sum = 0;
    for (const NamedTotal& entry : totals) {
        if (entry.total > 0) {
            positive.push_back(entry);
            sum += entry.total;
        }
    }
    // The largest keep their slices; the smallest share one, so every slice can be read.
    std::vector<double> sizes;
    for (const NamedTotal& entry : positive)
        sizes.push_back(entry.total);
    std::ranges::sort(sizes, std::greater<>());
    const double smallestKept =
        std::max(sizes.size() > MaxSlices ? sizes[MaxSlices - 1] : 0.0, sum * MinSliceShare);
    std::vector<NamedTotal> shown;
    NamedTotal other{otherName, 0};
    for (const NamedTotal& entry : positive) {
        if (entry.total >= smallestKept && shown.size() < MaxSlices - 1)
            shown.push_back(entry);
        else
            other.total += entry.total;
    }
    if (other.total > 0) {
        if (shown.size() + 1 == positive.size())
            return positive;
        shown.push_back(other);
    }
    return shown;
}

std::string SalesSummary::titleStart(const std::string& listTitle) const
{
    return "Invoice Totals " + Format::formatMoney(m_grandTotal.value()) + " without shipping matching \"" + listTitle
        + "\"";
}

std::string SalesSummary::byDateTitle(const std::string& listTitle, DateTimeValue firstDate,
                                      DateTimeValue lastDate) const
{
    return titleStart(listTitle) + " (" + DateText("mm/dd/yyyy", firstDate) + " to "
        + DateText("mm/dd/yyyy", lastDate) + ")";
}

std::string SalesSummary::byProductTitle(const std::string& listTitle) const
{
    return titleStart(listTitle) + " (Listed by Product)";
}

std::string SalesSummary::byCustomerTitle(const std::string& listTitle) const
{
    return titleStart(listTitle) + " (Listed by Customer)";
}

} // namespace bexa

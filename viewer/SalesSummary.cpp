/*
 * Totals a log's listed sales invoices once, then shapes those totals for charts. The constructor
 * does the heavy work: it streams the log's records, computes the listed invoices from their item
 * lines, and in one pass builds the rows, day bars, product and customer totals and grand total.
 * The other methods work from what that pass left behind: monthBars regroups the day bars, slices
 * condenses a list of named totals for a pie, and the title methods start from the grand total.
 */
#include "viewer/SalesSummary.h"

#include "platform/core/Formatting.h"
#include "records/Credit.h"
#include "records/InvoiceCalculator.h"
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
        // The index is stored, not a pointer, because push_back may move the entries. The first
        // spelling met is the one kept: "Acme" 10 followed by "ACME" 5 gives one entry, "Acme"
        // with 15.
        const auto [entry, added] = m_indexes.try_emplace(UpCaseString(name), m_totals.size());
        if (added)
            m_totals.push_back({std::string(name), 0});
        m_totals[entry->second].total += value;
    }

private:
    std::vector<SalesSummary::NamedTotal>& m_totals;
    std::unordered_map<std::string, std::size_t> m_indexes;
};

} // namespace

// An empty log leaves all results empty. Otherwise the order of the log's records decides the
// order of rows and bars, while the list merely says which invoices count.
SalesSummary::SalesSummary(const LogSnapshot& snapshot, const std::vector<std::string>& listed,
                           const SettingsCatalogue& settings)
    : m_settings(settings)
{
    const LogImage& log = snapshot.log();
    if (log.count() == 0)
        return;
    const NumberSet chosen(listed);
    const std::vector<std::vector<ItemBytes>> lines = snapshot.itemBytesOfEach(chosen);
    NamedTotals products(m_products);
    NamedTotals customers(m_customers);

    // Days are counted from the log's first record, listed or not. If no listed sale falls on that
    // day, the first change of day still raises the counter, so x 1 stays empty.
    DateTimeValue dayDate = log.readOne(0).InvoiceDate;
    Money dayTotal;
    int dayCounter = 0;
    // Passed through in blocks: the summary keeps nothing of most records, so a log not
    // read yet is not read whole for it.
    const auto summarize = [&](std::span<const std::byte> bytes) {
        const std::optional<std::size_t> place = chosen.find(InvoiceRecord::numberOf(bytes));
        if (!place)
            return;
        const InvoiceRecord record = InvoiceRecord::decode(bytes);
        if (!IsSalesDocument(record.InvoiceType))
            return;
        TDigestRow row;
        std::vector<std::pair<std::string_view, Money>> lineTotals;
        // Amounts are gathered in locals first, so an invoice that cannot be computed is noted in
        // m_leftOut without having touched a day, product, customer or grand total.
        const std::optional<UncomputableInvoice> failure =
            UncomputableInvoice::whenComputing(record.InvoiceNumber, [&] {
                InvoiceCalculator invoice;
                for (const ItemBytes& item : lines[*place]) {
                    const auto [quantity, tax1, tax2, unitCost] = InvoiceItemRecord::amountsOf(item);
                    // Both taxes apply to the net amount and are added, not compounded: 2 at 50
                    // with taxes of 10 and 5 gives 1.15 * 100 = 115.
                    const Money line(((tax2 * 0.01L) + (tax1 * 0.01L + 1)) * (quantity * unitCost));
                    lineTotals.emplace_back(InvoiceItemRecord::productNameOf(item), line);
                    row.Total = row.Total.plusUnrounded(line);
                    invoice.addLine(quantity, unitCost, tax1, tax2);
                }
                // The digest prints each invoice's balance, so shipping and credit must
                // compute as well.
                invoice.finish(Money(record.ShippingCost), Credit::fromStored(record.Credit));
            });
        if (failure) {
            m_leftOut.push_back(*failure);
            return;
        }
        // A change of day closes the day before it. The counter rises even when that day's total
        // is not positive, which is what leaves the gap. Comparison is with the previous counted
        // invoice alone, so a day that returns later in the log gets a second bar.
        if (!SameDay(dayDate, record.InvoiceDate)) {
            ++dayCounter;
            if (dayTotal.isPositive())
                addBar(dayCounter, dayTotal, dayDate);
            dayDate = record.InvoiceDate;
            dayTotal = Money();
        }
        row.InvoiceNumber = record.InvoiceNumber;
        row.CustomerName = record.SoldTo.Name;
        row.InvoiceDate = record.InvoiceDate;
        row.Status = record.Terms;
        row.ItemCount = static_cast<int>(lineTotals.size());
        for (const auto& [name, line] : lineTotals)
            products.add(name, static_cast<double>(line.value()));
        dayTotal = dayTotal.plusUnrounded(row.Total);
        customers.add(record.SoldTo.Name, static_cast<double>(row.Total.value()));
        m_grandTotal = m_grandTotal.plusUnrounded(row.Total);
        m_rows.push_back(std::move(row));
    };
    log.passBlocks([&](std::size_t, std::span<const std::byte> block) {
        // A block must hold whole records, since subspan may not reach past its end.
        for (std::size_t at = 0; at < block.size(); at += InvoiceRecord::Size)
            summarize(block.subspan(at, InvoiceRecord::Size));
        return true;
    });
    // No later record closes the last day, so its bar is added here, one position after the days
    // already counted.
    if (!m_rows.empty() && dayTotal.isPositive())
        addBar(dayCounter + 1, dayTotal, m_rows.back().InvoiceDate);
}

void SalesSummary::addBar(int x, Money total, DateTimeValue day)
{
    // m_bars and m_barDays grow together; monthBars reads both by the same index.
    m_bars.push_back({x, total.value(), m_settings.dateText(day)});
    m_barDays.push_back(day);
}

std::vector<SalesSummary::DayBar> SalesSummary::monthBars() const
{
    std::vector<DayBar> months;
    std::optional<std::pair<int, int>> month;
    for (std::size_t i = 0; i < m_bars.size(); ++i) {
        // A damaged date has a month of its own.
        const DateTimeValue day = m_barDays[i];
        const CalendarDate date = DateTime::isInCalendar(day) ? DateTime::decodeDate(day) : CalendarDate{0, 0, 0};
        // The empty optional differs from any month, so the first bar always opens an entry before
        // back() is used. Months are numbered as they come, without gaps: bars in January and
        // March land at x 1 and 2.
        if (month != std::pair(date.year, date.month)) {
            month = std::pair(date.year, date.month);
            months.push_back({static_cast<int>(months.size()) + 1, 0, m_settings.monthText(day)});
        }
        months.back().total += m_bars[i].total;
    }
    return months;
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
    // Two limits apply and the stricter wins: the size of the MaxSlices-th largest entry, once
    // there are more than MaxSlices, and the minimum share of the sum.
    const double smallestKept =
        std::max(sizes.size() > MaxSlices ? sizes[MaxSlices - 1] : 0.0, sum * MinSliceShare);
    std::vector<NamedTotal> shown;
    NamedTotal other{otherName, 0};
    for (const NamedTotal& entry : positive) {
        // One place is held back for the shared slice, which also settles ties. Were MaxSlices 3
        // and the share limit low, 50, 30, 20, 20 would give 50, 30 and a shared 40.
        if (entry.total >= smallestKept && shown.size() < MaxSlices - 1)
            shown.push_back(entry);
        else
            other.total += entry.total;
    }
    if (other.total > 0) {
        // A single entry left over would take up one slice either way, so it keeps its own name.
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
    return titleStart(listTitle) + " (" + m_settings.dateText(firstDate) + " to " + m_settings.dateText(lastDate)
        + ")";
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

#include "logs/SalesSummary.h"

#include "logs/LogQueries.h"
#include "platform/core/BlockBuffer.h"
#include "platform/core/DateText.h"
#include "platform/core/Formatting.h"
#include "records/Credit.h"
#include "records/InvoiceCalculator.h"
#include "records/StringHelpers.h"

#include <algorithm>
#include <array>
#include <exception>
#include <future>
#include <numeric>
#include <tuple>

namespace bexa {

void SalesSummary::NamedTotals::add(std::string_view name, double value)
{
    const auto [entry, added] = m_indexes.try_emplace(UpCaseString(name), m_totals.size());
    if (added)
        m_totals.push_back({std::string(name), 0});
    m_totals[entry->second].total += value;
}

SalesSummary::SalesSummary(const LogSnapshot& snapshot, const std::vector<std::string>& listed,
                           const SettingsCatalogue& settings)
    : m_settings(settings)
    , m_dateFormat(settings.dateFormat())
{
    const LogImage& log = snapshot.log();
    if (log.count() == 0)
        return;
    const NumberSet chosen(listed);
    // The two files are passed side by side: the lines of the listed invoices on a second
    // thread, while this one keeps their log records in log order, so the summary costs
    // about one pass of the larger file. Where no thread can be started, the item pass runs
    // when its lines are asked for.
    std::future<std::vector<std::vector<ItemBytes>>> itemPass =
        std::async(std::launch::async | std::launch::deferred, [&] { return snapshot.itemBytesOfEach(chosen); });
    struct Listed {
        std::array<std::byte, InvoiceRecord::Size> bytes;
        std::size_t place;
    };
    std::vector<Listed> records;
    std::exception_ptr logFailure;
    try {
        m_dayDate = log.readOne(0).InvoiceDate;
        // Passed through in blocks: the summary keeps nothing of most records, so a log not
        // read yet is not read whole for it.
        log.passBlocks([&](std::size_t, std::span<const std::byte> block) {
            for (std::size_t at = 0; at < block.size(); at += InvoiceRecord::Size) {
                const std::span<const std::byte> bytes = block.subspan(at, InvoiceRecord::Size);
                BlockBuffer::prefetchAhead(block, at, InvoiceRecord::Size);
                if (const std::optional<std::size_t> place = chosen.find(InvoiceRecord::numberOf(bytes))) {
                    records.push_back({{}, *place});
                    std::ranges::copy(bytes, records.back().bytes.begin());
                }
            }
            return true;
        });
    } catch (...) {
        logFailure = std::current_exception();
    }
    // An item file that cannot be read is told first, as when its pass came first.
    const std::vector<std::vector<ItemBytes>> lines = itemPass.get();
    if (logFailure)
        std::rethrow_exception(logFailure);
    for (const Listed& record : records)
        accumulate(InvoiceRecord::decode(record.bytes), lines[record.place]);
    if (!m_rows.empty() && m_dayTotal.isPositive())
        addBar(m_dayCounter + 1, m_dayTotal, m_rows.back().InvoiceDate);
}

void SalesSummary::accumulate(const InvoiceRecord& record, const std::vector<ItemBytes>& items)
{
    if (!IsSalesDocument(record.InvoiceType))
        return;
    TDigestRow row;
    std::vector<std::pair<std::string_view, Money>> lineTotals;
    const std::optional<UncomputableInvoice> failure =
        UncomputableInvoice::whenComputing(record.InvoiceNumber, [&] {
            InvoiceCalculator invoice;
            for (const ItemBytes& item : items) {
                const InvoiceCalculator::Line& line = m_lines.of(item);
                invoice.add(line);
                lineTotals.emplace_back(InvoiceItemRecord::productNameOf(item), Money::ofCents(line.totalCents));
            }
            // What the invoice prints above its shipping. The digest prints each invoice's
            // balance, so shipping and credit must compute as well.
            row.Total = invoice.subtotal() + invoice.tax1Total() + invoice.tax2Total();
            invoice.finish(Money(record.ShippingCost), Credit::fromStored(record.Credit));
        });
    if (failure) {
        m_leftOut.push_back(*failure);
        return;
    }
    if (!SameDay(m_dayDate, record.InvoiceDate)) {
        ++m_dayCounter;
        if (m_dayTotal.isPositive())
            addBar(m_dayCounter, m_dayTotal, m_dayDate);
        m_dayDate = record.InvoiceDate;
        m_dayTotal = Money();
    }
    row.InvoiceNumber = record.InvoiceNumber;
    row.CustomerName = record.SoldTo.Name;
    row.InvoiceDate = record.InvoiceDate;
    row.Status = record.Terms;
    row.ItemCount = static_cast<int>(lineTotals.size());
    for (const auto& [name, line] : lineTotals)
        m_productTotals.add(name, static_cast<double>(line.value()));
    m_dayTotal = m_dayTotal.plusUnrounded(row.Total);
    m_customerTotals.add(record.SoldTo.Name, static_cast<double>(row.Total.value()));
    m_grandTotal = m_grandTotal.plusUnrounded(row.Total);
    m_rows.push_back(std::move(row));
}

void SalesSummary::addBar(int x, Money total, DateTimeValue day)
{
    m_bars.push_back({x, total.value(), DateText(m_dateFormat, day)});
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
    // The largest keep their slices, equal ones in the order of their names; the smallest
    // share one, so every slice can be read.
    std::vector<std::size_t> bySize(positive.size());
    std::iota(bySize.begin(), bySize.end(), std::size_t{0});
    std::ranges::sort(bySize, [&](std::size_t a, std::size_t b) {
        return std::tie(positive[b].total, positive[a].name) < std::tie(positive[a].total, positive[b].name);
    });
    std::vector<bool> kept(positive.size(), false);
    for (std::size_t rank = 0; rank < bySize.size() && rank < MaxSlices - 1; ++rank) {
        const std::size_t i = bySize[rank];
        kept[i] = positive[i].total >= sum * MinSliceShare;
    }
    std::vector<NamedTotal> shown;
    NamedTotal other{otherName, 0};
    for (std::size_t i = 0; i < positive.size(); ++i) {
        if (kept[i])
            shown.push_back(positive[i]);
        else
            other.total += positive[i].total;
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

#pragma once

#include "invoice/InvoiceDocument.h"
#include "logs/LogSnapshot.h"
#include "platform/core/DateTime.h"
#include "records/Money.h"
#include "records/SettingsCatalogue.h"
#include "records/StoredLines.h"
#include "records/UncomputableInvoice.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bexa {

// The digest and the three sales charts of the listed invoices, made in one pass over the
// log: a row per listed sales document, a bar per day with sales, and the sales of each
// product and each customer. Each line counts as the invoice prints it: its amount after
// discount and its taxes, each to the cent; shipping and credits are left out. An invoice whose amounts cannot be
// computed is left out of all of them and named in leftOut(). Dates read as the settings'
// [Formats] Date gives them.
class SalesSummary {
public:
    struct DayBar {
        int x = 0;
        long double total = 0;
        // The day, or the month of a month's bar, as the settings format dates.
        std::string label;
        friend bool operator==(const DayBar&, const DayBar&) = default;
    };
    // A name with its sales; names equal ignoring case share one entry, named as first met.
    struct NamedTotal {
        std::string name;
        double total = 0;
        friend bool operator==(const NamedTotal&, const NamedTotal&) = default;
    };

    // Rows for the log records whose number is listed (compared exactly) and whose title is
    // a sales document, in log order.
    SalesSummary(const LogSnapshot& snapshot, const std::vector<std::string>& listed,
                 const SettingsCatalogue& settings);

    const std::vector<TDigestRow>& rows() const { return m_rows; }
    const std::vector<DayBar>& bars() const { return m_bars; }
    // The day bars summed by month, one bar each from x 1, labelled with the month.
    std::vector<DayBar> monthBars() const;
    // Listed sales documents left out because their amounts cannot be computed, in log order.
    const std::vector<UncomputableInvoice>& leftOut() const { return m_leftOut; }
    const std::vector<NamedTotal>& products() const { return m_productTotals.entries(); }
    const std::vector<NamedTotal>& customers() const { return m_customerTotals.entries(); }
    Money grandTotal() const { return m_grandTotal; }

    // Products and customers with sales above 0, in order of first appearance; past the
    // MaxSlices - 1 largest (equal totals ranked by name), and below MinSliceShare of the
    // whole, they share one slice named "Other" at the end (a single one keeps its own).
    static constexpr std::size_t MaxSlices = 10;
    static constexpr double MinSliceShare = 0.02;
    static inline const std::string otherName = "Other";
    static std::vector<NamedTotal> slices(const std::vector<NamedTotal>& totals);

    // The chart titles: "Invoice Totals $1,234.50 without shipping matching "title" ..."
    // with the listing's title and the log's first and last invoice dates. The charts sum
    // lines and taxes; the digest's total adds shipping, so the title says which it shows.
    std::string byDateTitle(const std::string& listTitle, DateTimeValue firstDate,
                            DateTimeValue lastDate) const;
    std::string byProductTitle(const std::string& listTitle) const;
    std::string byCustomerTitle(const std::string& listTitle) const;

private:
    // Totals by name in order of first appearance; names equal ignoring case are one.
    class NamedTotals {
    public:
        void add(std::string_view name, double value);
        const std::vector<NamedTotal>& entries() const { return m_totals; }

    private:
        std::vector<NamedTotal> m_totals;
        std::unordered_map<std::string, std::size_t> m_indexes;
    };

    // Adds one log record: a row, its day's sales and its products' and customer's.
    void accumulate(const InvoiceRecord& record, const std::vector<ItemBytes>& items);
    std::string titleStart(const std::string& listTitle) const;
    void addBar(int x, Money total, DateTimeValue day);

    SettingsCatalogue m_settings;
    // The settings' date format, read once for the bars of the pass.
    std::string m_dateFormat;
    StoredLines m_lines;
    std::vector<TDigestRow> m_rows;
    std::vector<DayBar> m_bars;
    // The day of each bar.
    std::vector<DateTimeValue> m_barDays;
    std::vector<UncomputableInvoice> m_leftOut;
    NamedTotals m_productTotals;
    NamedTotals m_customerTotals;
    Money m_grandTotal;
    // The day whose sales m_dayTotal sums, and how many days came before it.
    DateTimeValue m_dayDate{};
    Money m_dayTotal;
    int m_dayCounter = 0;
};

} // namespace bexa

#pragma once

#include "platform/core/DateTime.h"
#include "records/DataFile.h"
#include "records/InvoiceCalculator.h"
#include "records/Money.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// The total of the invoice with this number: its lines with taxes plus its shipping,
// before credits (InvoiceCalculator). A number missing from the log totals its items.
Money InvoiceTotal(const LogFile& log, const ItemFile& items, std::string_view number);
// The total less the credit.
Money InvoiceBalance(const LogFile& log, const ItemFile& items, std::string_view number);
// The totals of an invoice already read: its record and its item records, as the two
// above compute them from the files.
InvoiceCalculator::Totals InvoiceTotalsOf(const InvoiceRecord& record, std::span<const InvoiceItemRecord> lines);
// The amounts of a digest's rows, from one pass over each file.
struct DigestAmounts {
    // The sums of the rows' totals and balances, in row order, as 6-byte reals.
    Money salesTotal;
    Money dueTotal;
    // Each row's balance.
    std::vector<Money> balances;
};
DigestAmounts DigestAmountsOf(const LogFile& log, const ItemFile& items,
                             std::span<const std::string> numbers);
// The sums of DigestAmountsOf alone.
Money SumInvoiceTotals(const LogFile& log, const ItemFile& items, std::span<const std::string> numbers);
Money SumInvoiceBalances(const LogFile& log, const ItemFile& items, std::span<const std::string> numbers);
// The smallest and largest date of a digest's rows; 0 for no rows.
DateTimeValue EarliestDate(std::span<const DateTimeValue> dates);
DateTimeValue LatestDate(std::span<const DateTimeValue> dates);

} // namespace bexa

/*
 * Words the messages about invoices whose amounts fail to compute, and finds such invoices by
 * computing their totals.
 */
#include "records/UncomputableInvoice.h"

#include "platform/core/Formatting.h"
#include "records/InvoiceAmounts.h"

#include <algorithm>

namespace bexa {

std::string UncomputableInvoice::text() const
{
    return "Could not show invoice " + number + ": " + reason;
}

std::string UncomputableInvoice::mergeRefusal() const
{
    return "The merge is refused: the amounts of invoice " + number + " cannot be computed. " + reason;
}

std::string UncomputableInvoice::listText(const std::vector<UncomputableInvoice>& invoices, const std::string& outcome)
{
    // A box taller than the screen hides its button.
    constexpr std::size_t shown = 5;
    std::string text;
    // With 7 invoices this writes five lines and the step below adds "... and 2 more."; with 5 or
    // fewer that line is left out.
    for (std::size_t i = 0; i < std::min(invoices.size(), shown); ++i)
        text += invoices[i].text() + "\n";
    if (invoices.size() > shown)
        text += "... and " + Format::intToStr(static_cast<long long>(invoices.size() - shown)) + " more.\n";
    return text + outcome;
}

std::optional<UncomputableInvoice> UncomputableInvoice::of(const InvoiceRecord& record,
                                                           std::span<const InvoiceItemRecord> lines)
{
    // The totals are computed only to see whether the arithmetic throws, and the result is
    // dropped. Exceptions other than the two that whenComputing catches pass through.
    return whenComputing(record.InvoiceNumber, [&] { InvoiceTotalsOf(record, lines); });
}

} // namespace bexa

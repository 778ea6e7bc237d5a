#pragma once

#include "records/InvoiceItemRecord.h"
#include "records/InvoiceRecord.h"
#include "records/Money.h"
#include "records/Real48.h"

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace bexa {

// An invoice whose amounts cannot be computed: a damaged amount (not a number), or one
// whose cents leave 32 bits (a $30,000,000 invoice). It is named and left out wherever
// invoices are shown, printed, summed or sent, so one bad record never stops the rest.
struct UncomputableInvoice {
    std::string number;
    std::string reason;

    // "Could not show invoice N: " and the reason.
    std::string text() const;
    // Why the invoice is left out of a merge.
    std::string mergeRefusal() const;
    // The texts of the invoices, one a line, the first few of a long list and how many
    // more; then what was done without them.
    static std::string listText(const std::vector<UncomputableInvoice>& invoices, const std::string& outcome);

    // Whether the invoice's totals (lines, taxes, shipping, credit, due) can be computed.
    static std::optional<UncomputableInvoice> of(const InvoiceRecord& record,
                                                 std::span<const InvoiceItemRecord> lines);
    // Runs compute, which works out amounts of the invoice numbered number; a failure of
    // that arithmetic comes back as the reason instead of an exception.
    template <class Compute>
    static std::optional<UncomputableInvoice> whenComputing(const std::string& number, Compute&& compute)
    {
        try {
            std::forward<Compute>(compute)();
            return std::nullopt;
        } catch (const InvalidFloatOperation& error) {
            return UncomputableInvoice{number, error.what()};
        } catch (const Real48RangeError& error) {
            return UncomputableInvoice{number, error.what()};
        }
    }
};

} // namespace bexa

#pragma once

#include "records/InvoiceCalculator.h"
#include "records/InvoiceItemRecord.h"

#include <array>
#include <cstddef>
#include <span>
#include <unordered_map>

namespace bexa {

// What each line of an item file adds to its invoice (InvoiceCalculator::storedLine), for a
// pass over many lines: the lines of many invoices repeat their figures (a product's price,
// a few quantities and tax rates), so each set of stored figures is computed once.
class StoredLines {
public:
    // The line of a stored item record. Throws where InvoiceCalculator::storedLine throws.
    const InvoiceCalculator::Line& of(std::span<const std::byte> item);

private:
    using Figures = std::array<std::byte, InvoiceItemRecord::AmountBytes>;
    struct FiguresHash {
        std::size_t operator()(const Figures& figures) const noexcept;
    };
    std::unordered_map<Figures, InvoiceCalculator::Line, FiguresHash> m_lines;
};

} // namespace bexa

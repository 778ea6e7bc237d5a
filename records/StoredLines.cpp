/*
 * Caches computed invoice lines under the raw bytes of their stored amounts, so a repeated set of
 * figures costs a lookup, not a calculation.
 */
#include "records/StoredLines.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace bexa {

const InvoiceCalculator::Line& StoredLines::of(std::span<const std::byte> item)
{
    Figures figures;
    const auto stored = InvoiceItemRecord::amountBytesOf(item);
    std::copy(stored.begin(), stored.end(), figures.begin());
    const auto known = m_lines.find(figures);
    if (known != m_lines.end())
        return known->second;
    const auto [quantity, tax1, tax2, unitCost] = InvoiceItemRecord::amountsOf(item);
    // A throwing calculation leaves nothing cached. The returned reference survives later
    // insertions, since unordered_map does not move its elements when it rehashes.
    return m_lines.emplace(figures, InvoiceCalculator::storedLine(quantity, unitCost, tax1, tax2)).first->second;
}

std::size_t StoredLines::FiguresHash::operator()(const Figures& figures) const noexcept
{
    std::uint64_t words[Figures().size() / sizeof(std::uint64_t)];
    std::memcpy(words, figures.data(), sizeof words);
    constexpr std::uint64_t GoldenRatio = 0x9E3779B97F4A7C15;
    std::uint64_t hash = 0;
    for (const std::uint64_t word : words)
        hash = (hash ^ word) * GoldenRatio;
    // Multiplication carries only upwards, so the high half is folded into the low bits.
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

} // namespace bexa

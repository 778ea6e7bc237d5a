#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace bexa {

// One record of a product file (144 bytes).
struct ProductRecord {
    static constexpr std::size_t Size = 144;
    static constexpr std::size_t ProductIDLength = 15;
    static constexpr std::size_t ProductNameLength = 50;
    static constexpr std::size_t DescriptionLength = 50;

    std::string ProductID;
    std::string ProductName;
    // The first 50 characters; a longer description lives in products.mem.
    std::string Description;
    double Tax1 = 0;
    // Negative: a discount in percent.
    double Tax2 = 0;
    double UnitCost = 0;

    static ProductRecord decode(std::span<const std::byte> bytes);
    void encode(std::span<std::byte> bytes) const;

    friend bool operator==(const ProductRecord&, const ProductRecord&) = default;
};

} // namespace bexa

#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace bexa {

// The memo file of long product descriptions, in the program folder.
inline constexpr const char* MemoFileName = "products.mem";

// One record of products.mem (257 bytes): the whole description of a product.
struct ProductMemoRecord {
    static constexpr std::size_t Size = 257;
    static constexpr std::size_t ProductIDLength = 15;
    static constexpr std::size_t TextLength = 240;

    std::string ProductID;
    std::string Text;

    static ProductMemoRecord decode(std::span<const std::byte> bytes);
    void encode(std::span<std::byte> bytes) const;

    friend bool operator==(const ProductMemoRecord&, const ProductMemoRecord&) = default;
};

} // namespace bexa

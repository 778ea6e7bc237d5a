#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace bexa {

// One record of a product keyword file (155 bytes); keywords are only ever appended.
struct KeywordRecord {
    static constexpr std::size_t Size = 155;
    static constexpr std::size_t ProductIDLength = 15;
    static constexpr std::size_t KeywordLength = 25;

    std::string ProductID;
    std::string Keyword;

    static KeywordRecord decode(std::span<const std::byte> bytes);
    void encode(std::span<std::byte> bytes) const;

    friend bool operator==(const KeywordRecord&, const KeywordRecord&) = default;
};

} // namespace bexa

#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>

namespace bexa {

// One record of a customer file (277 bytes), and the address block inside an invoice:
// the contact name and six lines, the first of them the company.
struct CustomerRecord {
    static constexpr std::size_t Size = 277;
    static constexpr std::size_t NameLength = 30;
    static constexpr std::size_t LineLength = 40;
    static constexpr std::size_t LineCount = 6;

    std::string Name;
    // Lines[0] is the company line, Lines[1]..Lines[5] the five address lines.
    std::array<std::string, LineCount> Lines;

    static CustomerRecord decode(std::span<const std::byte> bytes);
    void encode(std::span<std::byte> bytes) const;

    friend bool operator==(const CustomerRecord&, const CustomerRecord&) = default;
};

} // namespace bexa

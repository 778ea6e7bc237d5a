#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace bexa {

// The overflow file of long notations, in the program folder.
inline constexpr const char* OverflowFileName = "overflow.bwo";

// The full notations and carrier of an invoice whose notations do not fit its log
// record (590 bytes).
struct OverflowRecord {
    static constexpr std::size_t Size = 590;
    static constexpr std::size_t InvoiceNumberLength = 25;
    static constexpr std::size_t NotationsLength = 255;
    static constexpr std::size_t ShipViaLength = 32;

    std::string InvoiceNumber;
    std::string Notations;
    std::string ShipVia;

    static OverflowRecord decode(std::span<const std::byte> bytes);
    void encode(std::span<std::byte> bytes) const;
    static std::string_view numberOf(std::span<const std::byte> bytes);

    friend bool operator==(const OverflowRecord&, const OverflowRecord&) = default;
};

} // namespace bexa

#pragma once

#include "records/Real48.h"
#include "records/RecordBytes.h"

#include <array>
#include <cstring>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace bexa {

// One line of an invoice in the item file beside its log (196 bytes). The amounts are
// 6-byte reals on disk; in memory they hold exactly the value stored.
struct InvoiceItemRecord {
    static constexpr std::size_t Size = 196;
    static constexpr std::size_t InvoiceNumberLength = 27;
    static constexpr std::size_t ProductIDLength = 15;
    static constexpr std::size_t ProductNameLength = 50;
    static constexpr std::size_t DescriptionLength = 75;

    std::string InvoiceNumber;
    std::string ProductID;
    std::string ProductName;
    std::string Description;
    long double Quantity = 0;
    long double Tax1 = 0;
    // Negative: a discount in percent.
    long double Tax2 = 0;
    long double UnitCost = 0;

    static InvoiceItemRecord decode(std::span<const std::byte> bytes);
    // Throws Real48RangeError when an amount does not fit a 6-byte real.
    void encode(std::span<std::byte> bytes) const;
    static std::string_view numberOf(std::span<const std::byte> bytes)
    {
        return RecordBytes::viewString(bytes, 0, InvoiceNumberLength);
    }
    static std::string_view productNameOf(std::span<const std::byte> bytes);
    // The same number in both stored records, by their raw number fields: cheaper than
    // reading the numbers, and bytes past a number's length may differ even where it is the same.
    static bool sameNumberField(std::span<const std::byte> item, std::span<const std::byte> other)
    {
        return std::memcmp(item.data(), other.data(), InvoiceNumberLength + 1) == 0;
    }
    // Gives a stored record another invoice number; the other bytes stay as they are.
    static void writeNumber(std::span<std::byte> bytes, std::string_view number);
    // Quantity, Tax1, Tax2 and UnitCost without decoding the texts.
    static std::array<long double, 4> amountsOf(std::span<const std::byte> bytes);
    // The same amounts undecoded: views of their bytes in the record.
    using StoredAmounts = std::array<std::span<const std::byte, Real48::Size>, 4>;
    static StoredAmounts storedAmountsOf(std::span<const std::byte> bytes);
    // The bytes of all four amounts, which lie together: records with the same bytes there
    // have the same amounts.
    static constexpr std::size_t AmountBytes = 4 * Real48::Size;
    static std::span<const std::byte, AmountBytes> amountBytesOf(std::span<const std::byte> bytes)
    {
        return bytes.last<AmountBytes>();
    }

    friend bool operator==(const InvoiceItemRecord&, const InvoiceItemRecord&) = default;
};

} // namespace bexa

/*
 * Converts an overflow record between its fields and its fixed byte layout.
 */
#include "records/OverflowRecord.h"

#include "records/RecordBytes.h"

#include <algorithm>

namespace bexa {

namespace {

// A string field takes its length plus one byte: 25 + 1 puts the notations at 26, and 255 + 1 more
// end them at 282.
constexpr std::size_t NotationsAt = 26;
constexpr std::size_t ReservedAt = 282;
constexpr std::size_t ShipViaAt = 557;

static_assert(ShipViaAt + OverflowRecord::ShipViaLength + 1 == OverflowRecord::Size);

} // namespace

OverflowRecord OverflowRecord::decode(std::span<const std::byte> bytes)
{
    return {RecordBytes::readString(bytes, 0, InvoiceNumberLength),
            RecordBytes::readString(bytes, NotationsAt, NotationsLength),
            RecordBytes::readString(bytes, ShipViaAt, ShipViaLength)};
}

void OverflowRecord::encode(std::span<std::byte> bytes) const
{
    RecordBytes::writeString(bytes, 0, InvoiceNumberLength, InvoiceNumber);
    RecordBytes::writeString(bytes, NotationsAt, NotationsLength, Notations);
    // Decode skips these 275 bytes, so rewriting a decoded record clears whatever they held.
    std::fill_n(bytes.begin() + ReservedAt, ShipViaAt - ReservedAt, std::byte{0});
    RecordBytes::writeString(bytes, ShipViaAt, ShipViaLength, ShipVia);
}

// The view points into bytes and must not outlive them.
std::string_view OverflowRecord::numberOf(std::span<const std::byte> bytes)
{
    return RecordBytes::viewString(bytes, 0, InvoiceNumberLength);
}

} // namespace bexa

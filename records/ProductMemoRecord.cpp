/*
 * Converts a product memo between its two strings and its fixed byte layout.
 */
#include "records/ProductMemoRecord.h"

#include "records/RecordBytes.h"

namespace bexa {

namespace {

// 15 characters plus one byte for the ID; the text then ends at 16 + 240 + 1 = 257, the record
// size.
constexpr std::size_t TextAt = 16;

} // namespace

ProductMemoRecord ProductMemoRecord::decode(std::span<const std::byte> bytes)
{
    return {RecordBytes::readString(bytes, 0, ProductIDLength),
            RecordBytes::readString(bytes, TextAt, TextLength)};
}

void ProductMemoRecord::encode(std::span<std::byte> bytes) const
{
    RecordBytes::writeString(bytes, 0, ProductIDLength, ProductID);
    RecordBytes::writeString(bytes, TextAt, TextLength, Text);
}

} // namespace bexa

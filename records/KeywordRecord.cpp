/*
 * Converts a keyword record between its fixed 155-byte form and two strings, with the product ID
 * at byte 0 and the keyword at byte 47.
 */
#include "records/KeywordRecord.h"

#include "records/RecordBytes.h"

#include <algorithm>

namespace bexa {

namespace {

constexpr std::size_t KeywordAt = 47;

} // namespace

KeywordRecord KeywordRecord::decode(std::span<const std::byte> bytes)
{
    return {RecordBytes::readString(bytes, 0, ProductIDLength),
            RecordBytes::readString(bytes, KeywordAt, KeywordLength)};
}

void KeywordRecord::encode(std::span<std::byte> bytes) const
{
    // Clears bytes 15 to 46 and 72 to 154, which neither field covers; the span must hold 155
    // bytes.
    std::fill_n(bytes.begin(), Size, std::byte{0});
    RecordBytes::writeString(bytes, 0, ProductIDLength, ProductID);
    RecordBytes::writeString(bytes, KeywordAt, KeywordLength, Keyword);
}

} // namespace bexa

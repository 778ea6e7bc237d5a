/*
 * Converts a product record between its fields and its 144-byte layout. Decode and encode share
 * the offsets below, so a changed offset moves both the reading and the writing and no longer
 * matches files already written.
 */
#include "records/ProductRecord.h"

#include "records/RecordBytes.h"

#include <algorithm>

namespace bexa {

namespace {

constexpr std::size_t IdAt = 0;
// Strings take one byte more than their length: 0 + 15 + 1 = 16, then 16 + 50 + 1 = 67 and 67 + 50
// + 1 = 118.
constexpr std::size_t NameAt = 16;
constexpr std::size_t DescriptionAt = 67;
constexpr std::size_t ReservedAt = 118;
constexpr std::size_t Tax1At = 120;
constexpr std::size_t Tax2At = 128;
constexpr std::size_t UnitCostAt = 136;

} // namespace

ProductRecord ProductRecord::decode(std::span<const std::byte> bytes)
{
    ProductRecord record;
    record.ProductID = RecordBytes::readString(bytes, IdAt, ProductIDLength);
    record.ProductName = RecordBytes::readString(bytes, NameAt, ProductNameLength);
    record.Description = RecordBytes::readString(bytes, DescriptionAt, DescriptionLength);
    record.Tax1 = RecordBytes::readDouble(bytes, Tax1At);
    record.Tax2 = RecordBytes::readDouble(bytes, Tax2At);
    record.UnitCost = RecordBytes::readDouble(bytes, UnitCostAt);
    return record;
}

void ProductRecord::encode(std::span<std::byte> bytes) const
{
    RecordBytes::writeString(bytes, IdAt, ProductIDLength, ProductID);
    RecordBytes::writeString(bytes, NameAt, ProductNameLength, ProductName);
    RecordBytes::writeString(bytes, DescriptionAt, DescriptionLength, Description);
    // Two bytes that decode does not keep, zeroed so that the buffer's old content does not reach
    // the record.
    std::fill_n(bytes.begin() + ReservedAt, Tax1At - ReservedAt, std::byte{0});
    RecordBytes::writeDouble(bytes, Tax1At, Tax1);
    RecordBytes::writeDouble(bytes, Tax2At, Tax2);
    RecordBytes::writeDouble(bytes, UnitCostAt, UnitCost);
}

} // namespace bexa

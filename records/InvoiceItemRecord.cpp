/*
 * Converts an invoice item between its stored bytes and the struct, and reads or rewrites single
 * fields in place. The texts come first and the four amounts fill the end of the record. Reading
 * amounts goes through storedAmountsOf, which alone picks their bytes, then through Real48 for the
 * values. Offsets count from the start of a record, so a span passed in must begin there.
 */
#include "records/InvoiceItemRecord.h"

#include "records/Real48.h"
#include "records/RecordBytes.h"

#include <algorithm>
#include <array>

namespace bexa {

namespace {

// Each text takes its length plus one byte: 0 + 27 + 1 = 28, 28 + 15 + 1 = 44, and so on up to the
// reserved byte at 171.
constexpr std::size_t ProductIDAt = 28;
constexpr std::size_t ProductNameAt = 44;
constexpr std::size_t DescriptionAt = 95;
constexpr std::size_t ReservedAt = 171;
constexpr std::size_t QuantityAt = 172;
constexpr std::size_t Tax1At = 178;
constexpr std::size_t Tax2At = 184;
constexpr std::size_t UnitCostAt = 190;

static_assert(UnitCostAt + Real48::Size == InvoiceItemRecord::Size);
// amountBytesOf takes the last 24 bytes of a record, which are the amounts only while 172 + 24 =
// 196 holds.
static_assert(QuantityAt + InvoiceItemRecord::AmountBytes == InvoiceItemRecord::Size);

} // namespace

InvoiceItemRecord InvoiceItemRecord::decode(std::span<const std::byte> bytes)
{
    InvoiceItemRecord record;
    record.InvoiceNumber = RecordBytes::readString(bytes, 0, InvoiceNumberLength);
    record.ProductID = RecordBytes::readString(bytes, ProductIDAt, ProductIDLength);
    record.ProductName = RecordBytes::readString(bytes, ProductNameAt, ProductNameLength);
    record.Description = RecordBytes::readString(bytes, DescriptionAt, DescriptionLength);
    const auto amounts = amountsOf(bytes);
    // The indexes follow the order in which storedAmountsOf lists the fields, so a change there
    // has to be made here too.
    record.Quantity = amounts[0];
    record.Tax1 = amounts[1];
    record.Tax2 = amounts[2];
    record.UnitCost = amounts[3];
    return record;
}

void InvoiceItemRecord::encode(std::span<std::byte> bytes) const
{
    // Encode the amounts first so that a number out of range leaves the buffer untouched.
    std::array<std::byte, Size - QuantityAt> amounts{};
    // The array starts at the record's byte 172, so subtracting QuantityAt puts the amounts at 0,
    // 6, 12 and 18.
    RecordBytes::writeReal48(amounts, QuantityAt - QuantityAt, Quantity);
    RecordBytes::writeReal48(amounts, Tax1At - QuantityAt, Tax1);
    RecordBytes::writeReal48(amounts, Tax2At - QuantityAt, Tax2);
    RecordBytes::writeReal48(amounts, UnitCostAt - QuantityAt, UnitCost);

    RecordBytes::writeString(bytes, 0, InvoiceNumberLength, InvoiceNumber);
    RecordBytes::writeString(bytes, ProductIDAt, ProductIDLength, ProductID);
    RecordBytes::writeString(bytes, ProductNameAt, ProductNameLength, ProductName);
    RecordBytes::writeString(bytes, DescriptionAt, DescriptionLength, Description);
    // Written explicitly so the byte does not keep what the buffer held before.
    bytes[ReservedAt] = std::byte{0};
    std::copy(amounts.begin(), amounts.end(), bytes.begin() + QuantityAt);
}

void InvoiceItemRecord::writeNumber(std::span<std::byte> bytes, std::string_view number)
{
    RecordBytes::writeString(bytes, 0, InvoiceNumberLength, number);
}

std::string_view InvoiceItemRecord::productNameOf(std::span<const std::byte> bytes)
{
    // The view points into the caller's bytes and must not outlive them.
    return RecordBytes::viewString(bytes, ProductNameAt, ProductNameLength);
}

std::array<long double, 4> InvoiceItemRecord::amountsOf(std::span<const std::byte> bytes)
{
    std::array<long double, 4> amounts{};
    std::ranges::transform(storedAmountsOf(bytes), amounts.begin(), Real48::decode);
    return amounts;
}

InvoiceItemRecord::StoredAmounts InvoiceItemRecord::storedAmountsOf(std::span<const std::byte> bytes)
{
    // Each view covers exactly 6 bytes of the caller's record, with the size fixed in its type as
    // StoredAmounts requires.
    const auto at = [&](std::size_t offset) { return bytes.subspan(offset).first<Real48::Size>(); };
    return {at(QuantityAt), at(Tax1At), at(Tax2At), at(UnitCostAt)};
}

} // namespace bexa

/*
 * Converts an invoice between its stored bytes and the struct, and edits or reads single fields of
 * a stored record. decode and encode walk the same offsets, so a field moved or added must change
 * in both. The three customers are handed to CustomerRecord, each with its own slice of the
 * buffer. The writers for credit and terms touch their fields alone, which lets a caller update a
 * record without encoding it again.
 */
#include "records/InvoiceRecord.h"

#include "records/RecordBytes.h"

#include <algorithm>

namespace bexa {

namespace {

// The number takes 25 + 1 bytes, then each customer has 277: 26, 303, 580, ending at 857. Three
// reserved bytes lead to the numbers, four doubles of 8 bytes from 860 to 892, and the remaining
// texts follow with one byte each beyond their length.
constexpr std::size_t SellerAt = 26;
constexpr std::size_t SoldToAt = 303;
constexpr std::size_t BillToAt = 580;
constexpr std::size_t ReservedAt = 857;
constexpr std::size_t ShippingCostAt = 860;
constexpr std::size_t CreditAt = 868;
constexpr std::size_t CreditDateAt = 876;
constexpr std::size_t InvoiceDateAt = 884;
constexpr std::size_t ShipViaAt = 892;
constexpr std::size_t InvoiceTypeAt = 908;
constexpr std::size_t TermsAt = 959;
constexpr std::size_t NotationsAt = 980;
constexpr std::size_t StatementMessageAt = 1061;

// Ties the end of the last field to the record size: 1061 + 70 + 1 = 1132. The offsets are written
// out as numbers, so a changed length means moving each offset after it.
static_assert(StatementMessageAt + InvoiceRecord::StatementMessageLength + 1 == InvoiceRecord::Size);

} // namespace

void InvoiceRecord::writeCredit(std::span<std::byte> bytes, double credit, DateTimeValue creditDate)
{
    // Credit and its date lie side by side in bytes 868 to 883, so the invoice date at 884 is not
    // touched.
    RecordBytes::writeDouble(bytes, CreditAt, credit);
    RecordBytes::writeDouble(bytes, CreditDateAt, creditDate);
}

void InvoiceRecord::writeTerms(std::span<std::byte> bytes, std::string_view terms)
{
    RecordBytes::writeString(bytes, TermsAt, TermsLength, terms);
}

InvoiceRecord InvoiceRecord::decode(std::span<const std::byte> bytes)
{
    InvoiceRecord record;
    record.InvoiceNumber = RecordBytes::readString(bytes, 0, InvoiceNumberLength);
    record.Seller = CustomerRecord::decode(bytes.subspan(SellerAt, CustomerRecord::Size));
    record.SoldTo = CustomerRecord::decode(bytes.subspan(SoldToAt, CustomerRecord::Size));
    record.BillTo = CustomerRecord::decode(bytes.subspan(BillToAt, CustomerRecord::Size));
    const auto amounts = amountsOf(bytes);
    // Shipping comes first and credit second; sumLogAmounts unpacks the pair in the same order.
    record.ShippingCost = amounts[0];
    record.Credit = amounts[1];
    record.CreditDate = RecordBytes::readDouble(bytes, CreditDateAt);
    record.InvoiceDate = RecordBytes::readDouble(bytes, InvoiceDateAt);
    record.ShipVia = RecordBytes::readString(bytes, ShipViaAt, ShipViaLength);
    record.InvoiceType = RecordBytes::readString(bytes, InvoiceTypeAt, InvoiceTypeLength);
    record.Terms = RecordBytes::readString(bytes, TermsAt, TermsLength);
    record.Notations = RecordBytes::readString(bytes, NotationsAt, NotationsLength);
    record.StatementMessage =
        RecordBytes::readString(bytes, StatementMessageAt, StatementMessageLength);
    return record;
}

void InvoiceRecord::encode(std::span<std::byte> bytes) const
{
    RecordBytes::writeString(bytes, 0, InvoiceNumberLength, InvoiceNumber);
    Seller.encode(bytes.subspan(SellerAt, CustomerRecord::Size));
    SoldTo.encode(bytes.subspan(SoldToAt, CustomerRecord::Size));
    BillTo.encode(bytes.subspan(BillToAt, CustomerRecord::Size));
    // Clears bytes 857 to 859, which belong to no field and would otherwise keep the buffer's old
    // content.
    std::fill_n(bytes.begin() + ReservedAt, ShippingCostAt - ReservedAt, std::byte{0});
    RecordBytes::writeDouble(bytes, ShippingCostAt, ShippingCost);
    RecordBytes::writeDouble(bytes, CreditAt, Credit);
    RecordBytes::writeDouble(bytes, CreditDateAt, CreditDate);
    RecordBytes::writeDouble(bytes, InvoiceDateAt, InvoiceDate);
    RecordBytes::writeString(bytes, ShipViaAt, ShipViaLength, ShipVia);
    RecordBytes::writeString(bytes, InvoiceTypeAt, InvoiceTypeLength, InvoiceType);
    RecordBytes::writeString(bytes, TermsAt, TermsLength, Terms);
    RecordBytes::writeString(bytes, NotationsAt, NotationsLength, Notations);
    RecordBytes::writeString(bytes, StatementMessageAt, StatementMessageLength, StatementMessage);
}

std::string_view InvoiceRecord::termsOf(std::span<const std::byte> bytes)
{
    // The result refers to the record's own bytes, so it is valid only as long as they stay in
    // place and unchanged.
    return RecordBytes::viewString(bytes, TermsAt, TermsLength);
}

std::array<double, 2> InvoiceRecord::amountsOf(std::span<const std::byte> bytes)
{
    return {RecordBytes::readDouble(bytes, ShippingCostAt), RecordBytes::readDouble(bytes, CreditAt)};
}

} // namespace bexa

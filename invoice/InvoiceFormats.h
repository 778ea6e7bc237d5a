#pragma once

#include <array>
#include <string_view>

namespace bexa {

// The item table an invoice format prints.
enum class ItemTableKind { WithProductID, WithoutProductID, Discount };

struct InvoiceFormatInfo {
    std::string_view text;
    ItemTableKind table;
    bool shipTo;
    bool payCoupon;
};

// The formats of the form's format list, by index; the last one is the envelope.
inline constexpr std::array<InvoiceFormatInfo, 9> InvoiceFormats{{
    {"I-1: Bill-To/Ship-To/Product ID", ItemTableKind::WithProductID, true, false},
    {"I-2: Bill-To/Ship-To", ItemTableKind::WithoutProductID, true, false},
    {"I-3: Bill-To/Product ID", ItemTableKind::WithProductID, false, false},
    {"I-4: Bill-To", ItemTableKind::WithoutProductID, false, false},
    {"I-5: Bill-To/Product ID/Pay Coupon", ItemTableKind::WithProductID, false, true},
    {"I-6: Bill-To/Pay Coupon", ItemTableKind::WithoutProductID, false, true},
    {"I-7: Bill-To/Discount", ItemTableKind::Discount, false, false},
    {"I-8: Bill-To/Ship-To/Discount", ItemTableKind::Discount, true, false},
    {"I-9: Envelope", ItemTableKind::WithProductID, false, false},
}};

inline constexpr int EnvelopeFormat = 8;

// Rows per page the MaxLineItems control allows.
inline constexpr int MinLineItems = 1;
inline constexpr int MaxLineItems = 13;

constexpr bool isEnvelope(int format)
{
    return format == EnvelopeFormat;
}

constexpr bool isDiscountFormat(int format)
{
    return format >= 0 && format < EnvelopeFormat &&
           InvoiceFormats[static_cast<std::size_t>(format)].table == ItemTableKind::Discount;
}

// I-7 and I-8 print number and date in the header instead of a line of their own.
constexpr bool hasNumberInHeader(int format)
{
    return isDiscountFormat(format);
}

} // namespace bexa

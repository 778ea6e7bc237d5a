#pragma once

#include "platform/core/DateTime.h"
#include "records/CustomerRecord.h"
#include "records/RecordBytes.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>

namespace bexa {

// One invoice (or other document) in an invoice log (1132 bytes).
struct InvoiceRecord {
    static constexpr std::size_t Size = 1132;
    static constexpr std::size_t InvoiceNumberLength = 25;
    static constexpr std::size_t ShipViaLength = 15;
    static constexpr std::size_t InvoiceTypeLength = 50;
    static constexpr std::size_t TermsLength = 20;
    static constexpr std::size_t NotationsLength = 80;
    static constexpr std::size_t StatementMessageLength = 70;

    std::string InvoiceNumber;
    CustomerRecord Seller;
    CustomerRecord SoldTo;
    CustomerRecord BillTo;
    double ShippingCost = 0;
    // Positive: an amount received; negative: a percentage of the total; 0: none.
    double Credit = 0;
    DateTimeValue CreditDate = 0;
    DateTimeValue InvoiceDate = 0;
    std::string ShipVia;
    std::string InvoiceType;
    // Payment terms when filed, later the status ("PAID", "VOID").
    std::string Terms;
    std::string Notations;
    std::string StatementMessage;

    static InvoiceRecord decode(std::span<const std::byte> bytes);
    void encode(std::span<std::byte> bytes) const;
    // The stored number without decoding the rest of the record.
    static std::string_view numberOf(std::span<const std::byte> bytes)
    {
        return RecordBytes::viewString(bytes, 0, InvoiceNumberLength);
    }
    static std::string_view termsOf(std::span<const std::byte> bytes);
    // Field edits of a stored record for an in-place update: the other bytes stay as they are.
    static void writeCredit(std::span<std::byte> bytes, double credit, DateTimeValue creditDate);
    static void writeTerms(std::span<std::byte> bytes, std::string_view terms);
    // ShippingCost and Credit without decoding the texts.
    static std::array<double, 2> amountsOf(std::span<const std::byte> bytes);

    friend bool operator==(const InvoiceRecord&, const InvoiceRecord&) = default;
};

} // namespace bexa

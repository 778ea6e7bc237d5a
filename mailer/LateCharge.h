#pragma once

#include "platform/core/DateTime.h"
#include "records/InvoiceItemRecord.h"
#include "records/Money.h"

#include <optional>
#include <string>
#include <string_view>

namespace bexa {

// A charge added to a filed invoice as one more item: a late-payment or other charge of an
// amount, or a percentage of the invoice's balance.
class LateCharge {
public:
    static constexpr long double MinimumAmount = 0.01L;
    static constexpr long double MaximumPercentage = 100;

    // The number in an amount box; nothing when it holds none.
    static std::optional<long double> AmountOf(std::string_view text);
    // The charge: the amount, or that percentage of the balance (never of less than 0).
    static Money ChargeFor(long double amount, bool percentOfBalance, Money balance);
    // The item: quantity 1, no taxes, product ID the date "mm-dd-yy", name the type,
    // description the description, each cut to its field.
    static InvoiceItemRecord Item(std::string_view number, std::string_view type, std::string_view description,
                                  Money charge, DateTimeValue now);
    // "The following charge will be added:" and the charge's type, description and amount.
    static std::string ConfirmationText(std::string_view type, std::string_view description, Money charge);
};

} // namespace bexa

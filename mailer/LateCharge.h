#pragma once

#include "logs/LogModel.h"
#include "platform/core/DateTime.h"
#include "platform/core/OperationJournal.h"
#include "records/DataFile.h"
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
    // Appends the charge to the invoice's item file when the invoice is still as shown: in
    // its log with the status and credit as read (ShownInvoice) and with the lines as read,
    // so a charge confirmed after another program's payment, merge or charge does not land.
    // One operation (OperationJournal): appended whole or not at all, also across a crash.
    // The log is only read, so it may be open for reading only.
    // Nothing, appending nothing, when the invoice changed meanwhile.
    static std::optional<OperationJournal::Completion> Add(const LogFile& log, ItemFile& items, const LoadedInvoice& shown,
                                                           const InvoiceItemRecord& charge);
    // "The following charge will be added:" and the charge's type, description and amount.
    static std::string ConfirmationText(std::string_view type, std::string_view description, Money charge);
};

} // namespace bexa

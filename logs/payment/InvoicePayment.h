#pragma once

#include "logs/FiledCopies.h"
#include "logs/LogModel.h"
#include "platform/core/DateTime.h"
#include "platform/core/OperationJournal.h"
#include "records/DataFile.h"
#include "records/Money.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bexa {

// A payment or a new status for a filed invoice: what the payment dialog shows of the
// invoice's history, the rule that a payment covers it, and the rewrite of its record.
// Shared by the viewer and the mailer.
class InvoicePayment {
public:
    // The invoice's history: its total (lines, taxes and shipping), what was applied
    // before (a percentage credit as its amount), the last payment date and the status.
    struct History {
        Money total;
        Money applied;
        DateTimeValue lastPayment = 0;
        std::string status;

        Money stillDue() const { return total - applied; }
    };
    static History historyOf(const InvoiceRecord& record, Money total);

    // Applied before plus this amount covers the total, in whole cents.
    static bool paysInFull(Money applied, Money amount, Money total);
    // What an amount typed changes the credit by: a negative amount takes back at most
    // what was applied, since a credit never goes below 0.
    static Money amountApplied(Money applied, Money amount);
    // The status says the invoice is paid: it holds "PAID" but not "UNPAID".
    static bool isPaidStatus(std::string_view status);
    // A paid status stays only while the credit covers the total; else it becomes "UNPAID".
    static std::string statusFor(std::string_view status, Money credit, Money total);
    static inline const std::string unpaidStatus = "UNPAID";

    // Why a payment is not recorded, for the user; nothing was written.
    class Refused : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Rewrites the invoice's record as it is under the write lock, when it is still the one
    // shown (ShownInvoice) with the lines shown, which make the total: at its index, or
    // where it is now when another program moved it. The amount is added to the credit (a
    // percentage taken of total; never below 0, so a credit stays an amount), the payment
    // date set when the amount is above 0, and the status (statusFor) cut to 20 characters.
    // Nothing else of the record changes. The invoice's copies in its other logs get the
    // same credit, date and status. One operation (OperationJournal): all of it is written
    // or none, also across a crash.
    // Nothing, with nothing written, when the invoice shown is no longer there as shown
    // (paid, voided, merged away, its lines changed by another program). Throws Refused,
    // with nothing written, for a voided invoice (a merged one is paid on the invoice it was
    // merged into) and when a copy is voided or has another status, credit or payment date
    // than the invoice shown: the payment would bring it back or undo what was recorded there.
    static std::optional<OperationJournal::Completion> record(LogFile& log, const ItemFile& items,
                                                              const LoadedInvoice& shown, Money total,
                                                              Money amount, DateTimeValue paymentDate,
                                                              std::string_view status,
                                                              const std::vector<LogFiles>& copies = {});
    static std::string voidedText(std::string_view number);
};

} // namespace bexa

#pragma once

#include "logs/LogModel.h"

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace bexa {

class TInvoiceStatusForm;

// A payment or a new status entered for a filed invoice in the payment dialog and
// recorded in its log: the viewer's and the mailer's Apply Payment.
class PaymentEntry {
public:
    // Shows the filled dialog and returns how it closed; exec() unless a test answers it.
    using RunDialog = std::function<int(TInvoiceStatusForm& dialog)>;
    static int execDialog(TInvoiceStatusForm& dialog);

    // Changed: the invoice is no longer as the dialog showed it; nothing was written, and
    // the caller shows it as it is now.
    enum class Outcome { Recorded, Cancelled, Refused, Changed, Failed };
    struct Result {
        Outcome outcome = Outcome::Cancelled;
        bool showUpdated = false;
    };

    static inline const QString recurringLogText = QStringLiteral(
        "Payments are not applied in a recurring log: they would be copied into every later "
        "period. Apply the payment once the invoice is in this month's log.");

    // Asks for the payment on the invoice as found in the model's log and rewrites its
    // record at the index it was found at, and its copies in the other logs it was filed
    // into. A recurring log, a voided invoice, and a log or copy opened with damage, are
    // refused, as is a copy that differs from the invoice shown (InvoicePayment); a record
    // that holds another invoice now or cannot be written is reported; none writes anything.
    static Result apply(QWidget* parent, const LogModel& model, const LoadedInvoice& invoice,
                        const std::string& dateFormat, const RunDialog& runDialog = execDialog);
};

} // namespace bexa

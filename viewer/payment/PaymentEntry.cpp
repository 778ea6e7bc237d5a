/*
 * Takes one payment from the user and has it written to the log. apply first turns away recurring
 * logs and logs or copies that may not be written, then fills and runs the dialog, and only after
 * it is accepted opens the log and hands the entry to recordHeld. Every ending returns an Outcome;
 * all but a recorded or cancelled payment show a message first.
 */
#include "viewer/payment/PaymentEntry.h"

#include "platform/core/DateText.h"
#include "platform/core/IoError.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/MessageBoxPort.h"
#include "records/DataFile.h"
#include "records/InvoiceAmounts.h"
#include "viewer/payment/InvoicePayment.h"
#include "viewer/payment/TInvoiceStatusForm.h"

namespace bexa {

namespace {

// The payment written with the open log's lock taken before its copies', and every lock
// let go before the caller shows a message.
bool recordHeld(LogFile& log, const std::vector<LogFiles>& copies, std::size_t index, const InvoiceRecord& shown,
                Money total, TInvoiceStatusForm& dialog)
{
    const Money amount = dialog.GetAmountToApply();
    const RecordFile::Hold hold(log.records());
    FiledCopies filed(copies);
    return InvoicePayment::record(log, index, shown, total, amount, dialog.GetPaymentDate(),
                                  AnsiText::fromQString(dialog.GetStatusText()), &filed);
}

} // namespace

// Blocks until the dialog is closed. apply takes its runner as a parameter, so a caller can answer
// the dialog without showing it.
int PaymentEntry::execDialog(TInvoiceStatusForm& dialog)
{
    return dialog.exec();
}

PaymentEntry::Result PaymentEntry::apply(QWidget* parent, const LogModel& model, const LoadedInvoice& invoice,
                                         const std::string& dateFormat, const RunDialog& runDialog)
{
    if (model.isRecurring()) {
        MessageBoxPort::information(parent, recurringLogText);
        return {Outcome::Refused};
    }
    const std::vector<LogFiles> copies = FiledCopies::of(model.logPath(), invoice.record);
    // The open log is asked first and the copies only when it has no refusal, so the user is given
    // one reason.
    std::optional<std::string> refusal = model.writeRefusal();
    if (!refusal)
        refusal = FiledCopies::refusal(copies);
    if (refusal) {
        MessageBoxPort::error(parent, AnsiText::toQString(*refusal));
        return {Outcome::Refused};
    }
    try {
        const InvoiceRecord& record = invoice.record;
        const std::string& number = record.InvoiceNumber;
        // The items are only read: the payment rewrites the log record alone.
        const Money total = InvoiceTotalsOf(record, invoice.lines).total;
        TInvoiceStatusForm dialog(parent);
        dialog.Fill(InvoicePayment::historyOf(record, total), AnsiText::toQString("Payment - " + number),
                    AnsiText::toQString(record.SoldTo.Name),
                    AnsiText::toQString("Invoice Date: " + DateText(dateFormat, record.InvoiceDate)), dateFormat);
        if (runDialog(dialog) != QDialog::Accepted)
            return {Outcome::Cancelled};
        LogFile log = OpenLogFile(model.logPath());
        // False is told to the user as a change made while the dialog was open.
        if (!recordHeld(log, copies, invoice.index, record, total, dialog)) {
            MessageBoxPort::error(parent, TInvoiceStatusForm::changedMeanwhileText);
            return {Outcome::Changed};
        }
        return {Outcome::Recorded, dialog.ShowUpdatedInvoice()};
    } catch (const IoError& error) {
        // Reached by IoError alone, from any step since the totals; other exceptions go on to the
        // caller.
        MessageBoxPort::error(parent, QString::fromLocal8Bit(error.what()));
        return {Outcome::Failed};
    }
}

} // namespace bexa

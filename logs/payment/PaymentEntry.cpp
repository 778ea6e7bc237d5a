#include "logs/payment/PaymentEntry.h"

#include "logs/LogQueries.h"
#include "logs/payment/InvoicePayment.h"
#include "logs/payment/TInvoiceStatusForm.h"
#include "platform/core/DateText.h"
#include "platform/core/IoError.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/MessageBoxPort.h"
#include "records/DataFile.h"
#include "records/InvoiceAmounts.h"

namespace bexa {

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
    std::optional<std::string> refusal = model.writeRefusal();
    if (!refusal)
        refusal = FiledCopies::refusal(copies);
    const InvoiceRecord& record = invoice.record;
    const std::string& number = record.InvoiceNumber;
    if (!refusal && IsVoidStatus(record.Terms))
        refusal = InvoicePayment::voidedText(number);
    if (refusal) {
        MessageBoxPort::error(parent, AnsiText::toQString(*refusal));
        return {Outcome::Refused};
    }
    try {
        // The items are only read: the payment rewrites the log record alone.
        const Money total = InvoiceTotalsOf(record, invoice.lines).total;
        TInvoiceStatusForm dialog(parent);
        dialog.Fill(InvoicePayment::historyOf(record, total), AnsiText::toQString("Payment - " + number),
                    AnsiText::toQString(record.SoldTo.Name),
                    AnsiText::toQString("Invoice Date: " + DateText(dateFormat, record.InvoiceDate)), dateFormat);
        if (runDialog(dialog) != QDialog::Accepted)
            return {Outcome::Cancelled};
        LogFile log = OpenLogFile(model.logPath());
        const ItemFile items(model.itemPath(), ItemFile::Access::ReadOnly);
        const std::optional<OperationJournal::Completion> recorded =
            InvoicePayment::record(log, items, invoice, total, dialog.GetAmountToApply(), dialog.GetPaymentDate(),
                                   AnsiText::fromQString(dialog.GetStatusText()), copies);
        if (!recorded) {
            MessageBoxPort::error(parent, TInvoiceStatusForm::changedMeanwhileText);
            return {Outcome::Changed};
        }
        if (!recorded->flushed())
            MessageBoxPort::show(parent, {QStringLiteral("Warning"),
                                          QString::fromLocal8Bit(recorded->told("The payment was recorded")),
                                          QMessageBox::Warning});
        return {Outcome::Recorded, dialog.AskShowUpdatedInvoice(parent)};
    } catch (const InvoicePayment::Refused& refused) {
        MessageBoxPort::error(parent, AnsiText::toQString(refused.what()));
        return {Outcome::Refused};
    } catch (const IoError& error) {
        MessageBoxPort::error(parent, QString::fromLocal8Bit(error.what()));
        return {Outcome::Failed};
    }
}

} // namespace bexa

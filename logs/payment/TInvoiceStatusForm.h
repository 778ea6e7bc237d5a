#pragma once

#include "logs/payment/InvoicePayment.h"
#include "platform/core/DateTime.h"

#include <QDialog>

#include <optional>
#include <string>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bexa {

// The "Payment" dialog: the invoice's history, the amount received, the payment date and
// the new status. An amount that pays the invoice in full sets the status to "PAID". The
// caller fills it with Fill, shows it and, on OK, records the payment (InvoicePayment)
// before it says the payment was applied.
class TInvoiceStatusForm : public QDialog {
    Q_OBJECT

public:
    // When the record to rewrite holds another invoice now.
    static inline const QString changedMeanwhileText = QStringLiteral(
        "The invoice was changed by another program. Nothing was written; please try again.");

    explicit TInvoiceStatusForm(QWidget* parent = nullptr);

    // Everything the caller shows: the history, the caption ("Payment - 1001"), the
    // customer in status panel 0 and "Invoice Date: ..." in panel 1, dates in dateFormat.
    void Fill(const InvoicePayment::History& history, const QString& caption, const QString& customer,
              const QString& invoiceDateText, const std::string& dateFormat);

    DateTimeValue GetPaymentDate() const;
    QString GetStatusText() const;
    // The amount box as a number, a negative one taking back at most what was applied
    // (what will be stored); not a number: "Not a valid number.", OK disabled, 0.
    Money GetAmountToApply();
    // Once the payment is recorded: says it was applied and asks whether to show the
    // invoice as it now stands.
    bool AskShowUpdatedInvoice(QWidget* parent);

    QComboBox* ComboBox1 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QLineEdit* editToApply = nullptr;
    QLineEdit* editOriginal = nullptr;
    QLineEdit* editApplied = nullptr;
    QLineEdit* editLastPayment = nullptr;
    QLineEdit* editStillDue = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // Cancel
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;

private:
    void EditChange();
    void ComboBox1Change();
    void BitBtn1Click();
    // The amount box as a number; not a number: the message, OK disabled, nothing.
    std::optional<Money> amountToApply();
    // Enables the payment date, set to now the first time only, so a date the user picked
    // stays when the amount is corrected.
    void enablePaymentDate();
    void setPaymentDate(DateTimeValue value);
    // Shows text as what is still due; the dialog widens rather than cut it.
    void showStillDue(const QString& text);

    InvoicePayment::History m_history;
    QString m_initialStatus;
    // The status as the dialog or the user last set it, before a choice from the list.
    QString m_shownStatus;
    bool m_paymentDateSet = false;
    // The picker shows days; the time of day of the date it was set to.
    double m_paymentTime = 0;
};

} // namespace bexa

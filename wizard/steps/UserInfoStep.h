#pragma once

#include "wizard/steps/WizardStep.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace bexa {

class InvoiceDraft;

// Step 9: the invoice number, its notations and the statement message.
class UserInfoStep : public WizardStep {
    Q_OBJECT

public:
    UserInfoStep(InvoiceDraft& draft, QWidget* form);

    QWidget* Page() const override { return panelUserDefinedInfo; }
    void enter();
    // Letters the files cannot keep are asked about before the step is left.
    bool readyToLeave() override;
    bool nextAllowed() const override;
    // A new invoice: no number typed, no reminder given.
    void reset();

    void Button1Click();

    QWidget* panelUserDefinedInfo = nullptr;
    QLineEdit* editInvoiceNumber = nullptr;
    QLabel* labelNotations = nullptr;
    QLineEdit* editNotations = nullptr;
    QPushButton* Button1 = nullptr;
    QLineEdit* editStatement = nullptr;

signals:
    void numberChanged();

private:
    void editInvoiceNumberChange(const QString& text);
    void editInvoiceNumberExit();

    InvoiceDraft& m_draft;
    bool m_numberEdited = false;
    bool m_numberReminded = false;
};

} // namespace bexa

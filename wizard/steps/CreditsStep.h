#pragma once

#include "wizard/steps/WizardStep.h"

#include <string>
#include <vector>

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace bexa {

class InvoiceDraft;

// Step 8: the carrier and its shipping cost, the deposit and the day it was received.
class CreditsStep : public WizardStep {
    Q_OBJECT

public:
    CreditsStep(InvoiceDraft& draft, QWidget* form);

    QWidget* Page() const override { return panelCredits; }
    void enter();
    bool nextAllowed() const override { return true; }
    // A new invoice: the deposit date in the date format the options chose.
    void reset(const std::string& dateFormat);
    void setCarriers(const std::vector<std::string>& carriers);
    // The draft's shipping and deposit, as the type and terms allow them.
    void showCredits();
    void showDepositDate();

    QWidget* panelCredits = nullptr;
    QComboBox* comboShipping = nullptr;
    QLineEdit* editShippingCharge = nullptr;
    QComboBox* comboDeposit = nullptr;
    QLineEdit* editDepositValue = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;

private:
    void comboDepositChange(int index);
    void comboShippingChange(const QString& text);
    void editShippingChargeEdited(const QString& text);
    void editDepositValueExit();

    InvoiceDraft& m_draft;
};

} // namespace bexa

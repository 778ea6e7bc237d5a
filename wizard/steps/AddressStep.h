#pragma once

#include "wizard/steps/WizardStep.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace bexa {

class CustomerPicker;
class InvoiceDraft;

// Steps 3 and 4: a contact's name in the name box and its address in the memo, for the
// customer (step 3) or for whom the invoice is billed to (step 4).
class AddressStep : public WizardStep {
    Q_OBJECT

public:
    enum class Block { Customer, BillTo };

    AddressStep(Block block, InvoiceDraft& draft, CustomerPicker& picker, QComboBox* nameBox, QPushButton* browse,
                QPlainTextEdit* memo, QWidget* form);

    QWidget* Page() const override;
    // The Browse button searches the customer file.
    void offerSearch();
    // The block's name and address shown; fromCustomer: the bill-to step entered from step 3.
    void enter(bool fromCustomer);
    void leave();
    // Letters the files cannot keep are asked about, and an address too long for the
    // customer file is refused, before the step is left.
    bool readyToLeave() override;
    bool nextAllowed() const override;

    void nameEdited(const QString& text);
    void nameActivated(const QString& text);
    void nameExit();
    void Memo1Change();
    void btnBrowseClick();

private:
    // The name of a stored contact: the contact counts as unchanged.
    void takeStoredName(const std::string& name);
    std::string& name() const;

    Block m_block;
    InvoiceDraft& m_draft;
    CustomerPicker& m_picker;
    QComboBox* m_nameBox;
    QPushButton* m_browse;
    QPlainTextEdit* m_memo;
};

} // namespace bexa

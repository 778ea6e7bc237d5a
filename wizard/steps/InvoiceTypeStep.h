#pragma once

#include "wizard/steps/WizardStep.h"

#include <functional>

namespace bexa {

class InvoiceDraft;
class MissingFileReporter;
class TRadioGroup;

// Step 7: the document's type and its terms.
class InvoiceTypeStep : public WizardStep {
    Q_OBJECT

public:
    InvoiceTypeStep(InvoiceDraft& draft, MissingFileReporter& reporter, QWidget* form);

    QWidget* Page() const override { return panelInvoiceType; }
    bool nextAllowed() const override { return true; }
    void showTypeAndTerms();
    // Runs a change of the draft that may save the completed terms list; a list that cannot
    // be saved is reported once and the invoice goes on.
    void saveTermsListBy(const std::function<void()>& change);

    QWidget* panelInvoiceType = nullptr;
    TRadioGroup* rgroupInvoiceType = nullptr;
    TRadioGroup* rgroupInvoiceDue = nullptr;

signals:
    // The type and terms shown again: what depends on them follows.
    void typeShown();
    // A choice that may change the shipping and the deposit allowed.
    void creditsChanged();

private:
    void rgroupInvoiceTypeClick(int index);
    void rgroupInvoiceDueClick(int index);

    InvoiceDraft& m_draft;
    MissingFileReporter& m_reporter;
};

} // namespace bexa

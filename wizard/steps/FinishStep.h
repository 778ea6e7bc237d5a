#pragma once

#include "platform/core/DateTime.h"
#include "wizard/steps/WizardStep.h"

#include <string>
#include <vector>

namespace bexa {

class InvoiceDraft;
class SettingsCatalogue;
class StepRouter;
class TInvoiceForm;
class TRotate3DLabel;

// Step 10: Finish previews or prints the invoice on the invoice form, on the date chosen,
// and makes it ready to be filed.
class FinishStep : public WizardStep {
    Q_OBJECT

public:
    FinishStep(InvoiceDraft& draft, const SettingsCatalogue& settings, const StepRouter& router,
               TRotate3DLabel* finishedLabel, QWidget* form);

    QWidget* Page() const override;
    bool nextAllowed() const override { return false; }
    // The date Finish gave the invoice.
    DateTimeValue invoiceDate() const { return m_invoiceDate; }
    // The own company's name and address lines, as the settings hold them.
    std::vector<std::string> GetCompanyLines() const;

    void btnFinishClick();

private:
    bool numberIsFree(DateTimeValue invoiceDate);
    // The invoice form's data from the invoice, under the hourglass and the progress window.
    void fillInvoiceForm(TInvoiceForm& form);

    InvoiceDraft& m_draft;
    const SettingsCatalogue& m_settings;
    const StepRouter& m_router;
    TRotate3DLabel* m_finishedLabel;
    DateTimeValue m_invoiceDate = 0;
};

} // namespace bexa

/*
 * Turns the completed draft into a previewed or printed invoice. btnFinishClick goes through its
 * checks in order: the amounts, the choice and date from the dialog, then the number against the
 * log for that date; a failed check or a cancelled dialog returns before the draft is marked
 * finished. The invoice form is then filled from the draft, the settings and m_invoiceDate, and is
 * either shown or told to print.
 */
#include "wizard/steps/FinishStep.h"

#include "invoice/InvoicePreviewWindow.h"
#include "invoice/TInvoiceForm.h"
#include "report/TRWProgress.h"
#include "platform/core/IoError.h"
#include "platform/gui/MessageBoxPort.h"
#include "records/SettingsCatalogue.h"
#include "records/StringHelpers.h"
#include "widgets/TRotate3DLabel.h"
#include "wizard/InvoiceDraft.h"
#include "wizard/InvoiceFiler.h"
#include "wizard/StepRouter.h"
#include "wizard/TSelectPreviewDlg.h"

#include <QApplication>

#include <functional>

namespace bexa {

FinishStep::FinishStep(InvoiceDraft& draft, const SettingsCatalogue& settings, const StepRouter& router,
                       TRotate3DLabel* finishedLabel, QWidget* form)
    : WizardStep(form)
    , m_draft(draft)
    , m_settings(settings)
    , m_router(router)
    , m_finishedLabel(finishedLabel)
{
}

QWidget* FinishStep::Page() const
{
    return m_finishedLabel;
}

// Gives six entries in a fixed order, company first; a line without text keeps its place instead
// of being dropped.
std::vector<std::string> FinishStep::GetCompanyLines() const
{
    std::vector<std::string> lines;
    for (const HeaderLine line : {HeaderLine::Company, HeaderLine::Address1, HeaderLine::Address2,
                                  HeaderLine::Address3, HeaderLine::Address4, HeaderLine::Address5})
        lines.push_back(m_settings.headerText(line));
    return lines;
}

bool FinishStep::numberIsFree(DateTimeValue invoiceDate)
{
    const std::filesystem::path log = InvoiceFiler::monthlyLog(invoiceDate);
    try {
        if (!InvoiceFiler::holdsNumber(log, m_draft.number))
            return true;
    } catch (const IoError& error) {
        // A log that cannot be read is treated like a number already in use, so an invoice is not
        // finished with an unchecked number.
        MessageBoxPort::error(dialogParent(), QString::fromStdString(error.what()));
        return false;
    }
    MessageBoxPort::error(dialogParent(), QStringLiteral("Invoice number ") + qs(m_draft.number)
                                              + QStringLiteral(" is already in ") + qs(log.filename().string())
                                              + QStringLiteral(". Go back to step 9 and give this invoice a "
                                                               "number of its own."));
    return false;
}

void FinishStep::btnFinishClick()
{
    if (!m_draft.amountsFit()) {
        MessageBoxPort::error(dialogParent(), QStringLiteral("The amounts of this invoice are too large to print. "
                                                             "Check the quantities and prices of its items and "
                                                             "the shipping cost."));
        return;
    }
    if (m_router.anySkipped())
        warning(QStringLiteral("Streamlined invoicing currently in\n\reffect. Check invoices carefully!"));
    TSelectPreviewDlg dialog(dialogParent());
    if (UpCaseString(m_draft.documentType()).find("PURCHASE ORDER") != std::string::npos) {
        dialog.SetTitle(QStringLiteral("P. O. Complete"));
        dialog.SetActions(QStringLiteral("Preview P. O."), QStringLiteral("Send to Printer"));
    }
    const int action = dialog.Run();
    // A cancelled dialog printed nothing: the invoice is not finished.
    if (action == TSelectPreviewDlg::ActionNone)
        return;
    // The number as the numbering makes it now, which the log is searched for.
    m_draft.invoiceNumber();
    // The log depends on the invoice date, which the dialog supplies, so this test cannot come
    // before it. Failing here leaves the draft unmarked, and the user can change the number and
    // finish again.
    if (!numberIsFree(dialog.ChosenInvoiceDate()))
        return;
    // Stored before fillInvoiceForm runs, which reads it for FInvoiceDate.
    m_invoiceDate = dialog.ChosenInvoiceDate();
    m_draft.markFinished();

    TInvoiceForm form(dialogParent());
    fillInvoiceForm(form);
    if (action == TSelectPreviewDlg::ActionPreview) {
        form.exec();
        return;
    }
    // Printing skips exec(), so FormActivate is called by hand; the preview window is looked for
    // among the form's children after that.
    form.FormActivate();
    if (auto* preview = form.findChild<InvoicePreviewWindow*>())
        preview->btnPrintClick();
}

void FinishStep::fillInvoiceForm(TInvoiceForm& form)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // These run later, in list order, from the loop below. FLineItems has to come before
    // FItemCount, which counts the form's copy of the items.
    const std::vector<std::function<void()>> fields{
        [&] { form.FBillToLines = m_draft.billToLines; },
        [&] { form.FShipToLines = m_draft.customerLines; },
        [&] { form.FLineItems = m_draft.items.lineItems(); },
        [&] { form.FDocumentTitle = m_draft.documentType(); },
        [&] { form.FTerms = m_draft.termsText(); },
        [&] { form.FInvoiceNumber = m_draft.number; },
        [&] { form.FShipVia = m_draft.shipVia; },
        [&] { form.FItemCount = static_cast<int>(form.FLineItems.size()); },
        [&] { form.FShipping = m_draft.shippingCost(); },
        [&] { form.FCredit = m_draft.credit(); },
        [&] { form.FStatementMessage = m_draft.statement; },
        [&] { form.FNotations = m_draft.notations; },
        [&] { form.FInvoiceDate = m_invoiceDate; },
        [&] { form.FCompanyLines = GetCompanyLines(); },
        [&] { form.FEditable = true; },
        [&] { form.FCreditDate = m_draft.depositDate; },
        [&] { form.FDocumentMode = dmNewInvoice; },
    };
    // The progress window counts the form's fields as they are filled.
    TRWProgress progress;
    progress.SetMin(0);
    // For example, 5 bill-to lines, 5 customer lines and 3 items give 5 + 5 + 3 + 30 = 43. The
    // progress starts at 1 and the 17 fills bring it to 18, where the window is hidden.
    progress.SetMax(static_cast<int>(m_draft.billToLines.size() + m_draft.customerLines.size())
                    + m_draft.items.itemCount() + 30);
    // The first customer line is the name that AddressStep::leave puts there; calling front() on
    // an empty list is undefined, hence the test.
    progress.SetText(qs(m_draft.customerLines.empty() ? std::string() : m_draft.customerLines.front())
                     + QStringLiteral(" Invoice..."));
    progress.SetStep(1);
    progress.Show();
    progress.SetProgress(1);
    for (const std::function<void()>& fill : fields) {
        fill();
        progress.SetProgress(progress.Progress() + 1);
    }
    progress.Hide();
    QApplication::restoreOverrideCursor();
}

} // namespace bexa

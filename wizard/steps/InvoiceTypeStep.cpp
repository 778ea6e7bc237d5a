/*
 * Shows the document type and the terms side by side and passes each click to the invoice draft,
 * which holds both lists and the chosen indexes. A type click changes the draft first and then
 * fills both groups again from it, because a type can change the terms, their list and whether
 * they may be chosen. Signals then tell the rest of the wizard that values depending on the choice
 * may have moved.
 */
#include "wizard/steps/InvoiceTypeStep.h"

#include "platform/core/ProgramFolder.h"
#include "records/TextList.h"
#include "wizard/InvoiceDraft.h"
#include "wizard/MissingFileReporter.h"
#include "wizard/TOtherEdit.h"
#include "wizard/TRadioGroup.h"

#include <QHBoxLayout>

#include <algorithm>

namespace bexa {

InvoiceTypeStep::InvoiceTypeStep(InvoiceDraft& draft, MissingFileReporter& reporter, QWidget* form)
    : WizardStep(form)
    , m_draft(draft)
    , m_reporter(reporter)
{
    panelInvoiceType = new QWidget(form);
    auto* layout = new QHBoxLayout(panelInvoiceType);
    layout->setContentsMargins(0, 0, 0, 0);
    rgroupInvoiceType = new TRadioGroup(QStringLiteral(" Invoice Type "), 1, panelInvoiceType);
    rgroupInvoiceDue = new TRadioGroup(QStringLiteral(" Invoice Terms"), 1, panelInvoiceType);
    layout->addWidget(rgroupInvoiceType);
    layout->addWidget(rgroupInvoiceDue);
    m_draft.setDocumentTypes({"INVOICE", "ESTIMATE", "RECEIPT", "QUOTE", "STATEMENT", "NOT A BILL"});
    m_draft.setTermsList({"DUE ON RECEIPT", "NET 15", "NET 30", "NET 45", "NONE", "PAID"});
    connect(rgroupInvoiceType, &TRadioGroup::Click, this, &InvoiceTypeStep::rgroupInvoiceTypeClick);
    connect(rgroupInvoiceDue, &TRadioGroup::Click, this, &InvoiceTypeStep::rgroupInvoiceDueClick);
}

void InvoiceTypeStep::showTypeAndTerms()
{
    rgroupInvoiceDue->SetItems(m_draft.terms);
    rgroupInvoiceType->SetItems(m_draft.documentTypes);
    // The types take the room the terms leave; a long type of the user's own shows on two lines.
    rgroupInvoiceType->FitWidth(panelInvoiceType->width() - rgroupInvoiceDue->sizeHint().width()
                                - std::max(panelInvoiceType->layout()->spacing(), 0));
    // The indexes are set after the items, since an index has meaning only against the list it was
    // taken from.
    rgroupInvoiceType->SetItemIndex(m_draft.typeIndex);
    rgroupInvoiceDue->SetItemIndex(m_draft.termsIndex);
    rgroupInvoiceDue->setEnabled(m_draft.termsEnabled());
    emit typeShown();
}

void InvoiceTypeStep::saveTermsListBy(const std::function<void()>& change)
{
    // The draft keeps the completed terms when the list file cannot be written.
    m_reporter.attempt(ProgramFolder::resolve(TextList::dueItemsFile), change);
}

void InvoiceTypeStep::rgroupInvoiceTypeClick(int index)
{
    saveTermsListBy([&] { m_draft.selectDocumentType(index); });
    // The selection is asked of the draft after the change above. A cancelled dialog reaches the
    // draft too, as an empty text in place of the user's own type.
    if (m_draft.isOtherSelected()) {
        TOtherEdit other(dialogParent());
        const bool chosen = other.exec() == QDialog::Accepted;
        saveTermsListBy([&] { m_draft.replaceFirstType(chosen ? ansi(other.OtherType()) : std::string()); });
    }
    showTypeAndTerms();
    emit creditsChanged();
}

void InvoiceTypeStep::rgroupInvoiceDueClick(int index)
{
    // The group already shows the clicked terms and the type stays as it was, so nothing is drawn
    // again here.
    m_draft.selectTerms(index);
    emit creditsChanged();
}

} // namespace bexa

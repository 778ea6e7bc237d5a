/*
 * Edits the invoice number, the notations and the statement message, and copies what is typed into
 * the draft at each keystroke. Entering the step fills the fields from the draft, and leaving it
 * forward first checks them for letters that cannot be stored. The number gets extra care: it may
 * not be emptied, and leaving the field after an edit brings one reminder that numbers must be
 * unique, until a reset starts the next invoice.
 */
#include "wizard/steps/UserInfoStep.h"

#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/UnstorableLetters.h"
#include "records/InvoiceRecord.h"
#include "records/OverflowRecord.h"
#include "wizard/FieldLimit.h"
#include "wizard/InvoiceDraft.h"
#include "wizard/TNotesForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace bexa {

UserInfoStep::UserInfoStep(InvoiceDraft& draft, QWidget* form)
    : WizardStep(form)
    , m_draft(draft)
{
    panelUserDefinedInfo = new QWidget(form);
    auto* layout = new QGridLayout(panelUserDefinedInfo);
    layout->setContentsMargins(0, 0, 0, 0);
    editInvoiceNumber = new QLineEdit(panelUserDefinedInfo);
    FieldLimit::apply(editInvoiceNumber, InvoiceRecord::InvoiceNumberLength);
    labelNotations = new QLabel(panelUserDefinedInfo);
    editNotations = new QLineEdit(panelUserDefinedInfo);
    FieldLimit::apply(editNotations, OverflowRecord::NotationsLength);
    Button1 = new QPushButton(QStringLiteral("···"), panelUserDefinedInfo);
    Button1->setMaximumWidth(30);
    editStatement = new QLineEdit(panelUserDefinedInfo);
    FieldLimit::apply(editStatement, InvoiceRecord::StatementMessageLength);
    layout->addWidget(new QLabel(QStringLiteral("Edit Invoice (or PO) Number"), panelUserDefinedInfo), 0, 0, 1, 2);
    layout->addWidget(editInvoiceNumber, 1, 0, 1, 2);
    layout->addWidget(labelNotations, 2, 0, 1, 2);
    layout->addWidget(editNotations, 3, 0);
    layout->addWidget(Button1, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("Statement Message"), panelUserDefinedInfo), 4, 0, 1, 2);
    layout->addWidget(editStatement, 5, 0, 1, 2);
    // Qt sends textEdited for the user's typing but not for setText, so filling the fields from
    // code neither writes to the draft nor counts as an edit of the number.
    connect(editInvoiceNumber, &QLineEdit::textEdited, this, &UserInfoStep::editInvoiceNumberChange);
    connect(editInvoiceNumber, &QLineEdit::editingFinished, this, &UserInfoStep::editInvoiceNumberExit);
    connect(Button1, &QPushButton::clicked, this, &UserInfoStep::Button1Click);
    connect(editNotations, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_draft.notations = ansi(text); });
    connect(editStatement, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_draft.statement = ansi(text); });
}

void UserInfoStep::enter()
{
    // The number passes through the same conversion as a typed one, so the draft's text and the
    // field agree from the start.
    m_draft.numberText = ansi(qs(m_draft.invoiceNumber()));
    editInvoiceNumber->setText(qs(m_draft.numberText));
    editNotations->setText(qs(m_draft.notations));
    editStatement->setText(qs(m_draft.statement));
    labelNotations->setText(m_draft.notations.empty() ? QStringLiteral("Add Invoice Notations")
                                                      : QStringLiteral("Edit Invoice Notations"));
}

bool UserInfoStep::readyToLeave()
{
    // The fields are checked rather than the draft, whose texts have already been through ansi().
    // All three are gathered first, so the user is asked once for the whole page.
    UnstorableLetters letters;
    letters.check(QStringLiteral("Invoice Number"), editInvoiceNumber->text());
    letters.check(QStringLiteral("Notations"), editNotations->text());
    letters.check(QStringLiteral("Statement Message"), editStatement->text());
    return letters.confirmed(dialogParent());
}

bool UserInfoStep::nextAllowed() const
{
    return !editInvoiceNumber->text().isEmpty();
}

void UserInfoStep::reset()
{
    // Clearing from code sends no textEdited, so the error about an empty number does not appear
    // here.
    editInvoiceNumber->clear();
    m_numberEdited = false;
    m_numberReminded = false;
}

void UserInfoStep::Button1Click()
{
    TNotesForm notes(dialogParent());
    if (notes.exec() != QDialog::Accepted)
        return;
    editNotations->setText(notes.GetNotations());
    // setText sends no textEdited, so the draft must be written here. Reading the field back keeps
    // the draft equal to what the field shows.
    m_draft.notations = ansi(editNotations->text());
}

void UserInfoStep::editInvoiceNumberChange(const QString& text)
{
    // The draft's number follows each edit that leaves some text. Deleting \"17\" letter by letter
    // stores \"1\" on the way, so emptying the field brings back \"1\"; clearing it in one stroke
    // brings back \"17\".
    if (text.isEmpty()) {
        // The number is put back: no edit remains to remind of.
        MessageBoxPort::error(dialogParent(), QStringLiteral("A valid, unique invoice number is required."));
        editInvoiceNumber->setText(qs(m_draft.number));
    } else {
        m_numberEdited = true;
        m_draft.numberText = ansi(text);
        m_draft.number = m_draft.numberText;
    }
    emit numberChanged();
    emit changed();
}

void UserInfoStep::editInvoiceNumberExit()
{
    // editingFinished also comes when the user leaves without typing, which the first flag filters
    // out. The second holds back further reminders until reset().
    if (!m_numberEdited || m_numberReminded)
        return;
    m_numberEdited = false;
    // Both flags are settled before the box is queued, so losing the focus to it cannot queue
    // another reminder.
    m_numberReminded = true;
    // A reminder, once an invoice, shown after the click that left the field has done its work.
    QTimer::singleShot(0, this, [this] {
        warning(QStringLiteral("Your invoice numbering scheme must\n\ryield unique invoice numbers."));
    });
}

} // namespace bexa

/*
 * Keeps one contact block, the customer's or the bill-to party's, in step between the invoice
 * draft and the picker behind the name box and memo. m_block, set at construction, decides which
 * of the draft's names, lines and flags a call touches. enter shows the draft's block, the edit
 * handlers write the name and the changed flags while the user works, readyToLeave checks the
 * text, and leave copies the memo's lines into the draft.
 */
#include "wizard/steps/AddressStep.h"

#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/UnstorableLetters.h"
#include "records/DataFile.h"
#include "records/StringHelpers.h"
#include "wizard/CustomerPicker.h"
#include "wizard/InvoiceDraft.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace bexa {

AddressStep::AddressStep(Block block, InvoiceDraft& draft, CustomerPicker& picker, QComboBox* nameBox,
                         QPushButton* browse, QPlainTextEdit* memo, QWidget* form)
    : WizardStep(form)
    , m_block(block)
    , m_draft(draft)
    , m_picker(picker)
    , m_nameBox(nameBox)
    , m_browse(browse)
    , m_memo(memo)
{
}

QWidget* AddressStep::Page() const
{
    return m_memo;
}

// Returns a reference into the draft, so assigning to it changes the invoice itself although the
// method is const.
std::string& AddressStep::name() const
{
    return m_block == Block::Customer ? m_draft.customerName : m_draft.billToName;
}

void AddressStep::offerSearch()
{
    m_browse->setToolTip(m_block == Block::Customer
                             ? QStringLiteral("Click Search... to locate the person to invoice.")
                             : QStringLiteral("Click Search... to locate the person or department to pay the invoice."));
    m_browse->setText(QStringLiteral("&Search..."));
}

void AddressStep::enter(bool fromCustomer)
{
    if (m_block == Block::Customer) {
        m_picker.showBlock(m_draft.customerName, m_draft.customerLines);
        return;
    }
    // On the way from step 3 the draft sets up its bill-to block first; the empty-name test has to
    // follow, because it looks at what enterBillTo left.
    if (fromCustomer)
        m_draft.enterBillTo();
    if (m_draft.billToName.empty())
        m_draft.billToName = m_draft.customerName;
    m_picker.showBlock(m_draft.billToName, m_draft.billToLines);
    m_picker.takeAddressAsTyped();
}

void AddressStep::leave()
{
    std::vector<std::string> lines = m_picker.memoLines();
    if (m_block == Block::BillTo) {
        m_draft.leaveBillTo(lines);
        return;
    }
    // The name goes in front of the memo's lines, so a name and a two-line memo give three entries
    // in customerLines.
    lines.insert(lines.begin(), m_draft.customerName);
    m_draft.customerLines = lines;
}

bool AddressStep::readyToLeave()
{
    UnstorableLetters letters;
    letters.check(m_block == Block::Customer ? QStringLiteral("Customer Contact Name") : QStringLiteral("Bill To Name"),
                  m_nameBox->currentText());
    letters.check(QStringLiteral("Address"), m_memo->toPlainText());
    if (!letters.confirmed(dialogParent()))
        return false;
    const std::vector<std::string> lines = m_picker.memoLines();
    // A line of exactly LineLength characters still fits, and an empty memo passes here;
    // nextAllowed is what asks for at least one line.
    const bool fits = lines.size() <= CustomerRecord::LineCount
        && std::all_of(lines.begin(), lines.end(),
                       [](const std::string& line) { return line.size() <= CustomerRecord::LineLength; });
    if (!fits)
        MessageBoxPort::error(dialogParent(), QStringLiteral("An address holds a company line and five address "
                                                             "lines of at most 40 characters each: shorten "
                                                             "the address before going on."));
    return fits;
}

bool AddressStep::nextAllowed() const
{
    return !Trim(ansi(m_nameBox->currentText())).empty() && !m_picker.memoLines().empty();
}

void AddressStep::nameEdited(const QString& text)
{
    name() = ansi(text);
    if (m_block == Block::Customer) {
        m_draft.customerChanged = true;
    } else {
        m_draft.billToChanged = true;
        m_draft.billToCopied = false;
    }
    m_picker.nameTyped(text);
    emit changed();
}

void AddressStep::nameActivated(const QString& text)
{
    const std::string picked = ansi(text);
    // Picking the name already shown returns early, so edits to its address are neither replaced
    // nor marked unchanged.
    if (picked == m_picker.addressName())
        return;
    takeStoredName(picked);
    m_picker.showPickedAddress(picked);
    emit changed();
}

void AddressStep::nameExit()
{
    const CustomerPicker::NameLeft left = m_picker.nameLeft();
    if (left.recordName)
        name() = *left.recordName;
    if (left.changed)
        emit changed();
}

void AddressStep::Memo1Change()
{
    // Filling the memo from code raises its change signal too; without the focus test, showing a
    // stored address would mark the contact as edited.
    if (!m_memo->hasFocus())
        return;
    if (m_block == Block::Customer) {
        m_draft.customerChanged = true;
    } else {
        m_draft.billToChanged = true;
        m_draft.billToCopied = false;
    }
    m_picker.memoTyped();
    emit changed();
}

void AddressStep::btnBrowseClick()
{
    // A customer found is a stored one: unchanged until the user edits it.
    if (const std::optional<std::string> found = m_picker.search()) {
        takeStoredName(*found);
        emit changed();
    }
}

// Clears the changed flag that nameEdited sets, and billToCopied as well, because a name picked
// for the bill-to block is no longer a copy of the customer's.
void AddressStep::takeStoredName(const std::string& stored)
{
    name() = stored;
    if (m_block == Block::Customer) {
        m_draft.customerChanged = false;
    } else {
        m_draft.billToChanged = false;
        m_draft.billToCopied = false;
    }
}

} // namespace bexa

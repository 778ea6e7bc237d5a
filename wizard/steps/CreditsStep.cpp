/*
 * Builds the shipping and deposit page and passes what the user enters to the invoice draft, which
 * holds the values and applies the rules. Where the draft may alter or refuse an entry, the
 * handler copies the draft's text back into the field, so the page shows what the invoice keeps
 * rather than what was typed. Carrier and shipping cost reach the draft on each edit, the deposit
 * value when its editing finishes. showCredits redraws the page from the draft, on entry and after
 * a change of deposit kind.
 */
#include "wizard/steps/CreditsStep.h"

#include "platform/gui/DateEditFormat.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/SettingsWriteGuard.h"
#include "records/OverflowRecord.h"
#include "wizard/FieldLimit.h"
#include "wizard/InvoiceDraft.h"
#include "wizard/QtDates.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace bexa {

CreditsStep::CreditsStep(InvoiceDraft& draft, QWidget* form)
    : WizardStep(form)
    , m_draft(draft)
{
    panelCredits = new QWidget(form);
    auto* layout = new QGridLayout(panelCredits);
    layout->setContentsMargins(0, 0, 0, 0);
    comboShipping = new QComboBox(panelCredits);
    comboShipping->setEditable(true);
    comboShipping->setInsertPolicy(QComboBox::NoInsert);
    FieldLimit::apply(comboShipping->lineEdit(), OverflowRecord::ShipViaLength);
    editShippingCharge = new QLineEdit(panelCredits);
    comboDeposit = new QComboBox(panelCredits);
    // The order must match InvoiceDraft::DepositKind, because the index is cast to that type and
    // back: AMOUNT is index 0, PERCENTAGE index 1.
    comboDeposit->addItems({QStringLiteral("AMOUNT"), QStringLiteral("PERCENTAGE")});
    editDepositValue = new QLineEdit(panelCredits);
    DateTimePicker1 = new QDateEdit(panelCredits);
    DateTimePicker1->setCalendarPopup(true);
    layout->addWidget(new QLabel(QStringLiteral("Ship Via"), panelCredits), 0, 0);
    layout->addWidget(comboShipping, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Shipping Cost"), panelCredits), 1, 0);
    layout->addWidget(editShippingCharge, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Deposit"), panelCredits), 2, 0);
    layout->addWidget(comboDeposit, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("Deposit Value"), panelCredits), 3, 0);
    layout->addWidget(editDepositValue, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("Date Received"), panelCredits), 4, 0);
    layout->addWidget(DateTimePicker1, 4, 1);
    // textActivated, textEdited and activated report the user's actions, not setText, setEditText
    // or setCurrentIndex, so refreshing the fields does not call these handlers again.
    connect(comboShipping, &QComboBox::textActivated, this, &CreditsStep::comboShippingChange);
    connect(comboShipping->lineEdit(), &QLineEdit::textEdited, this, &CreditsStep::comboShippingChange);
    connect(editShippingCharge, &QLineEdit::textEdited, this, &CreditsStep::editShippingChargeEdited);
    connect(comboDeposit, &QComboBox::activated, this, &CreditsStep::comboDepositChange);
    connect(editDepositValue, &QLineEdit::editingFinished, this, &CreditsStep::editDepositValueExit);
    // userDateChanged also follows setDate, so showing a different date runs this as well and
    // writes depositDate.
    connect(DateTimePicker1, &QDateEdit::userDateChanged, this,
            [this](const QDate& date) { m_draft.depositDate = QtDates::fromQDate(date); });
}

void CreditsStep::enter()
{
    m_draft.enterCredits();
    showCredits();
}

void CreditsStep::reset(const std::string& dateFormat)
{
    DateTimePicker1->setDisplayFormat(DateEditFormat(dateFormat));
    showDepositDate();
}

void CreditsStep::setCarriers(const std::vector<std::string>& carriers)
{
    // Adding to an empty combo box selects its first entry, so the box shows that carrier until
    // showCredits puts the draft's own back; the blocker keeps this refill from looking like a
    // choice.
    const QSignalBlocker blocker(comboShipping);
    comboShipping->clear();
    for (const std::string& carrier : carriers)
        comboShipping->addItem(qs(carrier));
}

void CreditsStep::showCredits()
{
    {
        const QSignalBlocker blocker(comboShipping);
        comboShipping->setEditText(qs(m_draft.shipVia));
    }
    editShippingCharge->setText(qs(m_draft.shippingText));
    comboDeposit->setCurrentIndex(static_cast<int>(m_draft.depositKind));
    editDepositValue->setText(qs(m_draft.depositText));
    comboDeposit->setEnabled(m_draft.depositEnabled());
    editDepositValue->setEnabled(m_draft.depositEnabled());
    showDepositDate();
}

void CreditsStep::showDepositDate()
{
    DateTimePicker1->setDate(QtDates::toQDate(m_draft.depositDate));
}

void CreditsStep::comboDepositChange(int index)
{
    m_draft.changeDepositKind(static_cast<InvoiceDraft::DepositKind>(index));
    showCredits();
    editDepositValue->setFocus();
}

void CreditsStep::comboShippingChange(const QString& text)
{
    const std::string carrier = ansi(text);
    // The draft may cut the name and change the cost along with the carrier, so the cost field is
    // refreshed. Comparing lengths afterwards tells whether a cut happened: equal sizes bring no
    // message.
    m_draft.selectCarrier(carrier);
    editShippingCharge->setText(qs(m_draft.shippingText));
    // Typing stops at the field's length with a hint; a listed carrier is cut where it is picked.
    if (carrier.size() > m_draft.shipVia.size())
        information(QStringLiteral("An invoice keeps %1 characters of a carrier: this invoice ships via \"")
                        .arg(OverflowRecord::ShipViaLength)
                    + qs(m_draft.shipVia) + QStringLiteral("\"."));
}

void CreditsStep::editShippingChargeEdited(const QString& text)
{
    // Declared outside the lambda so that the result outlives the guarded call; it stays empty if
    // that call ends before assigning it.
    std::optional<std::string> problem;
    // The invoice keeps the cost typed even when it cannot be remembered for the carrier.
    SettingsWriteGuard::attempt(dialogParent(),
                                [&] { problem = m_draft.editShipping(ansi(text), true); });
    if (problem) {
        MessageBoxPort::error(dialogParent(), qs(*problem));
        // Empty after a text that is no number; the cost before it after one too large.
        editShippingCharge->setText(qs(m_draft.shippingText));
        editShippingCharge->setFocus();
    }
}

void CreditsStep::editDepositValueExit()
{
    const std::optional<std::string> problem = m_draft.commitDeposit(ansi(editDepositValue->text()));
    // The field takes the draft's text on success and failure alike, so both agree before a
    // message appears; a refused value brings the focus back.
    editDepositValue->setText(qs(m_draft.depositText));
    if (problem) {
        MessageBoxPort::error(dialogParent(), qs(*problem));
        editDepositValue->setFocus();
    }
}

} // namespace bexa

/*
 * Builds the charge dialog and decides when its OK button may be pressed. Typing in the amount box
 * or clicking a radio button runs Edit2Change, which resets a number that is out of range and ends
 * in EnableCharge; edits to the type or the description go to EnableCharge directly. No parsed
 * number is stored: the text of Edit2 is parsed again at each use, so the widgets are the only
 * state. The caller reads the result through the getters once the dialog is accepted.
 */
#include "mailer/TChargesForm.h"

#include "mailer/LateCharge.h"
#include "mailer/MailerWidgets.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/MessageBoxPort.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace bexa {

namespace {

const QString zeroAmount = QStringLiteral("0.00");

} // namespace

TChargesForm::TChargesForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Add Charge to Invoice"));
    setWindowFlag(Qt::Tool);
    resize(294, 232);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral(" Charge "), this);
    auto* form = new QFormLayout(group);
    auto* kinds = new QHBoxLayout;
    rbAmount = new QRadioButton(QStringLiteral("Amount"), group);
    rbAmount->setChecked(true);
    rbPercentage = new QRadioButton(QStringLiteral("% of Balance"), group);
    kinds->addWidget(rbAmount);
    kinds->addWidget(rbPercentage);
    form->addRow(kinds);
    Edit2 = new QLineEdit(zeroAmount, group);
    form->addRow(QStringLiteral("Amount"), Edit2);
    ComboBox1 = new QComboBox(group);
    ComboBox1->setEditable(true);
    ComboBox1->addItems({QStringLiteral("Late Payment Charge"), QStringLiteral("Other")});
    // Filling an empty combo box selects its first entry. Emptying the text leaves no type chosen,
    // so EnableCharge holds OK back until the user gives one.
    ComboBox1->setCurrentText({});
    form->addRow(QStringLiteral("Type of Charge"), ComboBox1);
    Edit1 = new QLineEdit(group);
    form->addRow(QStringLiteral("Description of Charge"), Edit1);
    layout->addWidget(group);
    const MailerWidgets::OkCancel buttons = MailerWidgets::addOkCancel(this, layout);
    BitBtn1 = buttons.ok;
    BitBtn1->setEnabled(false);
    BitBtn2 = buttons.cancel;

    // textEdited is raised by typing only, so the setText calls in Edit2Change and Edit2Exit do
    // not start Edit2Change again.
    connect(Edit2, &QLineEdit::textEdited, this, &TChargesForm::Edit2Change);
    connect(rbAmount, &QRadioButton::clicked, this, &TChargesForm::Edit2Change);
    connect(rbPercentage, &QRadioButton::clicked, this, &TChargesForm::Edit2Change);
    connect(Edit1, &QLineEdit::textChanged, this, &TChargesForm::EnableCharge);
    connect(ComboBox1, &QComboBox::editTextChanged, this, &TChargesForm::EnableCharge);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    Edit2->installEventFilter(this);
}

std::string TChargesForm::GetChargeType() const
{
    return AnsiText::fromQString(ComboBox1->currentText());
}

std::string TChargesForm::GetDescription() const
{
    return AnsiText::fromQString(Edit1->text());
}

Money TChargesForm::GetChargeAmount(Money balance) const
{
    const std::optional<long double> amount = LateCharge::AmountOf(AnsiText::fromQString(Edit2->text()));
    // With the percentage button checked, 5 typed and a balance of 200.00, the charge asked for is
    // 5 percent of the balance, 10.00; with the amount button the same text means 5.00.
    return amount ? LateCharge::ChargeFor(*amount, rbPercentage->isChecked(), balance) : Money();
}

void TChargesForm::Edit2Change()
{
    const std::optional<long double> amount = LateCharge::AmountOf(AnsiText::fromQString(Edit2->text()));
    // As a percentage, text that is no number is reset at once. As an amount it may stand while
    // the user types, and Edit2Exit resets it when the box loses the focus.
    if (rbPercentage->isChecked()) {
        if (amount && *amount > LateCharge::MaximumPercentage) {
            MessageBoxPort::error(this, percentageTooLargeText);
            Edit2->setText(zeroAmount);
        } else if (!amount) {
            Edit2->setText(zeroAmount);
        }
    } else if (amount && !Money::fits(*amount)) {
        MessageBoxPort::error(this, AnsiText::toQString(Money::tooLargeText));
        Edit2->setText(zeroAmount);
    }
    if (Edit2->isEnabled())
        Edit2->setFocus();
    EnableCharge();
}

void TChargesForm::Edit2Exit()
{
    if (!LateCharge::AmountOf(AnsiText::fromQString(Edit2->text())))
        Edit2->setText(zeroAmount);
}

void TChargesForm::EnableCharge()
{
    const std::optional<long double> amount = LateCharge::AmountOf(AnsiText::fromQString(Edit2->text()));
    // amount is tested before it is dereferenced; the order of these conditions matters.
    BitBtn1->setEnabled(!ComboBox1->currentText().isEmpty() && !Edit1->text().isEmpty() && amount
                        && *amount > LateCharge::MinimumAmount && Money::fits(*amount));
}

bool TChargesForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Edit2 && event->type() == QEvent::FocusOut)
        Edit2Exit();
    // The focus change is only observed here; the event still goes through the base class.
    return QDialog::eventFilter(watched, event);
}

} // namespace bexa

#include "logs/payment/TInvoiceStatusForm.h"

#include "logs/LogQueries.h"
#include "platform/core/Clock.h"
#include "platform/core/DateText.h"
#include "platform/core/Formatting.h"
#include "platform/core/ProgramFolder.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/DateEditFormat.h"
#include "platform/gui/MessageBoxPort.h"
#include "records/TextList.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace bexa {

namespace {

const QDate dayZero(1899, 12, 30);
const QString stillDueRemark = QStringLiteral(" (after this credit)");

QString fixed2(Money amount)
{
    return AnsiText::toQString(Format::formatMoney(amount.value(), 2, MoneyStyle::Plain));
}

QLineEdit* historyBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    return box;
}

} // namespace

TInvoiceStatusForm::TInvoiceStatusForm(QWidget* parent)
    : QDialog(parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* payment = new QGroupBox(QStringLiteral(" Apply Payment to this Invoice "), this);
    auto* paymentLayout = new QFormLayout(payment);
    ComboBox1 = new QComboBox(payment);
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // A status is kept as it is written: completion would turn "Net 30" into "NET 30".
    ComboBox1->setCompleter(nullptr);
    DateTimePicker1 = new QDateEdit(payment);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setEnabled(false);
    editToApply = new QLineEdit(QStringLiteral("0.00"), payment);
    paymentLayout->addRow(QStringLiteral("Payment Terms"), ComboBox1);
    paymentLayout->addRow(QStringLiteral("Payment Date"), DateTimePicker1);
    paymentLayout->addRow(QStringLiteral("Amount to Apply"), editToApply);
    layout->addWidget(payment);

    auto* history = new QGroupBox(QStringLiteral(" Invoice History "), this);
    auto* historyLayout = new QFormLayout(history);
    editOriginal = historyBox(history);
    editOriginal->setEnabled(false);
    editApplied = historyBox(history);
    editLastPayment = historyBox(history);
    editStillDue = historyBox(history);
    historyLayout->addRow(QStringLiteral("Original Amount"), editOriginal);
    historyLayout->addRow(QStringLiteral("Previously Applied"), editApplied);
    historyLayout->addRow(QStringLiteral("Last Payment"), editLastPayment);
    historyLayout->addRow(QStringLiteral("Amount Still Due"), editStillDue);
    layout->addWidget(history);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setEnabled(false);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    auto* statusBar = new QStatusBar(this);
    StatusPanel0 = new QLabel(statusBar);
    StatusPanel0->setMinimumWidth(115);
    StatusPanel1 = new QLabel(statusBar);
    StatusPanel1->setMinimumWidth(150);
    StatusPanel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusBar->addWidget(StatusPanel0);
    statusBar->addWidget(StatusPanel1, 1);
    layout->addWidget(statusBar);
    BitBtn2->setFocus();

    const std::vector<std::string> terms =
        TextList::readIfExists(ProgramFolder::resolve(std::string(TextList::dueItemsFile)));
    for (const std::string& entry : terms)
        ComboBox1->addItem(AnsiText::toQString(entry));

    connect(editToApply, &QLineEdit::textEdited, this, &TInvoiceStatusForm::EditChange);
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, &TInvoiceStatusForm::ComboBox1Change);
    // Opening the list and leaving it reports the entry that matches the text as chosen;
    // only an entry other than the status shown is a change.
    connect(ComboBox1, &QComboBox::activated, this, [this](int index) {
        if (ComboBox1->itemText(index) != m_shownStatus)
            ComboBox1Change();
    });
    connect(BitBtn1, &QPushButton::clicked, this, &TInvoiceStatusForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TInvoiceStatusForm::Fill(const InvoicePayment::History& history, const QString& caption,
                              const QString& customer, const QString& invoiceDateText,
                              const std::string& dateFormat)
{
    m_history = history;
    setWindowTitle(caption);
    StatusPanel0->setText(customer);
    StatusPanel1->setText(invoiceDateText);
    // The whole date shows, whatever the font: the dialog widens rather than cut it.
    StatusPanel1->setMinimumWidth(std::max(150, StatusPanel1->fontMetrics().horizontalAdvance(invoiceDateText) + 8));
    ComboBox1->setEditText(AnsiText::toQString(history.status));
    m_initialStatus = ComboBox1->currentText();
    m_shownStatus = m_initialStatus;
    editApplied->setText(fixed2(history.applied));
    editOriginal->setText(fixed2(history.total));
    // An invoice never paid has no last payment: its credit date is the day it was filed
    // or nothing at all.
    const bool paidBefore = history.applied.isPositive() && history.lastPayment != 0;
    editLastPayment->setText(paidBefore ? AnsiText::toQString(DateText(dateFormat, history.lastPayment)) : QString());
    setPaymentDate(paidBefore ? history.lastPayment : Clock::now());
    DateTimePicker1->setDisplayFormat(DateEditFormat(dateFormat));
    // Room from the start for what the box shows while an amount up to the total is typed:
    // the whole total, a sign and the remark.
    showStillDue(QStringLiteral("-") + fixed2(history.total) + stillDueRemark);
    showStillDue(fixed2(history.stillDue()));
}

void TInvoiceStatusForm::showStillDue(const QString& text)
{
    editStillDue->setText(text);
    const int needed = editStillDue->fontMetrics().horizontalAdvance(text) + 24;
    if (needed > editStillDue->minimumWidth())
        editStillDue->setMinimumWidth(needed);
}

void TInvoiceStatusForm::setPaymentDate(DateTimeValue value)
{
    const double days = std::trunc(value);
    m_paymentTime = std::fabs(value - days);
    DateTimePicker1->setDate(dayZero.addDays(static_cast<qint64>(days)));
}

DateTimeValue TInvoiceStatusForm::GetPaymentDate() const
{
    return static_cast<double>(dayZero.daysTo(DateTimePicker1->date())) + m_paymentTime;
}

QString TInvoiceStatusForm::GetStatusText() const
{
    return ComboBox1->currentText();
}

Money TInvoiceStatusForm::GetAmountToApply()
{
    return amountToApply().value_or(Money());
}

std::optional<Money> TInvoiceStatusForm::amountToApply()
{
    const std::optional<long double> amount = Format::tryStrToFloat(AnsiText::fromQString(editToApply->text()));
    QString refusal = QStringLiteral("Not a valid number.");
    if (amount) {
        Money money;
        // What is still due after it is worked out as the amount is typed.
        if (Money::sumsFit([&] {
                money = InvoicePayment::amountApplied(m_history.applied, Money(*amount));
                static_cast<void>(m_history.total - (m_history.applied + money));
            })) {
            BitBtn1->setEnabled(true);
            return money;
        }
        refusal = AnsiText::toQString(std::string(Money::tooLargeText));
    }
    MessageBoxPort::error(this, refusal);
    BitBtn1->setEnabled(false);
    return std::nullopt;
}

void TInvoiceStatusForm::enablePaymentDate()
{
    DateTimePicker1->setEnabled(true);
    if (!m_paymentDateSet)
        setPaymentDate(Clock::now());
    m_paymentDateSet = true;
}

void TInvoiceStatusForm::EditChange()
{
    if (IsVoidStatus(AnsiText::fromQString(GetStatusText())))
        return;
    enablePaymentDate();
    const Money amount = GetAmountToApply();
    const Money credit = m_history.applied + amount;
    showStillDue(fixed2(m_history.total - credit) + stillDueRemark);
    ComboBox1->setEditText(
        InvoicePayment::paysInFull(m_history.applied, amount, m_history.total)
            ? QStringLiteral("PAID")
            : AnsiText::toQString(InvoicePayment::statusFor(AnsiText::fromQString(m_initialStatus), credit,
                                                            m_history.total)));
    m_shownStatus = ComboBox1->currentText();
}

void TInvoiceStatusForm::ComboBox1Change()
{
    if (InvoicePayment::isPaidStatus(AnsiText::fromQString(GetStatusText()))) {
        editToApply->setText(fixed2(m_history.stillDue()));
        showStillDue(QStringLiteral("0.00"));
        enablePaymentDate();
    }
    BitBtn1->setEnabled(true);
    m_shownStatus = ComboBox1->currentText();
}

void TInvoiceStatusForm::BitBtn1Click()
{
    // An amount that is no number is not recorded as nothing paid: the dialog stays open.
    if (amountToApply())
        accept();
}

bool TInvoiceStatusForm::AskShowUpdatedInvoice(QWidget* parent)
{
    const QString text = AnsiText::toQString(Format::formatMoney(GetAmountToApply().value())) + QLatin1Char(' ')
        + windowTitle() + QStringLiteral(" applied.\n\r\n\rClick Yes to show updated invoice.");
    return MessageBoxPort::show(parent, {QStringLiteral("Confirm"), text, QMessageBox::Question,
                                         QMessageBox::Yes | QMessageBox::No})
        == QMessageBox::Yes;
}

} // namespace bexa

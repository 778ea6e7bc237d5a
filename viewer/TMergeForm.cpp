/*
 * Asks the user how several invoices are to be merged and hands the answers back through getters;
 * no log is touched here. The caller sets the open log's name and the proposed number, runs the
 * dialog, and reads the number and the target once it was accepted.
 */
#include "viewer/TMergeForm.h"

#include "platform/gui/MessageBoxPort.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace bexa {

TMergeForm::TMergeForm(const QStringList& numbers, const QString& monthLogName, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Merge These Invoices"));
    auto* layout = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setPlainText(numbers.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + warning);
    Memo1->setToolTip(warning);
    // Wide enough that no line of the warning wraps.
    int widest = 0;
    for (const QString& line : warning.split(QLatin1Char('\n')))
        widest = std::max(widest, Memo1->fontMetrics().horizontalAdvance(line));
    // The scroll bar is forced on, so its width belongs in the sum, with the frame and the
    // document margin counted for both sides.
    Memo1->setMinimumWidth(widest + Memo1->verticalScrollBar()->sizeHint().width() + 2 * Memo1->frameWidth()
                           + 2 * int(Memo1->document()->documentMargin()) + 8);
    layout->addWidget(Memo1);
    auto* group = new QGroupBox(QStringLiteral(" New Invoice Number (edit if desired) "), this);
    auto* groupLayout = new QVBoxLayout(group);
    Edit1 = new QLineEdit(group);
    Edit1->setToolTip(QStringLiteral("Is the new, merged invoice."));
    // The limit holds for text set from code too: SetNewInvoiceNumber cuts a longer number to 25
    // characters.
    Edit1->setMaxLength(25);
    groupLayout->addWidget(Edit1);
    layout->addWidget(group);
    RadioButton1 = new QRadioButton(this);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Merge to ") + monthLogName, this);
    layout->addWidget(RadioButton1);
    layout->addWidget(RadioButton2);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Merge"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Close"), this);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &TMergeForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TMergeForm::SetLogFileName(const QString& name)
{
    // RadioButton1 has no caption before this call. A path ending in "/12-1998.bwl" gives "Merge
    // to 12-1998.bwl"; if that is also the month's log, both captions are equal and RadioButton2
    // is disabled.
    RadioButton1->setText(QStringLiteral("Merge to ") + QFileInfo(name).fileName());
    // Merging into this month's log already: there is nothing to transfer.
    RadioButton2->setEnabled(!RadioButton2->text().contains(RadioButton1->text()));
}

void TMergeForm::SetNewInvoiceNumber(const QString& number)
{
    Edit1->setText(number);
}

QString TMergeForm::GetNewInvoiceNumber() const
{
    return Edit1->text();
}

bool TMergeForm::MergeToNewLog() const
{
    // A disabled RadioButton2 counts as no, so the open log is not named a second time as the
    // target.
    return RadioButton2->isEnabled() && RadioButton2->isChecked();
}

void TMergeForm::BitBtn1Click()
{
    const auto answer = MessageBoxPort::show(this, {QStringLiteral("Confirm"), QStringLiteral("Let's MERGE!"),
                                                    QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel});
    // Cancel in the confirmation closes the whole dialog as rejected; it does not lead back to
    // editing the number.
    done(answer == QMessageBox::Ok ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace bexa

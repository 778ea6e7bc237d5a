/*
 * Lets the user choose the logs an invoice is saved to and holds the answer for the caller,
 * without writing to a log itself. The constructor builds the widgets and ties each recurring
 * radio button to an index; a click stores that index's file name and month count together. The
 * caller reads the accessors once the dialog has closed, and has to check for acceptance first,
 * because Cancel does not clear a choice already made.
 */
#include "wizard/TSaveForm.h"

#include "records/DataFileNames.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

namespace bexa {

namespace {

// Runs parallel to DataFileNames::recurringLogs and to the radio buttons: one index selects from
// the three, so they have to keep the same order.
constexpr std::array<int, 3> recurringMonths{1, 3, 6};

} // namespace

TSaveForm::TSaveForm(QWidget* parent)
    : QDialog(parent, Qt::Tool)
{
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setPlainText(QStringLiteral("If this invoice is correct we \n"
                                       "recommend that you save it to the \n"
                                       "current Invoice Log for future viewing \n"
                                       "and printing.\n\n"
                                       "Click \"Add To Log\" to save now."));
    auto* group = new QGroupBox(QStringLiteral(" Save invoice to "), this);
    CheckBox4 = new QCheckBox(QStringLiteral("Current Month's Invoice Log"), group);
    CheckBox4->setChecked(true);
    CheckBox4->setEnabled(false);
    CheckBox1 = new QCheckBox(QStringLiteral("This Year's Annual Log"), group);
    CheckBox1->setChecked(true);
    RadioButton1 = new QRadioButton(QStringLiteral("Monthly Recurring Log"), group);
    RadioButton2 = new QRadioButton(QStringLiteral("Quarterly Recurring Log"), group);
    RadioButton3 = new QRadioButton(QStringLiteral("Semiannual Recurring Log"), group);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(CheckBox4);
    groupLayout->addWidget(CheckBox1);
    groupLayout->addWidget(new QLabel(QStringLiteral("and"), group));
    const std::array<QRadioButton*, 3> radios{RadioButton1, RadioButton2, RadioButton3};
    for (std::size_t i = 0; i < radios.size(); ++i) {
        groupLayout->addWidget(radios[i]);
        // The index is captured by value, since i is gone when the click arrives. No button starts
        // checked, so the recurring log stays empty and its months 0 until one is clicked.
        connect(radios[i], &QRadioButton::clicked, this, [this, i] { RadioButtonClick(i); });
    }

    auto* add = new QPushButton(QStringLiteral("Add To Log"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    add->setDefault(true);
    connect(add, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(add);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(Memo1);
    top->addWidget(group);
    layout->addLayout(top);
    layout->addLayout(buttons);
    resize(520, 230);
}

bool TSaveForm::AnnualLog() const
{
    return CheckBox1->isChecked();
}

void TSaveForm::RadioButtonClick(std::size_t which)
{
    // Both members are set from one index so that they cannot disagree: which = 1, the quarterly
    // button, gives 3 months. An index past 2 would make at() throw.
    m_recurringLog = std::string(DataFileNames::recurringLogs.at(which));
    m_recurringMonths = recurringMonths.at(which);
}

} // namespace bexa

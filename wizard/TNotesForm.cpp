/*
 * Collects three labelled values and a ship date and joins them into one text of "label=value"
 * pairs. OKClick composes that text to check it before accepting, so after an accepted dialog
 * GetNotations returns a text that has passed both the separator and the length check. The date
 * format is read from the settings once, when the dialog is built, and serves both the date box
 * and the composed text.
 */
#include "wizard/TNotesForm.h"

#include "platform/core/Clock.h"
#include "platform/core/Formatting.h"
#include "platform/core/IniFile.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/DateEditFormat.h"
#include "platform/gui/MessageBoxPort.h"
#include "records/OverflowRecord.h"
#include "records/SettingsCatalogue.h"
#include "wizard/QtDates.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace bexa {

namespace {

const QStringList labelChoices{
    QStringLiteral("Account Number"), QStringLiteral("Contact Person"),
    QStringLiteral("Order Number"),   QStringLiteral("P.O. Number"),
    QStringLiteral("Phone Number"),   QStringLiteral("Salesperson"),
};

// "&" and "=" separate the printed pairs; a value holding one would split its row.
bool splitsTable(const QString& text)
{
    return text.contains(QLatin1Char('&')) || text.contains(QLatin1Char('='));
}

} // namespace

TNotesForm::TNotesForm(QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , m_dateFormat(SettingsCatalogue(IniFile(SettingsCatalogue::defaultFileName()), SettingsReader::Wizard).dateFormat())
{
    setWindowTitle(QStringLiteral("Invoice Notations"));
    auto* layout = new QGridLayout(this);
    // Starting labels need not be among the choices: the boxes are editable, so "Account No."
    // stands although the list offers "Account Number".
    const std::array<QString, 3> initial{QStringLiteral("Account No."), QStringLiteral("Order No."),
                                         QStringLiteral("Salesperson")};
    for (std::size_t i = 0; i < values.size(); ++i) {
        labels[i] = new QComboBox(this);
        labels[i]->setEditable(true);
        labels[i]->addItems(labelChoices);
        labels[i]->setEditText(initial[i]);
        values[i] = new QLineEdit(this);
        layout->addWidget(labels[i], static_cast<int>(i), 0);
        layout->addWidget(values[i], static_cast<int>(i), 1);
    }
    // The fourth label has a date instead of a line edit and is not editable. Loops over the typed
    // rows therefore run to values.size(), which is 3, and not to labels.size(), which is 4.
    labels[3] = new QComboBox(this);
    labels[3]->addItem(QStringLiteral("Ship Date"));
    DateTimePicker1 = new QDateEdit(QtDates::toQDate(Clock::today()), this);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(DateEditFormat(m_dateFormat));
    layout->addWidget(labels[3], 3, 0);
    layout->addWidget(DateTimePicker1, 3, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TNotesForm::OKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 4, 0, 1, 2);
    values[0]->setFocus();
}

// Rows with an empty value are left out, label included. With "1001" in the first row and "Lee" in
// the third, the text is "Account No.=1001&Salesperson=Lee&Ship Date=" followed by the date. The
// ship date always closes the text, so there is no trailing "&".
QString TNotesForm::GetNotations() const
{
    QString text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!values[i]->text().isEmpty())
            text += labels[i]->currentText() + QLatin1Char('=') + values[i]->text() + QLatin1Char('&');
    }
    const DateTimeValue shipDate = QtDates::fromQDate(DateTimePicker1->date());
    return text + labels[3]->currentText() + QLatin1Char('=')
        + AnsiText::toQString(Format::formatDateTime(m_dateFormat, shipDate));
}

void TNotesForm::OKClick()
{
    // Labels are checked as well as values, because the user can type into both. The first row
    // refused ends the check, with the dialog still open.
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (splitsTable(labels[i]->currentText()) || splitsTable(values[i]->text())) {
            MessageBoxPort::error(this, QStringLiteral("Notations cannot hold \"&\" or \"=\": "
                                                       "they separate the printed entries."));
            values[i]->setFocus();
            return;
        }
    }
    // The limit applies to the composed text after conversion, with labels, separators and date
    // counted in, not to the single entries. A text of exactly NotationsLength passes.
    if (AnsiText::fromQString(GetNotations()).size() > OverflowRecord::NotationsLength) {
        MessageBoxPort::error(this, QStringLiteral("The notations hold at most %1 characters: shorten the entries.")
                                        .arg(OverflowRecord::NotationsLength));
        return;
    }
    accept();
}

} // namespace bexa

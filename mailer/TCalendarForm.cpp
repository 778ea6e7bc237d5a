/*
 * Asks for a day in a small dialog and keeps it as the due date for listing invoices. Each change
 * of the picker is checked at once and stored in m_dueDate, so OK only has to close the dialog.
 */
#include "mailer/TCalendarForm.h"

#include "platform/core/Clock.h"
#include "platform/gui/MessageBoxPort.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace bexa {

namespace {

QDate toQDate(DateTimeValue value)
{
    const CalendarDate date = DateTime::decodeDate(value);
    return {date.year, date.month, date.day};
}

DateTimeValue fromQDate(const QDate& date)
{
    return DateTime::encodeDate(date.year(), date.month(), date.day());
}

} // namespace

TCalendarForm::TCalendarForm(QWidget* parent)
    : QDialog(parent)
    , m_dueDate(Clock::today())
{
    setWindowTitle(QStringLiteral("Due Invoices"));
    setWindowFlag(Qt::Tool);
    resize(209, 99);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Find all invoices due on or before..."), this));
    DateTimePicker1 = new QDateEdit(toQDate(Clock::now()), this);
    DateTimePicker1->setCalendarPopup(true);
    layout->addWidget(DateTimePicker1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    layout->addWidget(ok);
    // Fires only when the date changes; if OK is pressed with the picker untouched, the result is
    // the today that m_dueDate was initialised with.
    connect(DateTimePicker1, &QDateEdit::userDateChanged, this, &TCalendarForm::DateTimePicker1Change);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TCalendarForm::DateTimePicker1Change()
{
    const DateTimeValue picked = fromQDate(DateTimePicker1->date());
    if (picked < Clock::today()) {
        MessageBoxPort::show(this, {QStringLiteral("Warning"), pastDateText, QMessageBox::Warning, QMessageBox::Ok});
        // An earlier valid pick is dropped too: choosing a day next week and then a past one
        // leaves today, not next week's day.
        m_dueDate = Clock::today();
        return;
    }
    m_dueDate = picked;
}

} // namespace bexa

#pragma once

#include "platform/core/DateTime.h"

#include <QDialog>

class QDateEdit;

namespace bexa {

// "Due Invoices": the date by which listed invoices fall due; never before today.
class TCalendarForm : public QDialog {
    Q_OBJECT
public:
    static inline const QString pastDateText = QStringLiteral("Cannot go back in time.");

    explicit TCalendarForm(QWidget* parent = nullptr);

    DateTimeValue GetDueDate() const { return m_dueDate; }
    void DateTimePicker1Change();

    QDateEdit* DateTimePicker1 = nullptr;

private:
    DateTimeValue m_dueDate = 0;
};

} // namespace bexa

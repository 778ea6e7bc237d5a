#pragma once

#include <QDialog>

#include <array>

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace bexa {

// "Invoice Notations": up to three labelled values and a ship date, composed into the
// "label=value&" text the invoice prints as a table.
class TNotesForm : public QDialog {
    Q_OBJECT

public:
    explicit TNotesForm(QWidget* parent = nullptr);

    QString GetNotations() const;

    std::array<QComboBox*, 4> labels{};
    std::array<QLineEdit*, 3> values{};
    QDateEdit* DateTimePicker1 = nullptr;

private:
    void OKClick();
};

} // namespace bexa

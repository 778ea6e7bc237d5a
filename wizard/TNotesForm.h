#pragma once

#include <QDialog>

#include <array>
#include <string>

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace bexa {

// "Invoice Notations": up to three labelled values and a ship date, composed into the
// "label=value&" text the invoice prints as a table. The ship date reads as every date the
// user reads, in [Formats] Date.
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

    // [Formats] Date, in which the ship date is shown and written.
    std::string m_dateFormat;
};

} // namespace bexa

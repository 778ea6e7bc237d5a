#pragma once

#include <QDialog>

#include <string>

class QCheckBox;
class QPlainTextEdit;
class QRadioButton;

namespace bexa {

// "Save Invoice ... to Log": this month's log always, this year's log and one recurring
// log on request.
class TSaveForm : public QDialog {
    Q_OBJECT

public:
    explicit TSaveForm(QWidget* parent = nullptr);

    bool AnnualLog() const;
    bool RecurringLog() const { return !m_recurringLog.empty(); }
    // "monthly.bwl", "quarterly.bwl" or "semiannual.bwl"; empty for none.
    const std::string& RecurringLogFile() const { return m_recurringLog; }
    int RecurringMonths() const { return m_recurringMonths; }

    QPlainTextEdit* Memo1 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;

private:
    void RadioButtonClick(std::size_t which);

    std::string m_recurringLog;
    int m_recurringMonths = 0;
};

} // namespace bexa

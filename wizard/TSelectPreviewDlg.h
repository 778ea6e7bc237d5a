#pragma once

#include "platform/core/DateTime.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QRadioButton;

namespace bexa {

class TUpDown;

// "Invoice Finished": preview or print, the paper size, the printer resolution and the
// invoice date, which must lie within 31 days of today.
class TSelectPreviewDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr int ActionNone = 3;
    static constexpr int ActionPreview = 6;
    static constexpr int ActionPrint = 7;
    static constexpr int allowedDays = 31;

    explicit TSelectPreviewDlg(QWidget* parent = nullptr);

    void SetTitle(const QString& text) { setWindowTitle(text); }
    void SetActions(const QString& first, const QString& second);
    // The chosen day at the time of now.
    DateTimeValue ChosenInvoiceDate() const;
    // ActionPreview, ActionPrint, or ActionNone when closed without a choice.
    int Run();

    QRadioButton* radioPreview = nullptr;
    QRadioButton* radioPrint = nullptr;
    QRadioButton* radioLetter = nullptr;
    QRadioButton* radioA4 = nullptr;
    QLineEdit* Edit2 = nullptr;
    TUpDown* UpDown1 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;

private:
    void BitBtn1Click();
    void RadioGroup2Click();
    void FormClose();

    int m_action = ActionNone;
};

} // namespace bexa

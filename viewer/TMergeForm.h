#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace bexa {

// "Merge These Invoices": the listed numbers with the warning to back up the logs, the new
// number (editable) and whether the merged invoice also goes into this month's log.
class TMergeForm : public QDialog {
    Q_OBJECT

public:
    static inline const QString warning = QStringLiteral(
        "This will take ALL INVOICES shown above and \nmerge them into a SINGLE invoice. Before doing \n"
        "this you should backup all of the following files:\n         *.bwl\n         *.bwi\n"
        "If you do not back up these files, you will not be \nable to recover from a mistake.");

    // numbers: the listed invoices; monthLogName: this month's log ("12-1998.bwl").
    TMergeForm(const QStringList& numbers, const QString& monthLogName, QWidget* parent = nullptr);

    void SetLogFileName(const QString& name);
    void SetNewInvoiceNumber(const QString& number);
    QString GetNewInvoiceNumber() const;
    bool MergeToNewLog() const;

    QPlainTextEdit* Memo1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Merge"
    QPushButton* BitBtn2 = nullptr; // "&Close"

private:
    void BitBtn1Click();
};

} // namespace bexa

#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace bexa {

// Asks before a customer or product is written back to its data file: the record as
// stored beside the record as it will be.
class TNewDataForm : public QDialog {
    Q_OBJECT

public:
    explicit TNewDataForm(QWidget* parent = nullptr);

    void SetTitle(const QString& text) { setWindowTitle(text); }
    void SetQuestion(const QString& text);
    void SetUpdatedLabel(const QString& text);
    void SetOKCaption(const QString& text);
    void ShowUpdated(const std::vector<std::string>& headings, const std::vector<std::string>& lines);
    void ShowOriginal(const std::vector<std::string>& headings, const std::vector<std::string>& lines);

    QLabel* labelChangeFrom = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QLabel* labelChangeTo = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Panel1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* BitBtn2 = nullptr;
};

} // namespace bexa

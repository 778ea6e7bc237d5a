#pragma once

#include <QDialog>

#include <functional>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace bexa {

// "Invoice": one rendered body, read only; OK shows the next invoice, Cancel stops.
class TShowInvoiceForm : public QDialog {
    Q_OBJECT
public:
    explicit TShowInvoiceForm(QWidget* parent = nullptr);

    void showBody(const QString& number, const QString& body);
    // Chooses each entry of the list in turn and shows the body loadChosen gives for it,
    // until Cancel.
    void showEach(QComboBox& list, const std::function<QString()>& loadChosen);
    // " What's This ? " of the text's pop-up menu: a plain message with the caption.
    void WhatsThis1Click();

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // Cancel

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace bexa

#pragma once

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace bexa {

// A yes-or-no question of several lines that can be asked not to show again. No has the
// focus; the text never keeps it.
class TCustomMessageForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int ResultYes = 6;
    static constexpr int ResultNo = 7;

    explicit TCustomMessageForm(QWidget* parent = nullptr);

    void AddLine(const QString& text);
    bool DontShowAgain() const;

    QPlainTextEdit* Memo1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // Yes
    QPushButton* BitBtn2 = nullptr; // No

public slots:
    // Closing the window answers No.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();

    bool m_hasLines = false;
};

} // namespace bexa

#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace bexa {

// "Unlock BexaData": asks for the data-file password. However it is closed, the text
// typed so far is what the caller checks.
class TOldPasswordForm : public QDialog {
    Q_OBJECT

public:
    explicit TOldPasswordForm(QWidget* parent = nullptr);
    ~TOldPasswordForm() override;

    QString Entered() const;
    // True once the Open button shows its second picture.
    bool GlyphChanged() const { return m_glyphChanged; }

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;

private:
    void CloseDlg();
    void Edit1Change(const QString& text);

    bool m_glyphChanged = false;
};

} // namespace bexa

#pragma once

#include <QDialog>
#include <QString>

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bexa {

class PasswordLock;

// "Password Protected": asks for the start-up password. Holds the typed candidate only
// until it is checked, and wipes it then or when the dialog goes.
class TPasswordForm : public QDialog {
    Q_OBJECT

public:
    explicit TPasswordForm(QWidget* parent = nullptr);
    ~TPasswordForm() override;

    bool HasCandidate() const { return m_candidate.has_value(); }
    // Checks the candidate against the lock and wipes it; no candidate fails.
    bool VerifyCandidate(const PasswordLock& lock);

    QLabel* Image1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* BitBtn1 = nullptr;

private:
    void BitBtn1Click();
    void FormDestroy();

    std::optional<QString> m_candidate;
};

} // namespace bexa

#pragma once

#include "mailer/MailServerSettings.h"
#include "mailer/pages/MailerPage.h"

class QComboBox;
class QLineEdit;

namespace bexa {

// The Mail Server page: the server, its security and login, and how mail is sent. A text
// that is no choice of its box is set back when the box is left.
class MailServerPage : public MailerPage {
    Q_OBJECT
public:
    explicit MailServerPage(QWidget* parent);

    // The page's fields as kept in the window's group of the user's settings.
    void restore(const QSettings& store);
    void save(QSettings& store) const;
    // What the page says of the server, its choices checked first (a send can start while
    // a box is still being typed in); the sender is not on this page.
    MailServerSettings settings();

    QLineEdit* editSMTPServer = nullptr;
    QComboBox* cboxSecurity = nullptr;
    QLineEdit* editPort = nullptr;
    QLineEdit* editUser = nullptr;
    QComboBox* cboxEncoding = nullptr;
    QComboBox* cboxPriority = nullptr;
    QLineEdit* editDefaultCC = nullptr;
    QLineEdit* editTimeOutSeconds = nullptr;
    QComboBox* cboxReceipt = nullptr;

private:
    static void checkChoice(QComboBox* box, const QString& fallback, bool (*valid)(const std::string&));
    void checkMailServerChoices();
    void editTimeOutSecondsChange();
    // A port left at the usual one of the security before follows the new choice.
    void cboxSecurityChange();
    void editPortExit();
};

} // namespace bexa

#pragma once

#include "mail/MailPasswords.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace bexa {

// The password of a mail login for the mailer and the support form: taken from the
// secret store or this run's memory (MailPasswords), else asked for. It is kept only once
// the server accepted it, and the user is told once where it is kept. The window stays
// responsive while the secret store is asked.
class MailLogin {
public:
    static inline const QString caption = QStringLiteral("Mail Server Password");
    static inline const QString inKeyringText = QStringLiteral(
        "The password of %1 on the mail server %2 is kept in the desktop's keyring, so it is not "
        "asked for again.");
    static inline const QString inMemoryText = QStringLiteral(
        "The password of %1 on the mail server %2 is kept only until this program ends: the "
        "desktop has no unlocked keyring to keep it in. It is asked for again at the next start.");
    // Answers the question instead of the user: the password, or nothing for Cancel.
    using Asker = std::function<std::optional<QString>(const QString& question)>;

    // Nothing when the user cancels.
    static std::optional<std::string> password(QWidget* parent, const MailAccount& account);
    // The server accepted the password: it is kept, and when it was not kept yet the user is
    // told where.
    static void accepted(QWidget* parent, const MailAccount& account, const std::string& password);
    // The server refused the password: it is forgotten, so the next send asks again.
    static void refused(const MailAccount& account);
    // The question shown for the account.
    static QString question(const MailAccount& account);
    static void setAskerForTesting(Asker asker);
};

} // namespace bexa

#pragma once

#include "mail/MailPasswords.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace bexa {

// The password of a mail login for the mailer and the support form: taken from the
// secret store or this run's memory (MailPasswords), else asked for once and kept there.
class MailLogin {
public:
    static inline const QString caption = QStringLiteral("Mail Server Password");
    // Answers the question instead of the user: the password, or nothing for Cancel.
    using Asker = std::function<std::optional<QString>(const QString& question)>;

    // Nothing when the user cancels.
    static std::optional<std::string> password(QWidget* parent, const MailAccount& account);
    // The server refused the password: it is forgotten, so the next send asks again.
    static void refused(const MailAccount& account);
    // The question shown for the account.
    static QString question(const MailAccount& account);
    static void setAskerForTesting(Asker asker);
};

} // namespace bexa

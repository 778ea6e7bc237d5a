#include "widgets/MailLogin.h"

#include <QInputDialog>
#include <QLineEdit>

namespace bexa {

namespace {

MailLogin::Asker& testingAsker()
{
    static MailLogin::Asker asker;
    return asker;
}

} // namespace

std::optional<std::string> MailLogin::password(QWidget* parent, const MailAccount& account)
{
    if (auto known = MailPasswords::Session().Find(account))
        return known;
    std::optional<QString> typed;
    if (testingAsker()) {
        typed = testingAsker()(question(account));
    } else {
        bool accepted = false;
        QString text = QInputDialog::getText(parent, caption, question(account), QLineEdit::Password, QString(),
                                             &accepted);
        if (accepted)
            typed = std::move(text);
    }
    if (!typed)
        return std::nullopt;
    const std::string password = typed->toStdString();
    typed->fill(QLatin1Char(' '));
    MailPasswords::Session().Keep(account, password);
    return password;
}

void MailLogin::refused(const MailAccount& account)
{
    MailPasswords::Session().Forget(account);
}

QString MailLogin::question(const MailAccount& account)
{
    return QStringLiteral("Password of %1 on the mail server %2:")
        .arg(QString::fromStdString(account.user), QString::fromStdString(account.server));
}

void MailLogin::setAskerForTesting(Asker asker)
{
    testingAsker() = std::move(asker);
}

} // namespace bexa

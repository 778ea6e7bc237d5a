/*
 * Finds the password of a mail account in the session's store, or asks for it in a dialog.
 * password() keeps nothing itself: the caller reports the server's answer through accepted() or
 * refused(), which keep or forget it. These three reach the session through one helper, which
 * installs the waiter before the first use.
 */
#include "widgets/MailLogin.h"

#include "platform/gui/MessageBoxPort.h"

#include <QEventLoop>
#include <QInputDialog>
#include <QLineEdit>
#include <QTimer>

namespace bexa {

namespace {

MailLogin::Asker& testingAsker()
{
    static MailLogin::Asker asker;
    return asker;
}

// The secret store is waited for with the window's events running.
MailPasswords& passwords()
{
    // The static initialiser runs once, so the waiter is set a single time however often the
    // session is fetched.
    static const bool responsive = [] {
        MailPasswords::Session().SetWaiter([](const std::function<bool()>& answered, std::chrono::milliseconds limit) {
            if (answered())
                return;
            // The loop ends when a check, made every 10 ms, finds the answer or when the limit
            // passes, whichever comes first.
            QEventLoop loop;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
                if (answered())
                    loop.quit();
            });
            poll.start(10);
            QTimer::singleShot(limit, &loop, &QEventLoop::quit);
            loop.exec();
        });
        return true;
    }();
    (void)responsive;
    return MailPasswords::Session();
}

} // namespace

std::optional<std::string> MailLogin::password(QWidget* parent, const MailAccount& account)
{
    if (auto known = passwords().Find(account))
        return known;
    std::optional<QString> typed;
    if (testingAsker()) {
        typed = testingAsker()(question(account));
    } else {
        // Tells Cancel from an empty entry: OK on an empty field returns an empty password, Cancel
        // returns nothing.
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
    return password;
}

void MailLogin::accepted(QWidget* parent, const MailAccount& account, const std::string& password)
{
    const MailPasswords::Place place = passwords().Keep(account, password);
    if (place == MailPasswords::Place::AlreadyKept)
        return;
    const QString& text = place == MailPasswords::Place::SecretStore ? inKeyringText : inMemoryText;
    MessageBoxPort::information(parent, text.arg(QString::fromStdString(account.user),
                                                 QString::fromStdString(account.server)));
}

void MailLogin::refused(const MailAccount& account)
{
    passwords().Forget(account);
}

QString MailLogin::question(const MailAccount& account)
{
    // One arg() call fills both places in a single pass, so a "%2" inside the user name stays as
    // it is.
    return QStringLiteral("Password of %1 on the mail server %2:")
        .arg(QString::fromStdString(account.user), QString::fromStdString(account.server));
}

void MailLogin::setAskerForTesting(Asker asker)
{
    testingAsker() = std::move(asker);
}

} // namespace bexa

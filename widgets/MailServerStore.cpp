/*
 * Reads and writes the mail server fields as strings in the user's settings. Both functions open
 * the same store with the same keys, so read() finds what write() put there and supplies defaults
 * only for missing security and port.
 */
#include "widgets/MailServerStore.h"

#include "mail/MailSecurity.h"
#include "platform/gui/WindowStateStore.h"

#include <QSettings>

namespace bexa {

namespace {

const QString serverKey = QStringLiteral("Mailer Form/editSMTPServer.Text");
const QString securityKey = QStringLiteral("Mailer Form/cboxSecurity.Text");
const QString portKey = QStringLiteral("Mailer Form/editPort.Text");
const QString userKey = QStringLiteral("Mailer Form/editUser.Text");

QString nameOf(TSecurity security)
{
    const std::string_view name = MailSecurity::Name(security);
    // A string_view need not end in a null character, so its length is passed along.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

MailServerFields MailServerStore::read()
{
    const QSettings store(QStringLiteral("HLV"), WindowStateStore::mailerApplication);
    // One fallback supplies both the security and the port, so the two defaults match when neither
    // is stored; a stored value takes precedence over its default.
    const TSecurity fallback =
        store.contains(serverKey) && !store.contains(securityKey) ? TSecurity::secNone : TSecurity::secSTARTTLS;
    return {store.value(serverKey).toString(), store.value(securityKey, nameOf(fallback)).toString(),
            store.value(portKey, QString::number(MailSecurity::StandardPort(fallback))).toString(),
            store.value(userKey).toString()};
}

void MailServerStore::write(const MailServerFields& fields)
{
    QSettings store(QStringLiteral("HLV"), WindowStateStore::mailerApplication);
    store.setValue(serverKey, fields.server);
    store.setValue(securityKey, fields.security);
    store.setValue(portKey, fields.port);
    store.setValue(userKey, fields.user);
}

} // namespace bexa

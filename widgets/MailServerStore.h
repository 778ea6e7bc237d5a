#pragma once

#include <QString>

namespace bexa {

// The user's mail server as the mailer's Mail Server page keeps it in the user's settings
// (QSettings "HLV", "BexaMailer 98", group "Mailer Form"); the first-time setup fills it
// in too.
struct MailServerFields {
    QString server;
    QString security;
    QString port;
    QString user;
};

class MailServerStore {
public:
    // What is stored. A server stored by an earlier version, without a security, keeps
    // the plain connection to port 25 it had; nothing stored gives STARTTLS on port 587.
    static MailServerFields read();
    static void write(const MailServerFields& fields);
};

} // namespace bexa

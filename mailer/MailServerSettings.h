#pragma once

#include "mail/MailPasswords.h"

#include <string>

namespace bexa {

class TSMTP;

// What the Mail Server and From fields say about every message: server, security, port,
// user, encoding, priority, receipt, copy, time-out and sender, as the user typed them.
struct MailServerSettings {
    static inline const std::string defaultTimeOut = "60";

    std::string server;
    // A new server is reached with STARTTLS on the submission port.
    std::string security = "STARTTLS";
    std::string port = "587";
    std::string user;
    std::string encoding = "MIME";
    std::string priority = "Normal";
    std::string receipt = "False";
    std::string defaultCC;
    std::string timeOutSeconds = defaultTimeOut;
    std::string fromAddress;
    std::string fromName;

    // Sets the component's server, sender, time-out, encoding, priority, receipt and copy
    // list (rebuilt, so a cleared Default CC sends no copy). Throws ConvertError when the
    // time-out is not a whole number, the port not a port number or the security not one
    // of its choices.
    void applyTo(TSMTP& smtp) const;
    // The login whose password the send needs (port 0 when it is no port number).
    MailAccount account() const;

    // A valid address holds "@" and ".".
    static bool IsValidAddress(const std::string& address);
    // The text is one of the choices, ignoring case.
    static bool IsEncoding(const std::string& text);
    static bool IsPriority(const std::string& text);
    static bool IsReceipt(const std::string& text);
    static bool IsTimeOut(const std::string& text);
    static bool IsSecurity(const std::string& text);
    static bool IsPort(const std::string& text);
};

} // namespace bexa

#pragma once

#include <stdexcept>
#include <string>

namespace bexa {

// The mail client's failures. Callers catch them around each send; apart from the closed
// connection, a kind of socket failure, none derives from another, so each can be told apart.

// A negative server reply (its text), an unusable address or a failed host resolution.
class EMailError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // The server refused: the code of its reply and its text.
    EMailError(std::string replyCode, const std::string& text)
        : std::runtime_error(text)
        , m_replyCode(std::move(replyCode))
    {
    }
    // The code of the server's negative reply ("553"); empty for a failure on this side.
    const std::string& ReplyCode() const noexcept { return m_replyCode; }

private:
    std::string m_replyCode;
};

// A failing socket call, with the text of its error number.
class ESocketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The server closed or reset the connection.
class EConnectionClosed : public ESocketError {
public:
    using ESocketError::ESocketError;
    EConnectionClosed() : ESocketError("Connection closed by remote host") {}
};

// A wait that ran past the time-out.
class ETimedOutError : public std::runtime_error {
public:
    ETimedOutError() : std::runtime_error("Operation timed out") {}
    explicit ETimedOutError(const std::string& text) : std::runtime_error(text) {}
};

// The connection cannot be made safe: encryption that fails or is not offered, a
// certificate that is not trusted or names another host, a login asked for without
// encryption. Raised before anything of the message is sent.
class ESecurityError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The server refused the user name or password.
class ELoginError : public std::runtime_error {
public:
    ELoginError() : std::runtime_error("The server refused the user name or password.") {}
};

// An operation stopped by Cancel.
class ECanceledError : public std::runtime_error {
public:
    ECanceledError() : std::runtime_error("Operation has been canceled") {}
};

} // namespace bexa

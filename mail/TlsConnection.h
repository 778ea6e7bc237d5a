#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

using SSL = struct ssl_st;
using SSL_CTX = struct ssl_ctx_st;

namespace bexa {

// TLS on a connected non-blocking socket, through OpenSSL. The server's certificate is
// checked against the system's trusted authorities (OpenSSL's default paths, which
// SSL_CERT_FILE may name) and against the host name or address the user gave. Nothing
// here waits: every step says which readiness of the socket it needs next, and the
// caller waits for it with its own deadline and cancel.
class TlsConnection {
public:
    // The socket readiness a step waits for; None when the step is done.
    enum class Want { None, Read, Write };
    struct Transfer {
        std::size_t bytes = 0;
        Want want = Want::None;
    };

    TlsConnection(int socket, const std::string& serverName);
    TlsConnection(const TlsConnection&) = delete;
    TlsConnection& operator=(const TlsConnection&) = delete;
    ~TlsConnection();

    // One step of the handshake. A certificate that fails the check raises ESecurityError
    // saying whether it is not trusted or names another host.
    Want Handshake();
    Transfer Write(std::string_view data);
    // A closed connection raises ESocketError.
    Transfer Read(std::span<char> into);
    // Decrypted bytes wait to be read, so the socket need not become readable.
    bool Pending() const;
    // Tells the server the session ends, without waiting for its answer.
    void Close();

private:
    Want Failure(int result, const char* what);

    struct ContextFree {
        void operator()(SSL_CTX* context) const;
    };
    struct SessionFree {
        void operator()(SSL* session) const;
    };
    std::string m_serverName;
    std::unique_ptr<SSL_CTX, ContextFree> m_context;
    std::unique_ptr<SSL, SessionFree> m_session;
};

} // namespace bexa

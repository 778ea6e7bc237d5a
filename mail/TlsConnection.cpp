/*
 * Runs the client side of a TLS connection over a socket handed in by the caller. The constructor
 * sets up the checks of certificate and server name, and Handshake is repeated until it returns
 * Want::None. Handshake, Write and Read each make one attempt; Failure turns an unfinished one
 * into a Want, which tells the caller to wait until the socket is readable or writable and repeat
 * the call, and a failed one into an exception. They share the thread's OpenSSL error queue,
 * emptied before each attempt because SSL_get_error also looks there and would take an old entry
 * for a new failure.
 */
#include "mail/TlsConnection.h"

#include "mail/MailErrors.h"
#include "mail/MailUtil.h"

#include <cerrno>
#include <csignal>
#include <ctime>

#include <arpa/inet.h>
#include <pthread.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace bexa {

namespace {

std::string OpenSslErrorText()
{
    // Takes the oldest entry, the first thing that went wrong, and drops the rest.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return "unknown error";
    const char* reason = ERR_reason_error_string(code);
    return reason ? reason : "error " + std::to_string(code);
}

bool IsAddress(const std::string& name)
{
    in_addr v4{};
    in6_addr v6{};
    return inet_pton(AF_INET, name.c_str(), &v4) == 1 || inet_pton(AF_INET6, name.c_str(), &v6) == 1;
}

// OpenSSL writes to the socket with write(), which raises SIGPIPE on a connection the
// server closed, and that signal ends the program. It is held back in this thread for
// the call and one it raised is taken, so the write fails with EPIPE as send() does.
class SigPipeHeld {
public:
    SigPipeHeld()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        // A SIGPIPE already waiting came from elsewhere; the destructor then leaves it pending.
        m_pendingBefore = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_before);
    }
    ~SigPipeHeld()
    {
        const int savedErrno = errno;
        sigset_t pending;
        sigpending(&pending);
        // The signal must be taken before the old mask returns, or unblocking would deliver it.
        // The zero time-out never waits: when the signal is already gone the call fails with
        // EAGAIN and the loop ends.
        if (!m_pendingBefore && sigismember(&pending, SIGPIPE) == 1) {
            const timespec none{};
            while (sigtimedwait(&m_pipe, nullptr, &none) == -1 && errno == EINTR) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
        errno = savedErrno;
    }
    SigPipeHeld(const SigPipeHeld&) = delete;
    SigPipeHeld& operator=(const SigPipeHeld&) = delete;

private:
    sigset_t m_pipe;
    sigset_t m_before;
    bool m_pendingBefore = false;
};

} // namespace

void TlsConnection::ContextFree::operator()(SSL_CTX* context) const
{
    SSL_CTX_free(context);
}

void TlsConnection::SessionFree::operator()(SSL* session) const
{
    // Leaves the socket open, as SSL_set_fd does not hand over its ownership.
    SSL_free(session);
}

TlsConnection::TlsConnection(int socket, const std::string& serverName)
    : m_serverName(serverName)
    , m_context(SSL_CTX_new(TLS_client_method()))
{
    ERR_clear_error();
    if (!m_context)
        throw ESecurityError("The encrypted connection cannot be prepared: " + OpenSslErrorText());
    SSL_CTX_set_min_proto_version(m_context.get(), TLS1_2_VERSION);
    SSL_CTX_set_verify(m_context.get(), SSL_VERIFY_PEER, nullptr);
    if (SSL_CTX_set_default_verify_paths(m_context.get()) != 1)
        throw ESecurityError("The system's trusted authorities cannot be read: " + OpenSslErrorText());
    m_session.reset(SSL_new(m_context.get()));
    if (!m_session || SSL_set_fd(m_session.get(), socket) != 1)
        throw ESecurityError("The encrypted connection cannot be prepared: " + OpenSslErrorText());
    X509_VERIFY_PARAM* check = SSL_get0_param(m_session.get());
    // An address is compared with the certificate's IP entries and is not sent as server name,
    // since that TLS extension carries host names only.
    if (IsAddress(serverName)) {
        X509_VERIFY_PARAM_set1_ip_asc(check, serverName.c_str());
    } else {
        X509_VERIFY_PARAM_set_hostflags(check, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        X509_VERIFY_PARAM_set1_host(check, serverName.c_str(), 0);
        SSL_set_tlsext_host_name(m_session.get(), serverName.c_str());
    }
    SSL_set_connect_state(m_session.get());
}

TlsConnection::~TlsConnection() = default;

TlsConnection::Want TlsConnection::Handshake()
{
    const SigPipeHeld held;
    ERR_clear_error();
    const int result = SSL_do_handshake(m_session.get());
    if (result == 1)
        return Want::None;
    // Read before Failure so that a refused certificate is reported with its reason. While the
    // handshake merely waits for the socket the verdict is still X509_V_OK.
    const long verdict = SSL_get_verify_result(m_session.get());
    if (verdict == X509_V_ERR_HOSTNAME_MISMATCH || verdict == X509_V_ERR_IP_ADDRESS_MISMATCH)
        throw ESecurityError("The server's certificate is not made out to " + m_serverName
                             + ", so the connection is refused and nothing was sent.");
    if (verdict != X509_V_OK)
        throw ESecurityError(std::string("The server's certificate is not trusted (")
                             + X509_verify_cert_error_string(verdict)
                             + "), so the connection is refused and nothing was sent.");
    return Failure(result, "The encrypted connection to the server failed");
}

TlsConnection::Transfer TlsConnection::Write(std::string_view data)
{
    const SigPipeHeld held;
    ERR_clear_error();
    std::size_t written = 0;
    // Without partial writes enabled, success means all of data was taken. After a Want the same
    // data must be passed again from the same buffer.
    const int result = SSL_write_ex(m_session.get(), data.data(), data.size(), &written);
    if (result == 1)
        return {written, Want::None};
    return {0, Failure(result, "Sending over the encrypted connection failed")};
}

TlsConnection::Transfer TlsConnection::Read(std::span<char> into)
{
    const SigPipeHeld held;
    ERR_clear_error();
    std::size_t got = 0;
    const int result = SSL_read_ex(m_session.get(), into.data(), into.size(), &got);
    if (result == 1)
        return {got, Want::None};
    return {0, Failure(result, "Receiving over the encrypted connection failed")};
}

bool TlsConnection::Pending() const
{
    // Bytes already decrypted no longer make the socket readable, so a caller that waits on the
    // socket alone could miss them.
    return SSL_pending(m_session.get()) > 0;
}

void TlsConnection::Close()
{
    const SigPipeHeld held;
    ERR_clear_error();
    // Sends the closing notice without waiting for the server's; the result is ignored, and the
    // queue is cleared of whatever it left.
    SSL_shutdown(m_session.get());
    ERR_clear_error();
}

TlsConnection::Want TlsConnection::Failure(int result, const char* what)
{
    const int error = SSL_get_error(m_session.get(), result);
    switch (error) {
    case SSL_ERROR_WANT_READ:
        return Want::Read;
    case SSL_ERROR_WANT_WRITE:
        return Want::Write;
    case SSL_ERROR_ZERO_RETURN:
        throw EConnectionClosed();
    case SSL_ERROR_SYSCALL: {
        // Saved before another call can change it; 0 means the connection ended without a system
        // error.
        const int number = errno;
        ERR_clear_error();
        if (number == 0)
            throw EConnectionClosed();
        RaiseSocketError(number);
    }
    default:
        throw ESecurityError(std::string(what) + ": " + OpenSslErrorText());
    }
}

} // namespace bexa

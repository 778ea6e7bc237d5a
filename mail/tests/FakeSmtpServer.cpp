/*
 * Plays the server side of one SMTP connection on a thread of its own, so a test can drive a real
 * client and then ask what arrived. The constructor listens before it starts the thread, so a
 * client can connect as soon as the object exists. serve() splits the input into lines, asks the
 * script for each answer and records the results under m_mutex, which the getters take too. The
 * two wait methods sleep on m_changed until serve() sets their flag.
 */
#include "FakeSmtpServer.h"

#include "tests/Patience.h"

#include <chrono>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace bexa::test {

namespace {

int ListenOnLoopback(std::uint16_t& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port stays zero, so the system picks a free one, and getsockname reads it back after the
    // bind.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0
        || ::listen(fd, 1) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port = ntohs(address.sin_port);
    return fd;
}

void SendText(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error instead of a SIGPIPE that would end the test program.
        const ssize_t n = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

} // namespace

// The order of the members matters: m_port is set to 0 before ListenOnLoopback fills it, and
// m_thread comes last, so serve() finds every other member constructed.
FakeSmtpServer::FakeSmtpServer(std::string greeting, Script script)
    : m_listener(ListenOnLoopback(m_port))
    , m_greeting(std::move(greeting))
    , m_script(std::move(script))
    , m_thread([this] { serve(); })
{
}

FakeSmtpServer::~FakeSmtpServer()
{
    {
        // serve() looks at the flag between polls of 20 ms, but finishes a running delay or stall
        // first. The listener is closed only after the join, since the thread still uses it.
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_thread.join();
    ::close(m_listener);
}

std::uint16_t FakeSmtpServer::closedPort()
{
    // The port was free a moment ago, but nothing reserves it once its listener is closed, so use
    // it soon.
    std::uint16_t port = 0;
    ::close(ListenOnLoopback(port));
    return port;
}

FakeSmtpServer::Action FakeSmtpServer::Accepting(const std::string& command)
{
    if (command == "DATA")
        return {"354 Start mail input; end with <CRLF>.<CRLF>\r\n"};
    if (command == "QUIT")
        return {"221 Bye\r\n"};
    return {"250 OK\r\n"};
}

bool FakeSmtpServer::waitForClientClose()
{
    // The predicate is tested before waiting, so a close that has already happened returns at
    // once. When the server ends the connection itself this flag stays false; waitForEnd covers
    // both sides.
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(test::patienceMs), [this] { return m_clientClosed; });
}

bool FakeSmtpServer::waitForEnd()
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(test::patienceMs), [this] { return m_ended; });
}

std::vector<std::string> FakeSmtpServer::commands()
{
    const std::lock_guard lock(m_mutex);
    return m_commands;
}

std::string FakeSmtpServer::data()
{
    const std::lock_guard lock(m_mutex);
    return m_data;
}

bool FakeSmtpServer::stored()
{
    const std::lock_guard lock(m_mutex);
    return m_stored;
}

// Set on the listener because the accepted socket inherits its buffer size.
void FakeSmtpServer::setReceiveBuffer(int bytes)
{
    ::setsockopt(m_listener, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

void FakeSmtpServer::setReadDelay(std::chrono::milliseconds delay)
{
    m_readDelay = delay;
}

void FakeSmtpServer::closeAfterDataLines(std::size_t lines)
{
    // Zero means no limit: serve() counts a line before comparing, so its count is at least 1.
    m_closeAfterDataLines = lines;
}

bool FakeSmtpServer::connected()
{
    const std::lock_guard lock(m_mutex);
    return m_connected;
}

void FakeSmtpServer::serve()
{
    const auto stopping = [this] {
        const std::lock_guard lock(m_mutex);
        return m_stop;
    };
    pollfd listening{m_listener, POLLIN, 0};
    // A timeout of 20 ms lets the destructor end a server to which no client ever connected.
    while (::poll(&listening, 1, 20) == 0) {
        if (stopping())
            return;
    }
    const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    {
        const std::lock_guard lock(m_mutex);
        m_connected = true;
    }
    SendText(fd, m_greeting);
    // Holds what has arrived beyond the last complete line, since one recv may bring half a line
    // or many.
    std::string pending;
    bool inData = false;
    bool open = true;
    std::size_t dataLines = 0;
    while (open && !stopping()) {
        pollfd client{fd, POLLIN, 0};
        if (::poll(&client, 1, 20) == 0)
            continue;
        std::this_thread::sleep_for(m_readDelay.load());
        char buffer[65536];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            const std::lock_guard lock(m_mutex);
            m_clientClosed = true;
            m_changed.notify_all();
            break;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t end;
        while (open && (end = pending.find("\r\n")) != std::string::npos) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 2);
            // Text lines are kept as received, so a doubled leading dot stays doubled. The script
            // does not see them.
            if (inData && line != ".") {
                const std::lock_guard lock(m_mutex);
                m_data += line + "\r\n";
                if (++dataLines == m_closeAfterDataLines) {
                    open = false;
                    break;
                }
                continue;
            }
            if (!inData) {
                const std::lock_guard lock(m_mutex);
                m_commands.push_back(line);
            }
            // Called without the lock, so a script may use the getters; the command is already in
            // the list by then.
            const Action action = m_script(line);
            if (inData) {
                const std::lock_guard lock(m_mutex);
                // Decided before the reply goes out, so a client that has its answer finds
                // stored() up to date. An empty reply, or closing without one, counts as stored.
                m_stored = !action.reply.starts_with('4') && !action.reply.starts_with('5');
            }
            std::this_thread::sleep_for(action.delay);
            if (action.close) {
                ::shutdown(fd, SHUT_RDWR);
                open = false;
                break;
            }
            SendText(fd, action.reply);
            // Only an accepted DATA starts the text. After the "." the line is not "DATA", so this
            // also returns to commands.
            inData = line == "DATA" && action.reply.starts_with("354");
            std::this_thread::sleep_for(action.stall);
        }
    }
    ::close(fd);
    const std::lock_guard lock(m_mutex);
    m_ended = true;
    m_changed.notify_all();
}

} // namespace bexa::test

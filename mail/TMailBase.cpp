/*
 * Carries the connection under a mail protocol: host and port look-up, socket, optional TLS, and
 * sending and receiving with a time-out. Connect only prepares the address, port and socket;
 * OpenSocket then makes the connection, and StartTls may follow on it. The socket does not block,
 * so transfers try first and wait in WaitFor when nothing moves. Cancel, called from another
 * thread, sets a flag and signals m_cancelFd, which wakes such a wait.
 */
#include "mail/TMailBase.h"

#include "mail/MailErrors.h"
#include "mail/MailUtil.h"
#include "mail/TlsConnection.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Formatting.h"
#include "platform/core/ProgramFolder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <thread>

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace bexa {

namespace {

// A host look-up on its own thread, so a wait can abandon it: the thread keeps the
// state alive until it finishes and signals doneFd.
struct HostLookup {
    FileDescriptor doneFd{eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)};
    std::atomic<bool> done{false};
    // Written by the look-up thread before done is set, like the address, and read by the waiter
    // only after it has seen done.
    int error = 0;
    std::optional<in_addr> address;
};

void Resolve(const std::shared_ptr<HostLookup>& lookup, const std::string& host)
{
    addrinfo hints{};
    // Asks for IPv4 alone, as the address is kept in an in_addr and the socket is AF_INET.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    lookup->error = getaddrinfo(host.c_str(), nullptr, &hints, &result);
    // EAI_SYSTEM only says that the cause is in errno, which is fetched before another call can
    // change it.
    if (lookup->error == EAI_SYSTEM)
        lookup->error = errno;
    if (lookup->error == 0) {
        for (const addrinfo* entry = result; entry; entry = entry->ai_next) {
            if (entry->ai_family == AF_INET) {
                lookup->address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr)->sin_addr;
                break;
            }
        }
        freeaddrinfo(result);
    }
    // The release pairs with the acquire in ResolveHost, making error and address visible there.
    // It comes before the write, so a waiter woken by doneFd finds done already true.
    lookup->done.store(true, std::memory_order_release);
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(lookup->doneFd.get(), &one, sizeof one);
}

short PollEvents(TlsConnection::Want want)
{
    return want == TlsConnection::Want::Read ? POLLIN : POLLOUT;
}

std::string DottedText(in_addr address)
{
    // s_addr is in network order, so its bytes in memory are already the four parts from left to
    // right.
    const auto bytes = reinterpret_cast<const unsigned char*>(&address.s_addr);
    std::string text;
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            text += '.';
        text += Format::intToStr(bytes[i]);
    }
    return text;
}

} // namespace

TMailBase::TMailBase()
    : m_cancelFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (!m_cancelFd.isOpen())
        throw ESocketError(WinsockErrorText(errno));
}

TMailBase::~TMailBase()
{
    CloseSocket();
    try {
        SaveTranscript();
    } catch (const std::exception&) {
        // A destructor cannot report; the owner saves the transcript itself when it matters.
    }
}

std::vector<std::string> TMailBase::Transcript() const
{
    const std::lock_guard lock(m_transcriptMutex);
    return m_transcript;
}

void TMailBase::SaveTranscript() const
{
    if (m_transcriptFile.empty())
        return;
    std::string text;
    {
        // The lock covers only the copying, so a slow disk does not hold up a thread that adds
        // lines.
        const std::lock_guard lock(m_transcriptMutex);
        for (const auto& line : m_transcript) {
            text += line;
            text += "\r\n";
        }
    }
    AtomicFile::write(ProgramFolder::resolve(m_transcriptFile), text);
}

void TMailBase::AddToTranscript(std::string line)
{
    const std::lock_guard lock(m_transcriptMutex);
    m_transcript.push_back(std::move(line));
}

void TMailBase::Cancel()
{
    // The flag goes first: WaitFor decides by the flag, and the descriptor merely ends its poll.
    m_canceled = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_cancelFd.get(), &one, sizeof one);
}

void TMailBase::ClearCancel()
{
    m_canceled = false;
    std::uint64_t count = 0;
    // One read resets the counter however often Cancel was called, and returns at once if it was
    // 0. A count left behind would keep m_cancelFd readable, and the next wait would spin without
    // sleeping.
    [[maybe_unused]] const auto drained = ::read(m_cancelFd.get(), &count, sizeof count);
}

void TMailBase::Connect()
{
    CloseSocket();
    CheckCanceled();
    ResolveHost();
    ResolveService();
    CreateSocket();
}

void TMailBase::ResolveHost()
{
    in_addr numeric{};
    if (inet_aton(m_server.c_str(), &numeric) != 0) {
        m_address = numeric;
        m_addressText = DottedText(numeric);
        return;
    }
    auto lookup = std::make_shared<HostLookup>();
    if (!lookup->doneFd.isOpen())
        throw ESocketError(WinsockErrorText(errno));
    // The thread gets its own copies of the pointer and the host name. It can therefore outlast an
    // abandoned wait, and even this object, since getaddrinfo cannot be interrupted.
    std::thread(Resolve, lookup, m_server).detach();
    const WaitResult result = WaitFor(lookup->doneFd.get(), POLLIN, StartTimeOut());
    // A wake-up without done set has no result to read and is treated as a time-out.
    if (result != WaitResult::Ready || !lookup->done.load(std::memory_order_acquire))
        RaiseWaitFailure(result == WaitResult::Ready ? WaitResult::TimedOut : result, false);
    if (lookup->error != 0)
        throw ESocketError(WinsockErrorText(lookup->error));
    if (!lookup->address)
        throw EMailError("Error resolving remote host");
    m_address = *lookup->address;
    m_addressText = DottedText(m_address);
}

void TMailBase::ResolveService()
{
    // A port number set by the caller wins over the service name.
    if (m_portSetting != 0) {
        m_port = m_portSetting;
        return;
    }
    if (m_serviceName.empty())
        throw EMailError("Service name is not specified");
    servent entry{};
    servent* found = nullptr;
    std::array<char, 1024> buffer{};
    // The call can return 0 and still find nothing, hence the test of found. s_port is in network
    // order.
    if (getservbyname_r(m_serviceName.c_str(), "tcp", &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        m_port = ntohs(static_cast<std::uint16_t>(found->s_port));
    else
        m_port = m_defaultPort;
}

void TMailBase::CreateSocket()
{
    // Without SOCK_NONBLOCK, connect would block beyond the reach of both the time-out and Cancel.
    m_socket = FileDescriptor(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!m_socket.isOpen())
        throw ESocketError(WinsockErrorText(errno));
}

void TMailBase::OpenSocket()
{
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(m_port);
    peer.sin_addr = m_address;
    CheckCanceled();
    if (::connect(m_socket.get(), reinterpret_cast<const sockaddr*>(&peer), sizeof peer) == 0)
        return;
    if (errno != EINPROGRESS)
        throw ESocketError(WinsockErrorText(errno));
    // The socket turns writable when the attempt ends, whether it succeeded or failed; SO_ERROR
    // below tells which.
    const WaitResult result = WaitFor(m_socket.get(), POLLOUT, StartTimeOut());
    if (result != WaitResult::Ready)
        RaiseWaitFailure(result, false);
    // A refused connection is reported at once, not left to the time-out.
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(m_socket.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0)
        error = errno;
    if (error != 0)
        throw ESocketError(WinsockErrorText(error));
}

int TMailBase::CloseSocket()
{
    // TLS works on this socket's descriptor, so it must be shut before the descriptor is closed.
    if (m_tls) {
        m_tls->Close();
        m_tls.reset();
    }
    if (!m_socket.isOpen())
        return -1;
    return m_socket.close();
}

void TMailBase::AbortConnection()
{
    // Dropped first, so that CloseSocket skips the orderly TLS close.
    m_tls.reset();
    if (!m_socket.isOpen())
        return;
    // Lingering for 0 seconds makes close discard what is still queued and reset the connection. A
    // normal close would go on delivering the queued part of a message after a cancel.
    const linger reset{1, 0};
    ::setsockopt(m_socket.get(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    CloseSocket();
}

void TMailBase::StartTls()
{
    m_tls = std::make_unique<TlsConnection>(m_socket.get(), m_server);
    // One deadline covers the whole handshake, so a server that answers in small steps cannot
    // stretch it.
    const Deadline deadline = StartTimeOut();
    for (;;) {
        const TlsConnection::Want want = m_tls->Handshake();
        if (want == TlsConnection::Want::None)
            return;
        const WaitResult result = WaitFor(m_socket.get(), want == TlsConnection::Want::Read ? POLLIN : POLLOUT,
                                          deadline);
        if (result != WaitResult::Ready)
            RaiseWaitFailure(result, true);
    }
}

TMailBase::Attempt TMailBase::TrySend(std::string_view data)
{
    if (m_tls) {
        const TlsConnection::Transfer done = m_tls->Write(data);
        // A waitFor of 0 means the attempt is done; otherwise it holds the poll events to wait
        // for. Under TLS a write may have to wait for input, and a read for output.
        return {done.bytes, done.want == TlsConnection::Want::None ? short(0) : PollEvents(done.want)};
    }
    for (;;) {
        // MSG_NOSIGNAL turns a write to a closed connection into EPIPE, where SIGPIPE would end
        // the process.
        const ssize_t sent = ::send(m_socket.get(), data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent >= 0)
            return {static_cast<std::size_t>(sent), 0};
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            RaiseSocketError(errno);
        return {0, POLLOUT};
    }
}

TMailBase::Attempt TMailBase::TryReceive(std::span<char> into)
{
    if (m_tls) {
        const TlsConnection::Transfer done = m_tls->Read(into);
        return {done.bytes, done.want == TlsConnection::Want::None ? short(0) : PollEvents(done.want)};
    }
    for (;;) {
        const ssize_t got = ::recv(m_socket.get(), into.data(), into.size(), MSG_DONTWAIT);
        if (got > 0)
            return {static_cast<std::size_t>(got), 0};
        // 0 means the server closed its side. The span must not be empty, since a receive of no
        // bytes returns 0 as well.
        if (got == 0)
            throw EConnectionClosed();
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            RaiseSocketError(errno);
        return {0, POLLIN};
    }
}

TMailBase::Deadline TMailBase::StartTimeOut() const
{
    // A setting of 0 or less means no deadline, and the wait is then endless unless canceled.
    if (m_timeOut <= 0)
        return std::nullopt;
    return std::chrono::steady_clock::now() + std::chrono::seconds(m_timeOut);
}

TMailBase::WaitResult TMailBase::WaitFor(int fd, short events, const Deadline& deadline,
                                         Cancelable cancelable) const
{
    const bool honourCancel = cancelable == Cancelable::Yes;
    // The caller's descriptor comes first, so passing a count of 1 to poll leaves the cancel
    // descriptor out.
    std::array<pollfd, 2> fds{{{fd, events, 0}, {m_cancelFd.get(), POLLIN, 0}}};
    for (;;) {
        if (honourCancel && m_canceled)
            return WaitResult::Canceled;
        int timeout = -1;
        if (deadline) {
            // Rounded up, so 0.4 ms left becomes 1 and not 0, which would end the wait early.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return WaitResult::TimedOut;
            timeout = static_cast<int>(left.count());
        }
        const int ready = ::poll(fds.data(), honourCancel ? fds.size() : 1, timeout);
        // An interrupted poll is no failure: the loop goes round and works out the time left anew.
        if (ready < 0 && errno != EINTR)
            throw ESocketError(WinsockErrorText(errno));
        // Tested before readiness, so a cancel wins when both arrive together.
        if (honourCancel && m_canceled)
            return WaitResult::Canceled;
        // Also true for an error or hang-up on the descriptor; the caller's next call on it brings
        // out the cause.
        if (ready > 0 && fds[0].revents != 0)
            return WaitResult::Ready;
    }
}

void TMailBase::RaiseWaitFailure(WaitResult result, bool abortConnection)
{
    if (abortConnection)
        AbortConnection();
    if (result == WaitResult::Canceled)
        throw ECanceledError();
    // Callers pass no Ready here, so whatever is not a cancel is a time-out.
    throw ETimedOutError();
}

void TMailBase::CheckCanceled()
{
    if (m_canceled)
        RaiseWaitFailure(WaitResult::Canceled, true);
}

void TMailBase::SendBytes(std::string_view data)
{
    Deadline deadline = StartTimeOut();
    while (!data.empty()) {
        // A send that would complete the message must not follow a cancel.
        CheckCanceled();
        const Attempt attempt = TrySend(data);
        if (attempt.waitFor == 0) {
            // Each line has the whole time-out to go out.
            if (data.substr(0, attempt.bytes).find('\n') != std::string_view::npos)
                deadline = StartTimeOut();
            // A send may take only part of the data; the rest goes out in the next round.
            data.remove_prefix(attempt.bytes);
            continue;
        }
        const WaitResult result = WaitFor(m_socket.get(), attempt.waitFor, deadline);
        if (result != WaitResult::Ready)
            RaiseWaitFailure(result, true);
    }
}

int TMailBase::UnsentBytes() const
{
    // SIOCOUTQNSD counts bytes not yet sent at all, leaving out those sent but not acknowledged.
    // If the query fails, 0 lets WaitUntilSent finish.
    int unsent = 0;
    if (::ioctl(m_socket.get(), SIOCOUTQNSD, &unsent) != 0)
        return 0;
    return unsent;
}

void TMailBase::WaitUntilSent()
{
    // The socket turns writable once nothing is left unsent.
    const int lowWater = 1;
    ::setsockopt(m_socket.get(), IPPROTO_TCP, TCP_NOTSENT_LOWAT, &lowWater, sizeof lowWater);
    constexpr auto kLook = std::chrono::milliseconds(100);
    Deadline deadline = StartTimeOut();
    int unsent = UnsentBytes();
    while (unsent > 0) {
        // Looks at the queue now and then, so the time-out counts from the last progress.
        const auto look = std::chrono::steady_clock::now() + kLook;
        // Sleeps at most 100 ms, or less when the deadline is nearer, so a time-out result here
        // may just mean it is time to look.
        const WaitResult result = WaitFor(m_socket.get(), POLLOUT, deadline ? std::min(*deadline, look) : look);
        if (result == WaitResult::Ready)
            return;
        if (result == WaitResult::Canceled)
            RaiseWaitFailure(result, true);
        // A shrinking queue is progress: from 5000 to 4000 bytes the full time-out starts again.
        // An unchanged queue leaves the deadline alone and fails once that has passed.
        const int left = UnsentBytes();
        if (left < unsent)
            deadline = StartTimeOut();
        else if (deadline && std::chrono::steady_clock::now() >= *deadline)
            RaiseWaitFailure(WaitResult::TimedOut, true);
        unsent = left;
    }
}

void TMailBase::WaitReadable(const Deadline& deadline, Cancelable cancelable)
{
    // Bytes the TLS layer already holds do not make the socket readable, so a poll could wait for
    // data that is already here.
    if (m_tls && m_tls->Pending())
        return;
    const WaitResult result = WaitFor(m_socket.get(), POLLIN, deadline, cancelable);
    // Only a cancel resets the connection. After a time-out it stays open, and the caller decides
    // what becomes of it.
    if (result != WaitResult::Ready)
        RaiseWaitFailure(result, result == WaitResult::Canceled);
}

std::size_t TMailBase::ReceiveBytes(std::span<char> into, const Deadline& deadline, Cancelable cancelable)
{
    // A readable socket may still yield nothing, for example when only part of a TLS record has
    // come. The next round then waits on the same deadline, not a new one.
    for (;;) {
        const Attempt attempt = TryReceive(into);
        if (attempt.waitFor == 0)
            return attempt.bytes;
        const WaitResult result = WaitFor(m_socket.get(), attempt.waitFor, deadline, cancelable);
        if (result != WaitResult::Ready)
            RaiseWaitFailure(result, result == WaitResult::Canceled);
    }
}

} // namespace bexa

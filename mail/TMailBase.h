#pragma once

#include "platform/core/FileDescriptor.h"

#include <atomic>
#include <memory>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <netinet/in.h>

namespace bexa {

class TlsConnection;

// One TCP connection to a mail server, encrypted on request, and the transcript of its dialogue. Every wait is
// a single poll() bounded by TimeOut seconds (per wait: one look-up, the connect, one
// line sent, one reply) that Cancel, from any thread, ends at once.
class TMailBase {
public:
    TMailBase();
    TMailBase(const TMailBase&) = delete;
    TMailBase& operator=(const TMailBase&) = delete;
    // Writes the transcript once more.
    virtual ~TMailBase();

    // Host name or dotted IPv4 address of the server.
    const std::string& Server() const { return m_server; }
    void SetServer(std::string server) { m_server = std::move(server); }
    // Seconds one wait may last; 0 or less never times out.
    int TimeOut() const { return m_timeOut; }
    void SetTimeOut(int seconds) { m_timeOut = seconds; }
    // Where SaveTranscript writes; a bare name lies in the program folder; empty: nowhere.
    const std::filesystem::path& TranscriptFile() const { return m_transcriptFile; }
    void SetTranscriptFile(std::filesystem::path file) { m_transcriptFile = std::move(file); }
    // The port when the service is not known to the system.
    std::uint16_t DefaultPort() const { return m_defaultPort; }
    void SetDefaultPort(std::uint16_t port) { m_defaultPort = port; }
    // The port to connect to; 0 looks up the service (DefaultPort when it is unknown).
    std::uint16_t Port() const { return m_portSetting; }
    void SetPort(std::uint16_t port) { m_portSetting = port; }
    // The service whose port is looked up ("smtp" for the SMTP client).
    const std::string& ServiceName() const { return m_serviceName; }
    void SetServiceName(std::string name) { m_serviceName = std::move(name); }

    // Every line of every dialogue since the component was made.
    std::vector<std::string> Transcript() const;
    // Replaces TranscriptFile with the transcript, CR LF line ends; throws IoError.
    void SaveTranscript() const;

    // Stops the send under way, or the next one when none has started yet (from any
    // thread); the wait under way raises ECanceledError.
    virtual void Cancel();
    // Forgets a Cancel. Every send forgets its own when it ends; a caller that starts a
    // send on another thread calls this first, so a Cancel given from then on counts.
    void ClearCancel();

protected:
    using Deadline = std::optional<std::chrono::steady_clock::time_point>;
    enum class WaitResult { Ready, TimedOut, Canceled };
    // Whether Cancel ends a wait: not once the message can no longer be taken back.
    enum class Cancelable { Yes, No };

    // Resolves the server and the service and creates the socket; OpenSocket connects.
    virtual void Connect();
    void OpenSocket();
    // Closes the socket in the ordinary way; the close result, or -1 when there was none.
    virtual int CloseSocket();
    // Resets the connection, so bytes still queued for the server are dropped, not sent.
    void AbortConnection();
    // Encrypts the open connection: the handshake, with the server's certificate checked
    // against the system's trusted authorities and the server's name (ESecurityError).
    void StartTls();
    bool IsEncrypted() const { return m_tls != nullptr; }

    // The deadline of one wait starting now.
    Deadline StartTimeOut() const;
    // Waits until fd shows one of events, the deadline passes or (when cancelable) Cancel is called.
    WaitResult WaitFor(int fd, short events, const Deadline& deadline, Cancelable cancelable = Cancelable::Yes) const;
    // Sends all bytes; the time-out bounds each line. A time-out or cancel resets the connection.
    void SendBytes(std::string_view data);
    // Waits until every byte handed to the connection has gone out to the server; the
    // time-out counts from the last progress. A time-out or cancel resets the connection.
    void WaitUntilSent();
    // Waits for the socket to become readable; a cancel resets the connection.
    void WaitReadable(const Deadline& deadline, Cancelable cancelable);
    // Receives at least one byte before the deadline; a closed connection is an error.
    std::size_t ReceiveBytes(std::span<char> into, const Deadline& deadline, Cancelable cancelable);

    void AddToTranscript(std::string line);
    bool IsCanceled() const { return m_canceled; }
    // After a cancel nothing more goes out: resets the connection and raises ECanceledError.
    void CheckCanceled();

private:
    void ResolveHost();
    void ResolveService();
    void CreateSocket();
    [[noreturn]] void RaiseWaitFailure(WaitResult result, bool abortConnection);
    // Bytes handed to the connection that have not yet gone out.
    int UnsentBytes() const;
    // One attempt without waiting: the bytes moved, or the readiness to wait for.
    struct Attempt {
        std::size_t bytes = 0;
        short waitFor = 0;
    };
    Attempt TrySend(std::string_view data);
    Attempt TryReceive(std::span<char> into);

    std::string m_server;
    int m_timeOut = 60;
    std::filesystem::path m_transcriptFile;
    std::uint16_t m_defaultPort = 0;
    std::uint16_t m_portSetting = 0;
    std::string m_serviceName;

    FileDescriptor m_socket;
    std::unique_ptr<TlsConnection> m_tls;
    FileDescriptor m_cancelFd;
    std::atomic<bool> m_canceled{false};
    in_addr m_address{};
    std::string m_addressText;
    std::uint16_t m_port = 0;

    mutable std::mutex m_transcriptMutex;
    std::vector<std::string> m_transcript;
};

} // namespace bexa

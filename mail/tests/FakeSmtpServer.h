#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bexa::test {

// A scripted SMTP peer on 127.0.0.1 for one connection: it sends the greeting, answers
// each command line as the script says and collects the DATA text. It records what it
// received, whether it stored a message (the "." arrived and was not refused) and
// whether the client closed the connection.
class FakeSmtpServer {
public:
    struct Action {
        std::string reply;  // sent as is; empty: stay silent
        bool close = false; // close the connection instead of answering
        std::chrono::milliseconds delay{0}; // wait before answering
        std::chrono::milliseconds stall{0}; // read nothing for this long after answering
    };
    // Called for each command line and for the "." that ends the DATA text.
    using Script = std::function<Action(const std::string& command)>;

    FakeSmtpServer(std::string greeting, Script script);
    ~FakeSmtpServer();

    std::uint16_t port() const { return m_port; }
    // Waits up to two seconds for the client to close; true when it did.
    bool waitForClientClose();
    // Waits up to three seconds for the connection to end, from either side; true when it did.
    bool waitForEnd();
    std::vector<std::string> commands();
    std::string data();
    bool connected();
    bool stored();
    // Shrinks the receive buffer, so a stalled server soon stops taking data; call before
    // the client connects.
    void setReceiveBuffer(int bytes);
    // Makes a slow reader: waits this long before every read.
    void setReadDelay(std::chrono::milliseconds delay);
    // Closes the connection once this many lines of the DATA text have arrived.
    void closeAfterDataLines(std::size_t lines);

    // Answers "250 OK" to everything and "354" to DATA.
    static Action Accepting(const std::string& command);
    // A port on which nothing listens.
    static std::uint16_t closedPort();

private:
    void serve();

    std::uint16_t m_port = 0;
    int m_listener = -1;
    std::string m_greeting;
    Script m_script;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_commands;
    std::string m_data;
    bool m_connected = false;
    bool m_stored = false;
    bool m_clientClosed = false;
    bool m_ended = false;
    std::atomic<std::chrono::milliseconds> m_readDelay{std::chrono::milliseconds(0)};
    std::atomic<std::size_t> m_closeAfterDataLines{0};
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace bexa::test

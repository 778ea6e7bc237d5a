#pragma once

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
// received and whether the client closed the connection.
class FakeSmtpServer {
public:
    struct Action {
        std::string reply;  // sent as is; empty: stay silent
        bool close = false; // close the connection instead of answering
    };
    // Called for each command line and for the "." that ends the DATA text.
    using Script = std::function<Action(const std::string& command)>;

    FakeSmtpServer(std::string greeting, Script script);
    ~FakeSmtpServer();

    std::uint16_t port() const { return m_port; }
    // Waits up to two seconds for the client to close; true when it did.
    bool waitForClientClose();
    std::vector<std::string> commands();
    std::string data();
    bool connected();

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
    bool m_clientClosed = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace bexa::test

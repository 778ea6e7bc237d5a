#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace bexa::test {

// A private cupsd on a loopback port with a PDF queue whose jobs land in a file. One server
// serves a whole test program: it starts on first use and stops when the program ends.
// Starting it points this process's libcups (and the commands it runs) at the server.
class CupsTestServer {
public:
    static constexpr const char* pdfQueue = "Q";

    // The program's server; nullptr when cupsd cannot start here (see startFailure()).
    static CupsTestServer* instance();
    static const std::string& startFailure();

    ~CupsTestServer();
    CupsTestServer(const CupsTestServer&) = delete;
    CupsTestServer& operator=(const CupsTestServer&) = delete;

    // "127.0.0.1:<port>", as CUPS_SERVER names it.
    const std::string& address() const { return address_; }
    // The file a queue made by this server prints into.
    std::filesystem::path outputFile(const std::string& queue) const;

    // Adds (or replaces) a PDF queue; options are lpadmin's "-o name=value" defaults.
    void addPdfQueue(const std::string& queue, const std::vector<std::string>& options = {});
    void removeQueue(const std::string& queue);
    void setDefault(const std::string& queue);
    // Held jobs stay listed until the queue is enabled again.
    void disable(const std::string& queue);
    void enable(const std::string& queue);
    // Enables the PDF queue (making it anew if a test removed it), cancels every job and
    // removes what was printed.
    void reset();
    // Waits until the queue has no job left; false on time-out.
    bool waitUntilIdle(const std::string& queue, std::chrono::milliseconds timeout) const;

private:
    CupsTestServer() = default;
    void start();
    void stop();
    void run(const std::string& program, const std::vector<std::string>& arguments) const;

    std::filesystem::path root_;
    std::string address_;
    pid_t pid_ = -1;
};

// Base of tests that need the server: skips them where cupsd cannot start and gives each
// test an enabled, empty PDF queue.
class CupsServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    CupsTestServer& cups() const { return *server_; }

private:
    CupsTestServer* server_ = nullptr;
};

} // namespace bexa::test

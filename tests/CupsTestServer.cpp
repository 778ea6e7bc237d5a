/*
 * Runs a private cupsd for the tests and drives it with the CUPS command-line tools and libcups.
 * The first instance() call writes a configuration into a temporary folder, spawns the daemon,
 * waits until its port answers and adds the PDF queue; a failure on the way leaves a null server
 * and a text for startFailure(). Queue changes go through run(), which throws with the command's
 * log on failure, while job queries use libcups directly. Both reach this server because start()
 * sets its address before either is used. The fixture skips a test without a server and otherwise
 * resets the queue first.
 */
#include "tests/CupsTestServer.h"

#include <cups/cups.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace bexa::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* genericPdfPpd = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

std::string decimal(int value)
{
    // The longest 32-bit int, -2147483648, takes 11 characters. to_chars writes no terminator, so
    // its end pointer bounds the string.
    char text[16];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// Binds to port 0 so that the kernel picks an unused port, then reads the choice back with
// getsockname. The socket is closed before returning, since cupsd has to bind the same port
// itself.
int freeLoopbackPort()
{
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0)
        throw std::runtime_error("no socket for a free port");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool ok = ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(sock);
    if (!ok)
        throw std::runtime_error("no free loopback port");
    return ntohs(address.sin_port);
}

// Gives the full path because posix_spawn does not search PATH, and looks in the sbin folders too,
// which an ordinary user's PATH may lack. The first executable match wins.
std::string programPath(const std::string& name)
{
    for (const char* folder : {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}) {
        const fs::path candidate = fs::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    throw std::runtime_error(name + " is not installed");
}

std::string fileText(const fs::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& file, const std::string& text)
{
    std::ofstream out(file);
    out << text;
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

// cupsd refuses to run as root, so as root it runs its jobs as lp; anyone else runs it as themselves.
std::string runAsLines()
{
    if (::geteuid() == 0)
        return "User lp\nGroup lp\nSystemGroup root\n";
    // Both lookups return null for an id without an entry, as can happen in a container.
    const passwd* user = ::getpwuid(::geteuid());
    const group* userGroup = ::getgrgid(::getegid());
    if (!user || !userGroup)
        throw std::runtime_error("cannot name the current user");
    return std::string("User ") + user->pw_name + "\nGroup " + userGroup->gr_name + "\nSystemGroup "
        + userGroup->gr_name + "\n";
}

// Spawns program with its output going to log; returns the child's pid.
pid_t spawn(const std::string& program, const std::vector<std::string>& arguments, const fs::path& log)
{
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    // The array must end with a null pointer. Its entries point into the strings of words, which
    // must stay unchanged until the spawn has returned.
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Appending lets successive commands share one log. The actions run in order, so the dup2 that
    // follows sends stderr to this file as well.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // posix_spawn returns the error number itself, so errno is not consulted.
    const int error = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::runtime_error("cannot start " + program);
    return pid;
}

// Tries one unencrypted IPv4 connection for at most 200 ms and closes it at once; success shows
// that something accepts connections on the port.
bool listening(const std::string& host, int port)
{
    http_t* http = httpConnect2(host.c_str(), port, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 200, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
}

// Shared by instance(), which writes it, and startFailure(), which reads it. It stays empty unless
// a start has failed.
std::string& failureText()
{
    static std::string text;
    return text;
}

} // namespace

// The static's initialiser runs once, so a failed start is remembered as null and not tried again.
// On success the server is destroyed, and so stopped, when the program exits.
CupsTestServer* CupsTestServer::instance()
{
    static const std::unique_ptr<CupsTestServer> server = [] {
        std::unique_ptr<CupsTestServer> started(new CupsTestServer);
        try {
            started->start();
        } catch (const std::exception& error) {
            failureText() = std::string("cupsd cannot start here: ") + error.what();
            // Destroying the half-started server runs stop(), which ends a daemon already spawned
            // and removes its folder.
            started.reset();
        }
        return started;
    }();
    return server.get();
}

const std::string& CupsTestServer::startFailure()
{
    return failureText();
}

CupsTestServer::~CupsTestServer()
{
    stop();
}

void CupsTestServer::start()
{
    char pattern[] = "/tmp/bexa-cupsd-XXXXXX";
    if (!::mkdtemp(pattern))
        throw std::runtime_error("no temporary folder");
    // Stored at once, so that stop() can remove the folder if a later step throws.
    root_ = pattern;
    // The jobs run as another user, who must reach the spool and the output folder.
    fs::permissions(root_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                        | fs::perms::others_read | fs::perms::others_exec);
    for (const char* folder : {"spool", "cache", "state", "log", "out"}) {
        fs::create_directory(root_ / folder);
        // Set explicitly because the umask narrows the mode that create_directory gives.
        fs::permissions(root_ / folder, fs::perms::all);
    }

    const int port = freeLoopbackPort();
    address_ = "127.0.0.1:" + decimal(port);
    writeFile(root_ / "cupsd.conf",
              "Listen " + address_ + "\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
              "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
              "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    // FileDevice Yes is what allows a queue with a file: address, which addPdfQueue() relies on.
    writeFile(root_ / "cups-files.conf",
              runAsLines() + "FileDevice Yes\nServerRoot " + root_.string() + "\nServerBin /usr/lib/cups\n"
              "DataDir /usr/share/cups\nRequestRoot " + (root_ / "spool").string() + "\nTempDir "
              + (root_ / "spool").string() + "\nCacheDir " + (root_ / "cache").string() + "\nStateDir "
              + (root_ / "state").string() + "\nErrorLog " + (root_ / "log/error_log").string() + "\nAccessLog "
              + (root_ / "log/access_log").string() + "\nPageLog " + (root_ / "log/page_log").string() + "\n");

    // libcups caches the server it talks to, so set it both ways before the first request.
    ::setenv("CUPS_SERVER", address_.c_str(), 1);
    cupsSetServer(address_.c_str());

    // With -f cupsd stays in the foreground, so pid_ is the daemon itself and can be waited for
    // and signalled.
    pid_ = spawn(programPath("cupsd"),
                 {"-f", "-c", (root_ / "cupsd.conf").string(), "-s", (root_ / "cups-files.conf").string()},
                 root_ / "log/cupsd.out");
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!listening("127.0.0.1", port)) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            // waitpid has already reaped the child; clearing the pid keeps stop() from signalling
            // a number the system may have given to another process.
            pid_ = -1;
            throw std::runtime_error("cupsd ended at once: " + fileText(root_ / "log/cupsd.out")
                                     + fileText(root_ / "log/error_log"));
        }
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("cupsd does not answer: " + fileText(root_ / "log/error_log"));
        std::this_thread::sleep_for(20ms);
    }
    // This comes last because lpadmin needs a server that answers.
    addPdfQueue(pdfQueue);
}

void CupsTestServer::stop()
{
    // Asks cupsd to end and polls for up to five seconds; after that it is killed and reaped with
    // a blocking wait.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        int status = 0;
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(10ms);
        }
        pid_ = -1;
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!root_.empty())
        fs::remove_all(root_, ignored);
}

void CupsTestServer::run(const std::string& program, const std::vector<std::string>& arguments) const
{
    const fs::path log = root_ / "log/commands.out";
    const pid_t child = spawn(programPath(program), arguments, log);
    int status = 0;
    // Anything but a normal exit with status 0 counts as failure, including death by a signal.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(program + " failed: " + fileText(log));
}

fs::path CupsTestServer::outputFile(const std::string& queue) const
{
    return root_ / "out" / (queue + ".pdf");
}

void CupsTestServer::addPdfQueue(const std::string& queue, const std::vector<std::string>& options)
{
    // The PPD is handed over as a file where it is installed, since cups-driverd may be missing.
    std::vector<std::string> arguments{"-p", queue, "-E", "-v", "file://" + outputFile(queue).string()};
    if (fs::exists(genericPdfPpd))
        arguments.insert(arguments.end(), {"-P", genericPdfPpd});
    else
        arguments.insert(arguments.end(), {"-m", "lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd"});
    for (const std::string& option : options)
        arguments.insert(arguments.end(), {"-o", option});
    run("lpadmin", arguments);
}

void CupsTestServer::removeQueue(const std::string& queue)
{
    run("lpadmin", {"-x", queue});
}

void CupsTestServer::setDefault(const std::string& queue)
{
    run("lpadmin", {"-d", queue});
}

void CupsTestServer::disable(const std::string& queue)
{
    run("cupsdisable", {queue});
}

void CupsTestServer::enable(const std::string& queue)
{
    run("cupsenable", {queue});
}

void CupsTestServer::reset()
{
    // The returned destination is a copy to be freed; just its existence matters here. Jobs are
    // purged before the queue is enabled, so that held ones do not start printing.
    if (cups_dest_t* queue = cupsGetNamedDest(CUPS_HTTP_DEFAULT, pdfQueue, nullptr)) {
        cupsFreeDests(1, queue);
        cupsCancelJob2(CUPS_HTTP_DEFAULT, pdfQueue, CUPS_JOBID_ALL, 1);
        enable(pdfQueue);
    } else {
        addPdfQueue(pdfQueue);
    }
    std::error_code ignored;
    fs::remove(outputFile(pdfQueue), ignored);
}

bool CupsTestServer::waitUntilIdle(const std::string& queue, std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, CUPS_WHICHJOBS_ACTIVE);
        // cupsGetJobs2 returns -1 on an error, which is clamped for the free call. An error does
        // not count as idle, so polling goes on until the deadline.
        cupsFreeJobs(std::max(count, 0), jobs);
        if (count == 0)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(50ms);
    }
}

void CupsServerTest::SetUp()
{
    server_ = CupsTestServer::instance();
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so cups() is not used
    // with a null server.
    if (!server_)
        GTEST_SKIP() << CupsTestServer::startFailure();
    server_->reset();
}

} // namespace bexa::test

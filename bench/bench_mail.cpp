// Attachment encoding speed (20 MB) and one 20 MB send to a local aiosmtpd, each beside
// its reference: coreutils base64 on the same file, Python's smtplib on the same message.
#include "mail/TBase64.h"
#include "mail/TQuotedPrintable.h"
#include "mail/TSMTP.h"
#include "mail/TUUCode.h"
#include "mail/TextLines.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr std::size_t kSize = 20 * 1024 * 1024;
constexpr const char* kPython = "/usr/bin/python3";

std::filesystem::path BenchFolder()
{
    static const auto folder = [] {
        auto path = std::filesystem::temp_directory_path() / "bexa-bench-mail";
        std::filesystem::create_directories(path / "inbox");
        return path;
    }();
    return folder;
}

// A 20 MB file, made once: random bytes, or text lines of random words.
std::filesystem::path TestFile(bool text)
{
    const auto file = BenchFolder() / (text ? "attachment.txt" : "attachment.bin");
    if (std::filesystem::exists(file) && std::filesystem::file_size(file) == kSize)
        return file;
    std::mt19937 random(98);
    std::string data(kSize, '\0');
    for (std::size_t i = 0; i < kSize; ++i) {
        if (!text)
            data[i] = static_cast<char>(random());
        else
            data[i] = i % 72 == 71 ? '\n' : random() % 6 == 0 ? ' ' : static_cast<char>('a' + random() % 26);
    }
    std::ofstream(file, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
    return file;
}

template <typename Encoder>
void Encode(benchmark::State& state, bool text)
{
    const auto file = TestFile(text);
    for (auto _ : state) {
        std::ifstream source(file, std::ios::binary);
        bexa::TextLines lines;
        Encoder(source, lines).Encode();
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

void BM_Base64(benchmark::State& state) { Encode<bexa::TBase64>(state, false); }
void BM_UUCode(benchmark::State& state) { Encode<bexa::TUUCode>(state, false); }
void BM_QuotedPrintable(benchmark::State& state) { Encode<bexa::TQuotedPrintable>(state, true); }

// Runs a program to its end with its output to a file; false when it failed.
bool Run(const std::vector<std::string>& arguments, const std::filesystem::path& output)
{
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_CoreutilsBase64(benchmark::State& state)
{
    const auto file = TestFile(false);
    for (auto _ : state) {
        if (!Run({"/usr/bin/base64", file.string()}, "/dev/null"))
            state.SkipWithError("base64 failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

// The local aiosmtpd of the test suite, started once and left to end with the program.
std::uint16_t ServerPort()
{
    static const std::uint16_t port = [] {
        int toServer[2];
        int fromServer[2];
        if (pipe2(toServer, O_CLOEXEC) != 0 || pipe2(fromServer, O_CLOEXEC) != 0)
            return std::uint16_t{0};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toServer[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromServer[1], 1);
        const std::string script = std::string(BEXA_SOURCE_DIR) + "/mail/tests/smtp_server.py";
        const std::string inbox = (BenchFolder() / "inbox").string();
        std::vector<char*> argv{const_cast<char*>(kPython), const_cast<char*>(script.c_str()),
                                const_cast<char*>(inbox.c_str()), nullptr};
        pid_t pid = 0;
        posix_spawn(&pid, kPython, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(toServer[0]);
        close(fromServer[1]);
        std::string line;
        char c = 0;
        while (read(fromServer[0], &c, 1) == 1 && c != '\n')
            line += c;
        int value = 0;
        std::from_chars(line.data(), line.data() + line.size(), value);
        return static_cast<std::uint16_t>(value);
    }();
    return port;
}

void BM_SendMail(benchmark::State& state)
{
    const auto file = TestFile(false);
    const std::uint16_t port = ServerPort();
    for (auto _ : state) {
        bexa::TSMTP smtp;
        smtp.SetServer("127.0.0.1");
        smtp.SetServiceName("x-bexa-bench-no-such-service");
        smtp.SetDefaultPort(port);
        smtp.SetProcessSilently(true);
        smtp.SetFrom("sales@bexa.example|Bexa Sales");
        smtp.SetRecipient("buyer@example.org|Buyer");
        smtp.SetSubject("Invoice 1001");
        smtp.Body() = {"Please find the invoice attached."};
        smtp.Attachments() = {file};
        smtp.SendMail();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

void BM_PythonSmtplib(benchmark::State& state)
{
    const auto file = TestFile(false);
    char digits[8] = {};
    const std::string port(digits, std::to_chars(digits, digits + sizeof digits, ServerPort()).ptr);
    const std::string script = std::string(BEXA_SOURCE_DIR) + "/bench/mail_smtplib_send.py";
    const auto output = BenchFolder() / "smtplib-seconds.txt";
    for (auto _ : state) {
        if (!Run({kPython, script, port, file.string()}, output)) {
            state.SkipWithError("smtplib send failed");
            break;
        }
        std::ifstream in(output);
        std::string text;
        std::getline(in, text);
        double seconds = 0;
        std::from_chars(text.data(), text.data() + text.size(), seconds);
        state.SetIterationTime(seconds);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

} // namespace

BENCHMARK(BM_Base64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoreutilsBase64)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UUCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuotedPrintable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SendMail)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_PythonSmtplib)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Attachment encoding speed (20 MB) and one 20 MB send to a local aiosmtpd, each beside
// its reference: coreutils base64 on the same file, Python's smtplib on the same message.
#include "bench/LocalSmtpServer.h"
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


namespace {

constexpr std::size_t kSize = 20 * 1024 * 1024;
constexpr const char* kPython = bexa::bench::python;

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

void BM_CoreutilsBase64(benchmark::State& state)
{
    const auto file = TestFile(false);
    for (auto _ : state) {
        if (!bexa::bench::RunProgram({"/usr/bin/base64", file.string()}, "/dev/null"))
            state.SkipWithError("base64 failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

// The local aiosmtpd of the test suite, started once and left to end with the program.
std::uint16_t ServerPort()
{
    static const std::uint16_t port = bexa::bench::StartLocalSmtpServer(BEXA_SOURCE_DIR, BenchFolder() / "inbox");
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
        if (!bexa::bench::RunProgram({kPython, script, port, file.string()}, output)) {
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

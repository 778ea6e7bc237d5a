// Attachment encoding speed (20 MB) and one 20 MB send to a local aiosmtpd. The two with a
// goal run alternately with their reference in the same loop and print subject / reference:
// coreutils base64 on the same file, Python's smtplib sending the same message, each timed
// as a whole process.
#include "bench/BaselineRatio.h"
#include "bench/LocalSmtpServer.h"
#include "mail/TBase64.h"
#include "mail/TQuotedPrintable.h"
#include "mail/TSMTP.h"
#include "mail/TUUCode.h"
#include "mail/TextLines.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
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
void EncodeFile(const std::filesystem::path& file)
{
    std::ifstream source(file, std::ios::binary);
    bexa::TextLines lines;
    Encoder(source, lines).Encode();
    benchmark::DoNotOptimize(lines);
}

template <typename Encoder>
void Encode(benchmark::State& state, bool text)
{
    const auto file = TestFile(text);
    for (auto _ : state)
        EncodeFile<Encoder>(file);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

// Goal: at most 2 x coreutils base64 on the same file (x_coreutils_median).
void BM_Base64(benchmark::State& state)
{
    const auto file = TestFile(false);
    bexa::bench::runAgainstBaseline(
        state, "x_coreutils", [&] { EncodeFile<bexa::TBase64>(file); },
        [&] {
            if (!bexa::bench::RunProgram({"/usr/bin/base64", file.string()}, "/dev/null"))
                std::abort();
        });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

void BM_UUCode(benchmark::State& state) { Encode<bexa::TUUCode>(state, false); }
void BM_QuotedPrintable(benchmark::State& state) { Encode<bexa::TQuotedPrintable>(state, true); }

// The local aiosmtpd of the test suite, started once and left to end with the program.
std::uint16_t ServerPort()
{
    static const std::uint16_t port = bexa::bench::StartLocalSmtpServer(BEXA_SOURCE_DIR, BenchFolder() / "inbox");
    return port;
}

void SendMail(const std::filesystem::path& file, std::uint16_t port)
{
    bexa::TSMTP smtp;
    smtp.SetServer("127.0.0.1");
    smtp.SetServiceName("x-bexa-bench-no-such-service");
    smtp.SetDefaultPort(port);
    smtp.SetSecurity(bexa::TSecurity::secNone);
    smtp.SetProcessSilently(true);
    smtp.SetFrom("sales@bexa.example|Bexa Sales");
    smtp.SetRecipient("buyer@example.org|Buyer");
    smtp.SetSubject("Invoice 1001");
    smtp.Body() = {"Please find the invoice attached."};
    smtp.Attachments() = {file};
    smtp.SendMail();
}

// Goal: at most 1.5 x Python's smtplib sending the same message (x_smtplib_median).
void BM_SendMail(benchmark::State& state)
{
    const auto file = TestFile(false);
    const std::uint16_t port = ServerPort();
    char digits[8] = {};
    const std::string portText(digits, std::to_chars(digits, digits + sizeof digits, port).ptr);
    const std::string script = std::string(BEXA_SOURCE_DIR) + "/bench/mail_smtplib_send.py";
    bexa::bench::runAgainstBaseline(
        state, "x_smtplib", [&] { SendMail(file, port); },
        [&] {
            if (!bexa::bench::RunProgram({kPython, script, portText, file.string()}, "/dev/null"))
                std::abort();
        });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

} // namespace

BENCHMARK(BM_Base64)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_UUCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuotedPrintable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SendMail)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The mailer: a batch of 200 invoices mailed to a local aiosmtpd beside Python's smtplib
// sending the same 200 bodies (ratio mailer / smtplib), and rendering one invoice of 1,500
// items.
#include "bench/LocalSmtpServer.h"
#include "logs/LogModel.h"
#include "mail/TSMTP.h"
#include "mailer/BatchMailing.h"
#include "mailer/InvoiceBodyRenderer.h"
#include "mailer/InvoiceSender.h"
#include "mailer/MailerLog.h"
#include "platform/core/Formatting.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/ProgramFolder.h"
#include "records/DataFile.h"
#include "records/TextList.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>

namespace {

// Sets both how many invoices WriteBatch files and how many messages the rates below assume per
// iteration.
constexpr int BatchSize = 200;

std::filesystem::path BenchFolder()
{
    // The static runs this once per process. Clearing the folder first matters: a log left by an
    // earlier run would make WriteBatch return early and keep the old bodies.
    static const auto folder = [] {
        auto path = std::filesystem::temp_directory_path() / "bexa-bench-mailer";
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path / "inbox");
        std::filesystem::create_directories(path / "bodies");
        return path;
    }();
    return folder;
}

// QCoreApplication keeps references to argc and argv, so they are static like the object itself.
// The first call constructs it.
QCoreApplication& Application()
{
    static int argc = 1;
    static char name[] = "bench_mailer";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

bexa::InvoiceItemRecord Item(const std::string& number, int line)
{
    bexa::InvoiceItemRecord item;
    item.InvoiceNumber = number;
    item.ProductID = "P-" + bexa::Format::intToStr(line);
    item.ProductName = "Product " + bexa::Format::intToStr(line);
    item.Description = "A product of the catalogue";
    item.Quantity = 1 + line % 5;
    item.UnitCost = 2.5L + line % 7;
    item.Tax1 = 8;
    return item;
}

bexa::InvoiceRecord Invoice(const std::string& number)
{
    bexa::InvoiceRecord record;
    record.InvoiceNumber = number;
    record.InvoiceType = "INVOICE";
    record.Seller.Name = "Bexa Shop";
    record.BillTo.Name = "Buyer " + number;
    record.BillTo.Lines[0] = "buyer" + number + "@example.org";
    record.Terms = "NET 30";
    return record;
}

// A log of 200 invoices of 10 items each in the bench folder, and each rendered body with
// its recipient for the Python baseline.
void WriteBatch()
{
    // Must come before the log is opened: the bare file names here and in MailerBatchSeconds rely
    // on this folder.
    bexa::ProgramFolder::setForTesting(BenchFolder());
    bexa::LogFile log = bexa::OpenLogFile("batch.bwl");
    bexa::ItemFile items = bexa::OpenItemFile("batch.bwi");
    // A repetition calls this again in the same process. Appending once more would double the
    // batch, so a filled log is left as it is.
    if (log.count() != 0)
        return;
    for (int n = 1; n <= BatchSize; ++n) {
        const std::string number = bexa::Format::intToStr(1000 + n);
        log.append(Invoice(number));
        for (int line = 0; line < 10; ++line)
            items.append(Item(number, line));
    }
    bexa::MailerLog mailerLog;
    mailerLog.open("batch.bwl");
    mailerLog.listAll();
    // The same default settings as in MailerBatchSeconds, so that both sides send the same text.
    const bexa::InvoiceBodyRenderer renderer(bexa::RenderSettings(), {});
    for (const std::string& number : mailerLog.numbers()) {
        const bexa::RenderedBody body = renderer.render(*mailerLog.load(number));
        bexa::TextList::write(BenchFolder() / "bodies" / (number + ".txt"), body.lines);
        std::ofstream(BenchFolder() / "bodies" / (number + ".to")) << body.recipientAddress << "\n";
    }
}

// Listing the log and building the renderer come before the clock starts. Loading and rendering
// each invoice happen in the callback and count towards the mailer's time, while the Python side
// gets bodies rendered beforehand.
double MailerBatchSeconds(std::uint16_t port)
{
    bexa::MailerLog log;
    log.open("batch.bwl");
    log.listAll();
    bexa::TSMTP smtp;
    bexa::MailServerSettings settings;
    settings.server = "127.0.0.1";
    settings.security = "None";
    settings.port = std::to_string(port);
    settings.fromAddress = "seller@example.com";
    settings.fromName = "Sam Seller";
    const bexa::InvoiceBodyRenderer renderer(bexa::RenderSettings(), {});
    bexa::InvoiceSender sender(smtp);
    bexa::BatchMailing batch(sender, [&](const std::string& number) -> std::optional<bexa::OutgoingInvoice> {
        const bexa::LoadedInvoice invoice = *log.load(number);
        return renderer.render(invoice).outgoing(number, invoice.record.InvoiceDate);
    });
    // Connected before the start, since this signal is what ends the exec below and with it the
    // measured time.
    QObject::connect(&batch, &bexa::BatchMailing::finished, &Application(), &QCoreApplication::quit);
    const auto start = std::chrono::steady_clock::now();
    batch.start(log.numbers(), settings);
    QCoreApplication::exec();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Returns the time the script itself reports on its first output line, not one measured here. Zero
// stands for failure.
double SmtplibBatchSeconds(std::uint16_t port)
{
    const auto output = BenchFolder() / "smtplib-seconds.txt";
    // to_chars writes no terminating zero, so the string is built from the range it returns. A
    // port has at most five digits, which fit in eight.
    char digits[8] = {};
    const std::string portText(digits, std::to_chars(digits, digits + sizeof digits, port).ptr);
    if (!bexa::bench::RunProgram({bexa::bench::python, std::string(BEXA_SOURCE_DIR) + "/bench/mailer_smtplib_batch.py",
                                  portText, (BenchFolder() / "bodies").string()},
                                 output))
        return 0;
    std::ifstream in(output);
    std::string text;
    std::getline(in, text);
    // Stays 0 when the output is empty or not a number, which the caller treats like a failed run.
    double seconds = 0;
    std::from_chars(text.data(), text.data() + text.size(), seconds);
    return seconds;
}

void BM_MailerBatch200(benchmark::State& state)
{
    Application();
    bexa::LocaleInfo::setCurrent(bexa::LocaleInfo::us());
    WriteBatch();
    const std::uint16_t port = bexa::bench::StartLocalSmtpServer(BEXA_SOURCE_DIR, BenchFolder() / "inbox");
    double mailer = 0;
    double smtplib = 0;
    for (auto _ : state) {
        // The two batches alternate within one iteration, so a change in the machine's load
        // affects both sides of the ratio.
        const double subject = MailerBatchSeconds(port);
        const double baseline = SmtplibBatchSeconds(port);
        if (baseline <= 0) {
            // SkipWithError does not leave the loop by itself, hence the break after it.
            state.SkipWithError("smtplib batch failed");
            break;
        }
        // With UseManualTime only this value counts as the iteration's time; the smtplib batch
        // stays out of it.
        state.SetIterationTime(subject);
        mailer += subject;
        smtplib += baseline;
    }
    // A failure in the first iteration leaves both sums at 0, and this avoids dividing by them. If
    // three iterations took the mailer 6 s and smtplib 12 s, the rates are 600 / 6 = 100 and 50
    // messages per second and the ratio is 0.5; below 1 the mailer is faster.
    if (mailer > 0) {
        state.counters["mailer_messages_per_s"] = BatchSize * state.iterations() / mailer;
        state.counters["smtplib_messages_per_s"] = BatchSize * state.iterations() / smtplib;
        state.counters["time_ratio_mailer_to_smtplib"] = mailer / smtplib;
    }
}

void BM_Render1500Items(benchmark::State& state)
{
    bexa::LocaleInfo::setCurrent(bexa::LocaleInfo::us());
    bexa::LoadedInvoice invoice;
    invoice.record = Invoice("BIG");
    // Filled by hand because this invoice is built in memory and not loaded from a log. No file or
    // server is involved, and only render is timed.
    invoice.billToLines = {"Buyer", "buyer@example.org"};
    for (int line = 0; line < 1500; ++line)
        invoice.lines.push_back(Item("BIG", line));
    const bexa::InvoiceBodyRenderer renderer(bexa::RenderSettings(), {});
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.render(invoice));
}

} // namespace

// The fixed count keeps the run at three batches, 600 messages from each side, instead of
// repeating until a minimum time is reached.
BENCHMARK(BM_MailerBatch200)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Render1500Items)->Unit(benchmark::kMillisecond);

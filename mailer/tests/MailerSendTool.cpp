// Mails invoices of a log the way the mailer does, for the Python round-trip test:
//   MailerSendTool FOLDER LOG PORT TIMEOUT CC (NUMBER | --batch | --batch-recorded)
// FOLDER stands in for the program folder; the messages go to 127.0.0.1:PORT from
// "Sam Seller <seller@example.com>" with CC as the Default CC (may be empty). Prints
// "sent", or "not sent: " and the reason, for one invoice; the report lines for a batch.
// --batch-recorded is Send All after No to the sent-before question: the invoices the
// sent-invoice record holds are left out, and every send is recorded.
#include "mail/TSMTP.h"
#include "mailer/BatchMailing.h"
#include "mailer/InvoiceBodyRenderer.h"
#include "mailer/InvoiceSender.h"
#include "mailer/MailerLog.h"
#include "platform/core/IniFile.h"
#include "platform/core/LocaleInfo.h"
#include "platform/core/ProgramFolder.h"
#include "records/SettingsCatalogue.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

int main(int argc, char** argv)
{
    using namespace bexa;
    if (argc != 7)
        return 2;
    QCoreApplication application(argc, argv);
    LocaleInfo::setCurrent(LocaleInfo::us());
    ProgramFolder::setForTesting(argv[1]);
    MailerLog log;
    if (log.open(argv[2]) != MailerLog::OpenOutcome::Opened)
        return 3;
    log.listAll();

    TSMTP smtp;
    smtp.SetTranscriptFile(ProgramFolder::resolve("transcript.log"));
    MailServerSettings settings;
    settings.server = "127.0.0.1";
    settings.security = "None";
    settings.port = argv[3];
    settings.timeOutSeconds = argv[4];
    settings.defaultCC = argv[5];
    settings.fromAddress = "seller@example.com";
    settings.fromName = "Sam Seller";

    const IniFile ini(SettingsCatalogue::defaultFileName());
    const auto prepare = [&](const std::string& number) -> std::optional<OutgoingInvoice> {
        const std::optional<LoadedInvoice> invoice = log.load(number);
        if (!invoice)
            return std::nullopt;
        return InvoiceBodyRenderer::FromSettings(ini).render(*invoice).outgoing(number, invoice->record.InvoiceDate);
    };

    InvoiceSender sender(smtp);
    const std::string_view what = argv[6];
    if (what == "--batch" || what == "--batch-recorded") {
        BatchMailing batch(sender, prepare);
        QObject::connect(&batch, &BatchMailing::finished, &application, &QCoreApplication::quit);
        QObject::connect(&batch, &BatchMailing::notRecorded, [](const QString& text) {
            std::fprintf(stderr, "%s\n", text.toStdString().c_str());
        });
        std::optional<BatchMailing::SentRecord> sentRecord;
        if (what == "--batch-recorded")
            sentRecord = BatchMailing::SentRecord{SentInvoiceRecord(), argv[2], {}};
        batch.start(log.numbers(), settings, std::move(sentRecord));
        if (batch.isRunning())
            QCoreApplication::exec();
        for (const std::string& line : batch.report())
            std::printf("%s\n", line.c_str());
        return 0;
    }
    const std::optional<OutgoingInvoice> invoice = prepare(std::string(what));
    if (!invoice)
        return 4;
    QObject::connect(&sender, &InvoiceSender::finished, &application,
                     [](const QString&, bool sent, const QString& failure) {
                         std::printf("%s\n", sent ? "sent" : ("not sent: " + failure.toStdString()).c_str());
                         QCoreApplication::quit();
                     });
    sender.start(*invoice, settings, true);
    return QCoreApplication::exec();
}

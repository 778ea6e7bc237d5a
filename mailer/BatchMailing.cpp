/*
 * Mails a list of invoices through one shared InvoiceSender and builds the report as it goes.
 * next() prepares invoices until one send starts and then returns; the sender's finished signal
 * reaches onSent, which settles that invoice and calls next() again, so the event loop drives the
 * batch and nothing blocks. When a sent record is kept, mayBeSent takes its lock and leaves it
 * held across the send, and onSent frees it. m_next is the place in the list, and m_canceled makes
 * next() close the report with the rest as not sent.
 */
#include "mailer/BatchMailing.h"

#include "mailer/InvoiceSender.h"
#include "platform/core/Clock.h"
#include "platform/core/Formatting.h"
#include "platform/core/IoError.h"
#include "platform/core/LockWait.h"
#include "platform/core/LocaleInfo.h"
#include "platform/gui/AnsiText.h"
#include "records/TextList.h"

#include <QMetaObject>

namespace bexa {

BatchMailing::BatchMailing(InvoiceSender& sender, Prepare prepare, QObject* parent)
    : QObject(parent)
    , m_sender(sender)
    , m_prepare(std::move(prepare))
{
    // The connection lasts as long as the batch object, so sends that others start on the same
    // sender arrive here too; onSent ignores them while no batch runs.
    connect(&m_sender, &InvoiceSender::finished, this,
            [this](const QString& number, bool sent, const QString& reason, bool loginFailed) {
                onSent(number, sent, reason, loginFailed);
            });
}

std::string BatchMailing::SentLine(const std::string& number)
{
    return " Successfully sent Invoice: " + number;
}

std::string BatchMailing::NotSentLine(const std::string& number)
{
    return " Could not send Invoice: " + number;
}

std::string BatchMailing::LeftOutLine(const std::string& number)
{
    return " Left out (sent before): " + number;
}

bool BatchMailing::start(std::vector<std::string> numbers, MailServerSettings settings,
                         std::optional<SentRecord> sentRecord)
{
    if (m_running || m_sender.isRunning())
        return false;
    m_numbers = std::move(numbers);
    m_settings = std::move(settings);
    m_sentRecord = std::move(sentRecord);
    m_next = 0;
    m_canceled = false;
    m_running = true;
    const LocaleInfo& locale = LocaleInfo::current();
    m_report = {"Batch Invoice Mailing: "
                + Format::formatDateTime(locale.shortDateFormat + " " + locale.longTimeFormat, Clock::now())};
    // With an empty list, or when no invoice gets as far as a send, finished is emitted inside
    // this call, before start returns true.
    next();
    return true;
}

void BatchMailing::cancel()
{
    if (!m_running)
        return;
    // Only the flag is set here. The report is completed later, when the cancelled send reports
    // back and next() finds the flag.
    m_canceled = true;
    m_sender.cancel();
}

void BatchMailing::next()
{
    while (m_next < m_numbers.size() && !m_canceled) {
        // m_next moves on before the attempt, so a failed invoice is not tried twice. After a
        // cancel during the third of five sends it stands at 3, and the last two get their lines
        // below.
        const std::string number = m_numbers[m_next++];
        std::optional<OutgoingInvoice> invoice;
        try {
            invoice = m_prepare(number);
        } catch (const std::exception& error) {
            m_report.push_back(NotSentLine(number));
            emit notRendered(AnsiText::toQString(number), AnsiText::toQString(error.what()));
            continue;
        }
        // An invoice that cannot be mailed gets its line too, so the report accounts
        // for every listed invoice.
        if (!invoice) {
            m_report.push_back(NotSentLine(number));
            continue;
        }
        if (!mayBeSent(*invoice))
            continue;
        // Once start returns true, the outcome comes through onSent, so the record's lock stays
        // held on return. When no send starts, no signal follows, and the lock and the report line
        // are dealt with here.
        if (MailServerSettings::IsValidAddress(invoice->recipientAddress)
            && MailServerSettings::IsValidAddress(m_settings.fromAddress) && m_sender.start(*invoice, m_settings, true))
            return;
        m_recordLock.reset();
        m_report.push_back(NotSentLine(number));
    }
    for (; m_next < m_numbers.size(); ++m_next)
        m_report.push_back(NotSentLine(m_numbers[m_next]));
    m_report.emplace_back();
    m_report.push_back(closingLine);
    // Cleared before the signal, so a slot of finished can start the next batch.
    m_running = false;
    emit finished();
}

bool BatchMailing::mayBeSent(const OutgoingInvoice& invoice)
{
    if (!m_sentRecord)
        return true;
    const SentInvoiceRecord& record = m_sentRecord->record;
    // Kept for onSent: the finished signal brings only the number, while the record also wants the
    // invoice date.
    m_sending = {invoice.number, invoice.invoiceDate};
    std::string failure;
    try {
        m_recordLock.emplace(record);
        // Returning true leaves the lock held for the send. An invoice chosen to be sent again
        // passes without a look at the record.
        if (TextList::indexOf(m_sentRecord->sendAgain, invoice.number)
            || record.sentOf(m_sentRecord->logName, {m_sending}).empty())
            return true;
        m_report.push_back(LeftOutLine(invoice.number));
    } catch (const WaitCancelled&) {
        // The user gave up waiting for another mailer: the batch stops here.
        m_canceled = true;
        m_report.push_back(NotSentLine(invoice.number));
    } catch (const IoError& error) {
        m_report.push_back(NotSentLine(invoice.number));
        failure = record.notReadText(invoice.number, error.what());
    }
    // No box is shown while the lock is held.
    m_recordLock.reset();
    if (!failure.empty())
        emit notRecorded(AnsiText::toQString(failure));
    return false;
}

void BatchMailing::onSent(const QString& number, bool sent, const QString& reason, bool loginFailed)
{
    if (!m_running)
        return;
    const std::string text = AnsiText::fromQString(number);
    std::string failure;
    if (m_sentRecord && sent) {
        try {
            m_sentRecord->record.add(m_sentRecord->logName, m_sending, Clock::now());
        } catch (const IoError& error) {
            // A failed write to the record does not change the report line: the message did go
            // out, so it still counts as sent.
            failure = m_sentRecord->record.notRecordedText(text, error.what());
        }
    }
    m_recordLock.reset();
    m_report.push_back(sent ? SentLine(text) : NotSentLine(text));
    // The invoices not tried get their lines as after a cancel.
    if (loginFailed)
        m_canceled = true;
    if (!failure.empty())
        emit notRecorded(AnsiText::toQString(failure));
    if (!sent)
        emit notSent(number, reason, loginFailed);
    // Comes after the signals, so a directly connected slot that calls cancel() stops the batch
    // before another invoice is prepared.
    next();
}

} // namespace bexa

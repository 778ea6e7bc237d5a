#include "mailer/BatchMailing.h"

#include "mailer/InvoiceSender.h"
#include "platform/core/Clock.h"
#include "platform/core/Formatting.h"
#include "platform/core/LocaleInfo.h"
#include "platform/gui/AnsiText.h"

#include <QMetaObject>

namespace bexa {

BatchMailing::BatchMailing(InvoiceSender& sender, Prepare prepare, QObject* parent)
    : QObject(parent)
    , m_sender(sender)
    , m_prepare(std::move(prepare))
{
    connect(&m_sender, &InvoiceSender::finished, this,
            [this](const QString& number, bool sent, const QString&, bool loginFailed) {
                onSent(number, sent, loginFailed);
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

bool BatchMailing::start(std::vector<std::string> numbers, MailServerSettings settings)
{
    if (m_running || m_sender.isRunning())
        return false;
    m_numbers = std::move(numbers);
    m_settings = std::move(settings);
    m_next = 0;
    m_canceled = false;
    m_running = true;
    const LocaleInfo& locale = LocaleInfo::current();
    m_report = {"Batch Invoice Mailing: "
                + Format::formatDateTime(locale.shortDateFormat + " " + locale.longTimeFormat, Clock::now())};
    next();
    return true;
}

void BatchMailing::cancel()
{
    if (!m_running)
        return;
    m_canceled = true;
    m_sender.cancel();
}

void BatchMailing::next()
{
    while (m_next < m_numbers.size() && !m_canceled) {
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
        if (!invoice || !MailServerSettings::IsValidAddress(invoice->recipientAddress)
            || !MailServerSettings::IsValidAddress(m_settings.fromAddress)) {
            m_report.push_back(NotSentLine(number));
            continue;
        }
        if (m_sender.start(*invoice, m_settings, true))
            return;
        m_report.push_back(NotSentLine(number));
    }
    for (; m_next < m_numbers.size(); ++m_next)
        m_report.push_back(NotSentLine(m_numbers[m_next]));
    m_report.emplace_back();
    m_report.push_back(closingLine);
    m_running = false;
    emit finished();
}

void BatchMailing::onSent(const QString& number, bool sent, bool loginFailed)
{
    if (!m_running)
        return;
    const std::string text = AnsiText::fromQString(number);
    m_report.push_back(sent ? SentLine(text) : NotSentLine(text));
    // The invoices not tried get their lines as after a cancel.
    if (loginFailed)
        m_canceled = true;
    next();
}

} // namespace bexa

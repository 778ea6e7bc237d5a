#pragma once

#include "mail/MailSendWorker.h"
#include "mailer/MailServerSettings.h"
#include "mailer/OutgoingInvoice.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace bexa {

class TSMTP;

// Sends one invoice at a time through the window's SMTP component on a worker thread.
// Progress and the outcome arrive as queued signals on the thread that made the sender,
// so the window stays responsive; only one send runs at a time. A message counts as sent
// once the server accepted it; the transcript is saved after every attempt, and a
// transcript that cannot be written is reported on its own.
class InvoiceSender : public QObject {
    Q_OBJECT
public:
    // The component's transcript file is set by its owner; it must outlive the sender.
    explicit InvoiceSender(TSMTP& smtp, QObject* parent = nullptr);
    ~InvoiceSender() override;

    // Starts the send; false (and nothing started) while another runs. A send that fails
    // before it starts (a time-out that is not a number, no password given for a login)
    // still ends with finished. The password of a login is asked for when it is not kept.
    bool start(const OutgoingInvoice& invoice, const MailServerSettings& settings, bool silent);
    bool isRunning() const { return m_running; }
    // Stops the send under way; it ends with finished as not sent, unless the message was
    // already out.
    void cancel();
    // Cancels and waits (the window is closing).
    void cancelAndWait();

    // The transcript lines not yet taken, each line of the run once.
    std::vector<std::string> takeNewTranscriptLines();

signals:
    void progress(int percent);
    // sent: the server accepted the message; otherwise failure holds the reason, and
    // loginFailed tells a login the server refused or a password question cancelled,
    // which fails alike for every message that follows.
    void finished(const QString& number, bool sent, const QString& failure, bool loginFailed);
    // The server accepted the message and the component has its completion text.
    void completed(const QString& text);
    void transcriptNotSaved(const QString& reason);

private:
    void end(const std::string& number, std::exception_ptr failure);
    void saveTranscript();

    TSMTP& m_smtp;
    MailSendWorker m_worker;
    // The login of the send under way, forgotten when the server refuses its password.
    MailAccount m_account;
    // The password of the send under way, kept once the server accepted it.
    std::optional<std::string> m_password;
    bool m_running = false;
    std::size_t m_transcriptShown = 0;
};

} // namespace bexa

/*
 * Sends one message at a time without holding up the calling thread. start sets up the shared SMTP
 * component and hands it to the worker; the worker's result returns as a queued call to end, which
 * settles the password, saves the transcript and emits finished. m_running spans all of this, so
 * start cannot set the component up anew while a message is under way.
 */
#include "mailer/InvoiceSender.h"

#include "mail/MailErrors.h"
#include "mail/TSMTP.h"
#include "platform/core/IoError.h"
#include "platform/gui/AnsiText.h"
#include "widgets/MailLogin.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace bexa {

namespace {

// Rethrowing is how the text is reached, as an exception_ptr gives no direct access to its
// exception. The pointer must not be null.
QString failureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return AnsiText::toQString(error.what());
    } catch (...) {
        return QStringLiteral("Unknown failure");
    }
}

// The password question was cancelled.
class NoPasswordGiven : public EMailError {
public:
    // A type of its own lets end() tell a cancelled question from a refused login: both count as
    // loginFailed, but only a refusal is passed to MailLogin::refused.
    NoPasswordGiven() : EMailError("No password was given for the mail server, so nothing was sent.") {}
};

} // namespace

InvoiceSender::InvoiceSender(TSMTP& smtp, QObject* parent)
    : QObject(parent)
    , m_smtp(smtp)
    , m_worker(smtp)
{
    // Both callbacks may run on the worker's thread. The queued call moves the signal to the
    // sender's thread, where slots may touch widgets.
    m_smtp.SetOnProgress([this](int percent) {
        QMetaObject::invokeMethod(this, [this, percent] { emit progress(percent); }, Qt::QueuedConnection);
    });
    m_smtp.SetOnComplete([this](const std::string& text) {
        const QString message = AnsiText::toQString(text);
        QMetaObject::invokeMethod(this, [this, message] { emit completed(message); }, Qt::QueuedConnection);
    });
}

InvoiceSender::~InvoiceSender()
{
    // The worker has to be finished before the callbacks are cleared, as it may still be calling
    // them. They capture this, and the component outlives the sender, so they cannot stay set.
    cancelAndWait();
    m_smtp.SetOnProgress({});
    m_smtp.SetOnComplete({});
}

bool InvoiceSender::start(const OutgoingInvoice& invoice, const MailServerSettings& settings, bool silent)
{
    if (m_running)
        return false;
    m_running = true;
    try {
        settings.applyTo(m_smtp);
        m_account = settings.account();
        // Without a user name there is no login: no question is asked, and m_password stays empty
        // for end().
        if (!settings.user.empty()) {
            m_password = MailLogin::password(qobject_cast<QWidget*>(parent()), m_account);
            if (!m_password)
                throw NoPasswordGiven();
            m_smtp.SetPassword(*m_password);
        }
        m_smtp.SetProcessSilently(silent);
        m_smtp.SetRecipient(invoice.recipientAddress + "|" + invoice.recipientName);
        m_smtp.SetSubject(invoice.subject);
        m_smtp.Body() = invoice.body;
        m_smtp.Attachments() = invoice.attachments;
        m_smtp.SetCompleteMsg(invoice.subject + " successfully\n\rsent to " + invoice.recipientAddress + ".");
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        // The failure is queued and start still returns true, so callers get finished after start
        // has returned, just as for a real send.
        QMetaObject::invokeMethod(this, [this, number = invoice.number, failure] { end(number, failure); },
                                  Qt::QueuedConnection);
        return true;
    }
    QPointer<InvoiceSender> self(this);
    m_worker.Start([self, number = invoice.number](std::exception_ptr failure) {
        // The sender waits for the worker in its destructor, so it is alive here; the
        // queued call is dropped when it is gone by the time the event loop runs.
        QMetaObject::invokeMethod(self.data(), [self, number, failure] {
            if (self)
                self->end(number, failure);
        }, Qt::QueuedConnection);
    });
    return true;
}

void InvoiceSender::cancel()
{
    // A send that failed during its setup has no worker to stop; its queued end() still comes.
    if (m_worker.IsRunning())
        m_worker.Cancel();
}

void InvoiceSender::cancelAndWait()
{
    cancel();
    m_worker.Wait();
}

std::vector<std::string> InvoiceSender::takeNewTranscriptLines()
{
    const std::vector<std::string> transcript = m_smtp.Transcript();
    std::vector<std::string> lines;
    // With 5 lines already taken and 8 in the transcript, the last 3 are returned. The lines and
    // the new count come from the same copy, so a line added meanwhile is left for the next call.
    if (m_transcriptShown < transcript.size())
        lines.assign(transcript.begin() + static_cast<std::ptrdiff_t>(m_transcriptShown), transcript.end());
    m_transcriptShown = transcript.size();
    return lines;
}

void InvoiceSender::end(const std::string& number, std::exception_ptr failure)
{
    // The result is announced from the worker itself, which may still be finishing. Waiting here
    // makes sure it is done before m_running lets another send use the component.
    m_worker.Wait();
    m_running = false;
    // Asked apart from the outcome: a password the server took is worth keeping even if the
    // message failed afterwards. It must be handed over before the copy below is overwritten.
    if (m_password && m_smtp.LoginAccepted())
        MailLogin::accepted(qobject_cast<QWidget*>(parent()), m_account, *m_password);
    if (m_password)
        std::fill(m_password->begin(), m_password->end(), '\0');
    m_password.reset();
    bool loginFailed = false;
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const ELoginError&) {
            MailLogin::refused(m_account);
            loginFailed = true;
        } catch (const NoPasswordGiven&) {
            loginFailed = true;
        } catch (...) {
            // Reported below by its text.
        }
    }
    // Saved before finished is emitted, because a slot such as BatchMailing::onSent may start the
    // next send on the same component at once.
    saveTranscript();
    emit finished(AnsiText::toQString(number), failure == nullptr, failure ? failureText(failure) : QString(),
                  loginFailed);
}

void InvoiceSender::saveTranscript()
{
    if (m_smtp.TranscriptFile().empty())
        return;
    try {
        m_smtp.SaveTranscript();
    } catch (const IoError& error) {
        emit transcriptNotSaved(AnsiText::toQString(error.what()));
    }
}

} // namespace bexa

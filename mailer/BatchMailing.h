#pragma once

#include "mailer/MailServerSettings.h"
#include "mailer/OutgoingInvoice.h"
#include "mailer/SentInvoiceRecord.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bexa {

class InvoiceSender;

// Mails every listed invoice, one after another through the sender, silently, and
// keeps the report: a line for every invoice, sent, not sent or left out. A failed login
// stops the batch, as it would fail for every invoice after it; other failures do not.
class BatchMailing : public QObject {
    Q_OBJECT
public:
    // Loads and renders the invoice with this number; nothing when it is not there. Throws
    // when the invoice cannot be rendered (amounts it cannot compute).
    using Prepare = std::function<std::optional<OutgoingInvoice>(const std::string& number)>;

    static inline const std::string closingLine = "See the Sent Invoice log for more details.";

    BatchMailing(InvoiceSender& sender, Prepare prepare, QObject* parent = nullptr);

    // The sent-invoice record a batch keeps. Just before each send, under the record's
    // lock, an invoice the record holds is left out (sent before, or by another program
    // meanwhile) unless the user chose to send it again; a message that went out is
    // recorded, still under the lock, before the batch goes on.
    struct SentRecord {
        SentInvoiceRecord record;
        std::string logName;
        std::vector<std::string> sendAgain;
    };

    // Starts with the first number; false while a batch or a send runs.
    bool start(std::vector<std::string> numbers, MailServerSettings settings,
               std::optional<SentRecord> sentRecord = std::nullopt);
    bool isRunning() const { return m_running; }
    // Stops after the send under way, which is cancelled.
    void cancel();
    const std::vector<std::string>& report() const { return m_report; }

    static std::string SentLine(const std::string& number);
    static std::string NotSentLine(const std::string& number);
    static std::string LeftOutLine(const std::string& number);

signals:
    // The invoice could not be rendered; the batch goes on with the next.
    void notRendered(const QString& number, const QString& reason);
    // The sent-invoice record could not be read before a send, or not keep one; text says
    // so for the user.
    void notRecorded(const QString& text);
    // The invoice's send failed for this reason; stops: the batch ends without trying the
    // invoices after it. Told once the record is free again, before the batch goes on.
    void notSent(const QString& number, const QString& reason, bool stops);
    // The report is complete.
    void finished();

private:
    void next();
    // Under the record's lock, whether the invoice is to be sent; false, with its report line,
    // when it is left out or the record cannot be read.
    bool mayBeSent(const OutgoingInvoice& invoice);
    void onSent(const QString& number, bool sent, const QString& reason, bool loginFailed);

    InvoiceSender& m_sender;
    Prepare m_prepare;
    std::vector<std::string> m_numbers;
    std::size_t m_next = 0;
    MailServerSettings m_settings;
    std::vector<std::string> m_report;
    std::optional<SentRecord> m_sentRecord;
    // Held from the look at the record until the send under way is recorded.
    std::optional<SentInvoiceRecord::Lock> m_recordLock;
    SentInvoiceRecord::Invoice m_sending;
    bool m_running = false;
    bool m_canceled = false;
};

} // namespace bexa

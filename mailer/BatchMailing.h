#pragma once

#include "mailer/MailServerSettings.h"
#include "mailer/OutgoingInvoice.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bexa {

class InvoiceSender;

// Mails every listed invoice, one after another through the sender, silently, and
// keeps the report: a line for every invoice, sent or not. A failed login stops the
// batch, as it would fail for every invoice after it; other failures do not.
class BatchMailing : public QObject {
    Q_OBJECT
public:
    // Loads and renders the invoice with this number; nothing when it is not there. Throws
    // when the invoice cannot be rendered (amounts it cannot compute).
    using Prepare = std::function<std::optional<OutgoingInvoice>(const std::string& number)>;

    static inline const std::string closingLine = "See the Sent Invoice log for more details.";

    BatchMailing(InvoiceSender& sender, Prepare prepare, QObject* parent = nullptr);

    // Starts with the first number; false while a batch or a send runs.
    bool start(std::vector<std::string> numbers, MailServerSettings settings);
    bool isRunning() const { return m_running; }
    // Stops after the send under way, which is cancelled.
    void cancel();
    const std::vector<std::string>& report() const { return m_report; }

    static std::string SentLine(const std::string& number);
    static std::string NotSentLine(const std::string& number);

signals:
    // The invoice could not be rendered; the batch goes on with the next.
    void notRendered(const QString& number, const QString& reason);
    // The report is complete.
    void finished();

private:
    void next();
    void onSent(const QString& number, bool sent, bool loginFailed);

    InvoiceSender& m_sender;
    Prepare m_prepare;
    std::vector<std::string> m_numbers;
    std::size_t m_next = 0;
    MailServerSettings m_settings;
    std::vector<std::string> m_report;
    bool m_running = false;
    bool m_canceled = false;
};

} // namespace bexa

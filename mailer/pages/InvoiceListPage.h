#pragma once

#include "logs/payment/PaymentEntry.h"
#include "mailer/BatchMailing.h"
#include "mailer/InvoiceTransfer.h"
#include "mailer/MailerLog.h"
#include "mailer/pages/MailerPage.h"
#include "mailer/SentInvoiceRecord.h"
#include "platform/core/IniFile.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QProgressBar;

namespace bexa {

class TChargesForm;

// The Select Invoice(s) page: the open invoice log, the list of its invoices and the one
// chosen and loaded from it, with what changes the log for that invoice (transfers,
// payments and charges). The window guards each against a send under way.
class InvoiceListPage : public MailerPage {
    Q_OBJECT
public:
    static inline const QString transferSelectedQuestion = QStringLiteral(
        "This will  give  the currently selected invoice a\r\nnew Invoice Number, copy the invoice to this \r\n"
        "month's invoice log, and open this month's log.");
    static inline const QString transferListQuestion = QStringLiteral(
        "This will give each of the invoices in the list new \r\nInvoice Numbers, copy all invoices to this "
        "month's \r\ninvoice log, and open this month's log.");

    InvoiceListPage(IniFile settings, QWidget* parent);

    const MailerLog& log() const { return m_log; }
    const std::optional<LoadedInvoice>& loadedInvoice() const { return m_loaded; }
    // The number of the invoice chosen in the list.
    const std::string& selectedNumber() const { return m_selectedNumber; }
    // The numbers the list shows.
    std::vector<std::string> listedNumbers() const;

    // Opens the log the log box names, saying why it cannot. True when it is open.
    bool OpenInvoiceLog();
    void setLogName(const QString& name);
    // Asks for a log file and opens it.
    void browse();
    // This page, with no invoice listed.
    void showEmptyList();
    // Lists the invoices holding a term: the log's last month, or one asked for.
    void listMatching(bool askTerm);
    void listAll();
    // Lists the invoices of the recurring log due within days; toMonthsEnd: the horizon
    // asked for was cut at the month's end.
    void listDue(long long days, bool toMonthsEnd);
    // The wizard's hand-off: opens [Last] FileName, lists it and chooses [Last] InvoiceNumber
    // without loading it. True when that invoice was chosen.
    bool takeHandOff();
    // Chooses the listed entry of this number without loading it; false when there is none.
    bool choose(const std::string& number);
    // Loads the invoice chosen in the list; false when none could be.
    bool loadChosen(bool byUser);
    // The loaded invoice's number and, in a recurring log, when it is due.
    std::string chosenHint() const;
    // No invoice is loaded any more.
    void clearInvoice();
    // The invoice as the log now holds it.
    std::optional<LoadedInvoice> reload(const std::string& number);

    // Asks once whether invoices of the list that were sent before go again: a batch
    // leaves them out unless so. Nothing when nothing is to be sent.
    std::optional<BatchMailing::SentRecord> leaveOutSentInvoices(const std::vector<std::string>& numbers);

    // Transfers the chosen invoice; with the question and the closing message when asked.
    void transferChosen(bool ask);
    void transferList();
    // True when the invoice is to be shown again as it now stands.
    bool applyPayment();
    // True when the invoice is to be loaded and shown again.
    bool addLateCharge();

    // Show the payment and the charge dialogs; exec() unless a test answers them.
    void setPaymentDialogRunner(PaymentEntry::RunDialog run) { m_runPaymentDialog = std::move(run); }
    using RunChargesDialog = std::function<int(TChargesForm& form)>;
    void setChargesDialogRunner(RunChargesDialog run) { m_runChargesDialog = std::move(run); }

    QComboBox* OvcComboBoxEdit = nullptr;
    QComboBox* cboxLoadedInvoice = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

signals:
    // The user or the program chose an entry of the list.
    void entryChosen(bool byUser);
    void invoiceCleared();
    void statusText(int panel, const QString& text);
    void commandsChanged();
    void showPage();

private:
    void showLogStatus();
    // Fills the list from the log's list; emptyText is said when it is empty.
    bool fillList(const QString& emptyText);
    void listFilled(const std::string& term, bool reportCount);
    // When the invoice of the open recurring log is due, or since when it is overdue.
    std::string dueText(const InvoiceRecord& record) const;
    // The invoice of the log that a send of it is recorded as.
    SentInvoiceRecord::Invoice sentInvoice(const std::string& number) const;
    // Says why an invoice cannot be transferred; true when it can.
    bool transferAllowed(const InvoiceTransfer::Result& check, const std::string& number, bool quietWhenDone);
    void openTransferTarget();
    // Whether the chosen invoice can still be computed with this charge added; says why not.
    bool chargeIsComputable(const InvoiceItemRecord& charge);
    // The confirmed charge appended to the invoice as shown, or refused when another program
    // changed it meanwhile; every lock let go before a message is shown.
    void addCharge(const LoadedInvoice& shown, const InvoiceItemRecord& charge);

    IniFile m_settings;
    std::string m_dateFormat;
    MailerLog m_log;
    std::optional<LoadedInvoice> m_loaded;
    std::string m_selectedNumber;
    std::string m_searchTerm;
    QString m_lastFolder;
    PaymentEntry::RunDialog m_runPaymentDialog = PaymentEntry::execDialog;
    RunChargesDialog m_runChargesDialog;
};

} // namespace bexa

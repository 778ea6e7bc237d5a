#pragma once

#include "mail/TSMTP.h"
#include "mailer/BatchMailing.h"
#include "mailer/MailServerSettings.h"
#include "mailer/MailerPageControl.h"
#include "mailer/MailerToolBar.h"
#include "mailer/OutgoingInvoice.h"
#include "mailer/SentInvoiceRecord.h"
#include "mailer/SqueezedLabel.h"
#include "mailer/StatementDatesMenu.h"
#include "mailer/pages/AddressPage.h"
#include "mailer/pages/InvoiceBodyPage.h"
#include "mailer/pages/InvoiceListPage.h"
#include "mailer/pages/MailServerPage.h"
#include "mailer/pages/SentLogPage.h"
#include "platform/core/IniFile.h"
#include "widgets/PasswordGate.h"

#include <QMainWindow>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QWidget;

namespace bexa {

class InvoiceSender;

// The mailer's main window: opens an invoice log, lists its invoices, renders the chosen
// one as plain text and mails it, alone or every listed one in a batch. A send runs on a
// worker thread; while it runs nothing else may touch the loaded invoice or start a send.
class TBexaMailerMainForm : public QMainWindow {
    Q_OBJECT
public:
    static inline const QString caption = QStringLiteral("BexaMailer for BexaWiz 98 ");
    static constexpr int HelpContext = 80;
    static inline const QString connectedQuestion = QStringLiteral("Is this computer connected to the Internet now?");
    // Ends the Mailing Error box of a batch that a failed login stops.
    static inline const QString batchStoppedText =
        QStringLiteral("\n\rThe batch is stopped: the invoices not tried yet are not sent.");

    explicit TBexaMailerMainForm(PasswordGate gate = PasswordGate(), QWidget* parent = nullptr);
    ~TBexaMailerMainForm() override;

    // The wizard's hand-off: opens [Last] FileName, lists it and chooses [Last]
    // InvoiceNumber. Done once: OpenLast is cleared when it is read. Waits until the
    // start-up password has been accepted and no send is under way.
    void HandOff();

    void btnInvoicesClick(bool askTerm);
    void GetAllInvoices();
    // The user or the program chose an entry of the list.
    void cboxLoadedInvoiceChange(bool byUser);
    void btnViewClick(bool inBatch = false);
    void sendSelectedInvoiceClick();
    void menuAllInvoicesClick();
    void cancelSend();
    bool isSending() const;
    // Lists the invoices of the recurring log due within days; toMonthsEnd: the horizon
    // asked for was cut at the month's end.
    void LoadDueInvoices(long long days, bool toMonthsEnd = false);
    // Transfers the chosen invoice; with the question and the closing message when asked.
    void menucopySelectedClick(bool ask);
    void menucopyInvoiceListClick();
    void menuPaymentClick();
    void menuLateChargeClick();
    void menuOptionsClick();
    void btnDigestClick();

    TSMTP& smtp() { return SMTP1; }
    // The loaded invoice is rendered in the body, so it may be sent.
    bool bodyIsSendable() const { return ViewInvoiceTab->isRendered(); }

    // Controls, as tests and the Parts name them.
    MailerPageControl* PageControl1 = nullptr;
    InvoiceListPage* SelectInvoiceTab = nullptr;
    AddressPage* AddressEmailTab = nullptr;
    InvoiceBodyPage* ViewInvoiceTab = nullptr;
    MailServerPage* MailServerTab = nullptr;
    SentLogPage* SentInvoiceLogInvoiceTab = nullptr;
    QLabel* picturePanel = nullptr;
    QProgressBar* ProgressBar2 = nullptr;
    QPushButton* btnCancelSend = nullptr;
    SqueezedLabel* statusPanel0 = nullptr;
    QLabel* statusPanel1 = nullptr;
    MailerToolBar* ToolBar = nullptr;
    QAction* actionExport = nullptr;
    QAction* actionSaveLog = nullptr;
    QAction* actionLoadAll = nullptr;
    QAction* actionMatching = nullptr;
    QAction* actionViewSelected = nullptr;
    QAction* actionSendSelected = nullptr;
    QAction* actionSendAll = nullptr;
    QAction* actionAttach = nullptr;
    QAction* actionDetach = nullptr;
    StatementDatesMenu* menuStatementDates = nullptr;
    QAction* actionViewAll = nullptr;
    QMenu* menuTransfer = nullptr;
    QAction* actionTransferSelected = nullptr;
    QAction* actionTransferList = nullptr;
    QAction* actionPayment = nullptr;
    QAction* actionAddCharge = nullptr;
    QAction* actionOptions = nullptr;
    QAction* actionSearchKeywords = nullptr;
    QAction* actionFindAWord = nullptr;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void connectControls();
    void restoreMailSettings();
    void saveMailSettings() const;

    void FormActivate();
    void PageControl1Change();
    void SetStatusText(int panel, const QString& text);
    // The control's hint, shown as its tool tip and in status panel 0.
    static void SetHint(QWidget* control, const QString& hint);
    void btnBrowseClick();
    // Enter in the log box.
    void openTypedLog();
    void btnHelpClick();
    // Help, Search Keywords (a heading of the help, typed or chosen) or Find a Word.
    void SearchHelp(bool findWord);
    // The page of the invoice shown and its address emptied, as no invoice is loaded.
    void clearShownInvoice();
    void updateCommands();
    // Asked before a single send and once before a batch.
    bool ConfirmConnected();
    MailServerSettings mailServerSettings();
    void onSendFinished(const QString& number, bool sent, const QString& failure);
    // The Mailing Error box of a send that failed; batchStopped: the batch ends with it.
    void showMailingError(const QString& number, const QString& failure, bool batchStopped);
    void onBatchFinished();
    void ShowTranscript();
    void menuAttachFilesClick();
    void menuDetachClick();
    std::optional<OutgoingInvoice> renderForBatch(const std::string& number);
    void reloadAndRender();

    IniFile m_settings;
    PasswordGate m_gate;
    bool m_activated = false;
    bool m_gatePassed = false;
    bool m_handOffPending = false;
    // The window is closing: a send it stopped ends without a word.
    bool m_closing = false;
    // The invoice of the single send under way; a batch records its own.
    std::optional<SentInvoiceRecord::Invoice> m_singleSend;
    TSMTP SMTP1;
    std::unique_ptr<InvoiceSender> m_sender;
    std::unique_ptr<BatchMailing> m_batch;
};

} // namespace bexa

/*
 * Runs the mailer's main window and ties its pages to one sender and one batch. The list page
 * loads an invoice, btnViewClick renders it and fills the body and address pages, and a single
 * send takes what those pages show, while a batch renders each number afresh. Outcomes come back
 * as signals to onSendFinished and onBatchFinished. isSending guards the handlers that load
 * invoices or start sends, and updateCommands puts the same rules into the enabled states. Once
 * m_closing is set, outcomes are no longer shown.
 */
#include "mailer/TBexaMailerMainForm.h"

#include "mailer/BatchMailing.h"
#include "mailer/HelpSearch.h"
#include "mailer/InvoiceBodyRenderer.h"
#include "mailer/InvoiceSender.h"
#include "mailer/MailerGlyphs.h"
#include "mailer/SentInvoiceRecord.h"
#include "mailer/StatementDatesMenu.h"
#include "mailer/TBexaMailOptionsForm.h"
#include "mailer/TShowInvoiceForm.h"
#include "platform/core/Clock.h"
#include "platform/core/Formatting.h"
#include "platform/core/IoError.h"
#include "platform/core/ProgramFolder.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/HelpOpener.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/SettingsWriteGuard.h"
#include "platform/gui/WindowStateStore.h"
#include "records/NumberHelpers.h"
#include "records/SettingsCatalogue.h"
#include "widgets/TTransparentButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace bexa {

namespace {

// The group for the stored mail settings and the key for the window's position. With another text,
// values stored earlier would not be found.
const QString mailerForm = QStringLiteral("Mailer Form");
QString q(const std::string& text)
{
    return AnsiText::toQString(text);
}

} // namespace

TBexaMailerMainForm::TBexaMailerMainForm(PasswordGate gate, QWidget* parent)
    : QMainWindow(parent)
    , m_settings(SettingsCatalogue::defaultFileName())
    , m_gate(std::move(gate))
{
    setWindowTitle(caption);
    SMTP1.SetDefaultPort(25);
    // The transcript is named by the moment the window is made, down to the second, so later
    // sessions write to files of their own.
    SMTP1.SetTranscriptFile(
        ProgramFolder::resolve(Format::formatDateTime("mmddyyyy-hhnnss", Clock::now()) + ".log"));
    // Made before connectControls, which connects to the sender's signals and builds the batch on
    // it.
    m_sender = std::make_unique<InvoiceSender>(SMTP1);
    buildControls();
    buildMenus();
    connectControls();
    // Needs the pages that buildControls made, since each page restores its own fields.
    restoreMailSettings();
    // A fixed single border: neither resized nor maximized, with a help button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint);
    const int screenHeight = screen() ? screen()->size().height() : 1024;
    // At most 540 high, less on a low screen: a height of 480 gives 432, while 600 gives the full
    // 540.
    const QSize fixedSize(405, IntMin(540, static_cast<int>(screenHeight * 0.9)));
    resize(fixedSize);
    WindowStateStore(WindowStateStore::mailerApplication, mailerForm).restoreOrCentre(*this);
    // Only the position is taken from the stored state.
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    // Fixed after the stored state was applied, so a size stored there has no lasting effect.
    setFixedSize(fixedSize);
    // Each control's hint also shows in status panel 0 while the mouse is over it.
    for (QWidget* control : findChildren<QWidget*>()) {
        // Runs after the controls are built, as it reaches just those that exist now. A control
        // made later needs its own SetHint call.
        if (!control->toolTip().isEmpty())
            SetHint(control, control->toolTip());
    }
    // Called by hand for the page shown first, so that the picture and the enabled states are
    // right before a signal asks for them.
    PageControl1Change();
    updateCommands();
}

TBexaMailerMainForm::~TBexaMailerMainForm()
{
    // The batch goes first because it was built on a reference to the sender.
    m_batch.reset();
    m_sender.reset();
}

void TBexaMailerMainForm::buildControls()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar = new MailerToolBar(central);
    layout->addWidget(ToolBar);

    PageControl1 = new MailerPageControl(central);
    SelectInvoiceTab = new InvoiceListPage(m_settings, PageControl1);
    PageControl1->addTab(SelectInvoiceTab, QStringLiteral("S&elect Invoice(s)"));
    AddressEmailTab = new AddressPage(PageControl1);
    PageControl1->addTab(AddressEmailTab, QStringLiteral("&Address EMail"));
    ViewInvoiceTab = new InvoiceBodyPage(PageControl1);
    PageControl1->addTab(ViewInvoiceTab, QStringLiteral("Vie&w Invoice"));
    MailServerTab = new MailServerPage(PageControl1);
    PageControl1->addTab(MailServerTab, QStringLiteral("Mail Se&rver"));
    SentInvoiceLogInvoiceTab = new SentLogPage(PageControl1);
    PageControl1->addTab(SentInvoiceLogInvoiceTab, QStringLiteral("Sent Invoice &Log"));
    layout->addWidget(PageControl1);

    picturePanel = new QLabel(central);
    picturePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picturePanel->setAlignment(Qt::AlignCenter);
    picturePanel->setPixmap(QPixmap::fromImage(MailerGlyphs::picture()));
    picturePanel->setScaledContents(true);
    // The picture is stretched into whatever room the page leaves; its own size must not
    // push the panel over the page's last fields.
    picturePanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The picture takes the spare height by its stretch of 1. PageControl1Change hands that room
    // to the pages when the body or the log is shown.
    layout->addWidget(picturePanel, 1);

    auto* sendRow = new QWidget(central);
    auto* sendLayout = new QHBoxLayout(sendRow);
    sendLayout->setContentsMargins(2, 0, 2, 0);
    ProgressBar2 = new QProgressBar(sendRow);
    ProgressBar2->setRange(0, 100);
    ProgressBar2->setFixedHeight(11);
    ProgressBar2->setTextVisible(false);
    btnCancelSend = new QPushButton(QStringLiteral("&Cancel"), sendRow);
    btnCancelSend->setToolTip(QStringLiteral("Stop sending"));
    sendLayout->addWidget(ProgressBar2, 1);
    sendLayout->addWidget(btnCancelSend);
    // Hidden until a send runs. updateCommands finds this row as the parent of btnCancelSend, so
    // the button has to stay its direct child.
    sendRow->hide();
    layout->addWidget(sendRow);
    connect(btnCancelSend, &QPushButton::clicked, this, &TBexaMailerMainForm::cancelSend);

    // Panel texts are cut at their panel's edge rather than pushing the other panel over.
    statusPanel0 = new SqueezedLabel(this);
    statusPanel1 = new QLabel(this);
    // Keeps some width for the right panel however long the text in the left one is.
    statusPanel1->setMinimumWidth(100);
    statusPanel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusBar()->addWidget(statusPanel0, 1);
    statusBar()->addPermanentWidget(statusPanel1);
}

void TBexaMailerMainForm::buildMenus()
{
    // Adds one entry with its hint and handler. The handler may be a member function or a lambda;
    // with the window as context, the connection ends when the window does.
    const auto item = [this](QMenu* menu, const QString& text, const QString& hint, auto handler) {
        QAction* action = menu->addAction(text);
        action->setStatusTip(hint);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    item(file, QStringLiteral("&Open..."), QStringLiteral("Open an invoice log for a particular month"),
         &TBexaMailerMainForm::btnBrowseClick);
    actionExport = item(file, QStringLiteral("&Export..."), QStringLiteral("Export the selected invoice to a text file."),
                        [this] { ViewInvoiceTab->menuExportClick(); });
    actionSaveLog = item(file, QStringLiteral("&Save Log..."), QStringLiteral("Save the \"Sent Invoice\" log file"),
                         [this] { SentInvoiceLogInvoiceTab->SaveLog1Click(); });
    // Goes through closeEvent like the window's own close button, so a running send is stopped and
    // the settings are saved here too.
    item(file, QStringLiteral("E&xit"), QStringLiteral("Close BexaMailer 98"), &QWidget::close);

    QMenu* search = menuBar()->addMenu(QStringLiteral("&Search"));
    actionLoadAll = item(search, QStringLiteral("Load &All Invoices"),
                         QStringLiteral("Load all invoices in the current invoice log into the buffer"),
                         &TBexaMailerMainForm::GetAllInvoices);
    actionMatching = item(search, QStringLiteral("&Matching Invoices..."),
                          QStringLiteral("Search the invoice log for a set of invoices"), [this] { btnInvoicesClick(true); });

    menuStatementDates = new StatementDatesMenu(this);
    search->addMenu(menuStatementDates);
    // The submenu only asks; LoadDueInvoices decides whether a list may be made now.
    connect(menuStatementDates, &StatementDatesMenu::dueAsked, this, &TBexaMailerMainForm::LoadDueInvoices);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    // A lambda, because a direct connection would hand the checked flag of triggered to
    // btnViewClick as its inBatch argument.
    actionViewSelected = item(view, QStringLiteral("&Selected"), QStringLiteral("View the (singularly) selected invoice"),
                              [this] { btnViewClick(); });
    actionViewAll = item(view, QStringLiteral("&All Invoices"), QStringLiteral("View entire list of matching invoices"),
                         &TBexaMailerMainForm::btnDigestClick);

    QMenu* mail = menuBar()->addMenu(QStringLiteral("&Mail"));
    QMenu* send = mail->addMenu(QStringLiteral("&Send"));
    send->menuAction()->setStatusTip(QStringLiteral("Email invoice(s)"));
    actionSendSelected = item(send, QStringLiteral("&Selected Invoice"),
                              QStringLiteral("Connect to Internet (if necessary) and send selected invoice"),
                              &TBexaMailerMainForm::sendSelectedInvoiceClick);
    actionSendAll = item(send, QStringLiteral("&All Invoices"), QString(), &TBexaMailerMainForm::menuAllInvoicesClick);
    actionAttach = item(mail, QStringLiteral("&Attach..."), QStringLiteral("Attach a file to the selected invoice"),
                        &TBexaMailerMainForm::menuAttachFilesClick);
    actionDetach = item(mail, QStringLiteral("&Detach"), QStringLiteral("Detach selected file from the selected invoice"),
                        &TBexaMailerMainForm::menuDetachClick);
    // The address page's own requests take the same handlers as the menu entries, so attachments
    // change in one way only.
    connect(AddressEmailTab, &AddressPage::attachAsked, this, &TBexaMailerMainForm::menuAttachFilesClick);
    connect(AddressEmailTab, &AddressPage::detachAsked, this, &TBexaMailerMainForm::menuDetachClick);

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    menuTransfer = tools->addMenu(QStringLiteral("&Transfer"));
    menuTransfer->menuAction()->setStatusTip(QStringLiteral("Transfer invoice(s) to the current month's invoice logs"));
    actionTransferSelected = item(menuTransfer, QStringLiteral("&Selected Invoice"),
                                  InvoiceListPage::transferSelectedQuestion,
                                  [this] { menucopySelectedClick(true); });
    actionTransferList = item(menuTransfer, QStringLiteral("Invoice &List"),
                              InvoiceListPage::transferListQuestion,
                              &TBexaMailerMainForm::menucopyInvoiceListClick);
    actionPayment = item(tools, QStringLiteral("Apply &Payment..."), QStringLiteral("Apply a payment to the selected invoice"),
                         &TBexaMailerMainForm::menuPaymentClick);
    actionAddCharge = item(tools, QStringLiteral("Add &Charge..."), QStringLiteral("Add late charge to the selected invoice"),
                           &TBexaMailerMainForm::menuLateChargeClick);
    actionOptions = item(tools, QStringLiteral("&Options..."), QStringLiteral("Show user interface view options"),
                         &TBexaMailerMainForm::menuOptionsClick);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    item(help, QStringLiteral("&Contents"), QStringLiteral("Open BexaWiz Help file to BexaMailer 98 topic"),
         &TBexaMailerMainForm::btnHelpClick);
    actionSearchKeywords = item(help, QStringLiteral("&Search Keywords"), QStringLiteral("Search the help by keyword"),
                                [this] { SearchHelp(false); });
    actionFindAWord = item(help, QStringLiteral("&Find a Word"), QStringLiteral("Find a word in the help"),
                           [this] { SearchHelp(true); });
    // States are worked out afresh as a menu opens, in case something changed without a signal.
    // Help is left out because none of its entries depends on the state.
    for (QMenu* menu : {file, search, view, mail, tools})
        connect(menu, &QMenu::aboutToShow, this, &TBexaMailerMainForm::updateCommands);
}

void TBexaMailerMainForm::connectControls()
{
    connect(ToolBar->tbtnOpenInvoiceLogFile, &TTransparentButton::OnClick, this, &TBexaMailerMainForm::btnBrowseClick);
    connect(ToolBar->tbtnSearchInvoices, &TTransparentButton::OnClick, this, [this] { btnInvoicesClick(true); });
    connect(ToolBar->tbtnLoadAllInvoices, &TTransparentButton::OnClick, this, &TBexaMailerMainForm::GetAllInvoices);
    connect(ToolBar->tbtnViewInvoice, &TTransparentButton::OnClick, this, [this] { btnViewClick(); });
    connect(ToolBar->tbtnEmailInvoice, &TTransparentButton::OnClick, this, &TBexaMailerMainForm::sendSelectedInvoiceClick);
    connect(ToolBar->tbtnExit, &TTransparentButton::OnClick, this, &QWidget::close);
    connect(ToolBar->tbtnHelp, &TTransparentButton::OnClick, this, &TBexaMailerMainForm::btnHelpClick);
    // Clears the hint of the control the mouse came from.
    connect(ToolBar, &MailerToolBar::mouseEntered, this, [this] { SetStatusText(0, {}); });
    connect(PageControl1, &QTabWidget::currentChanged, this, &TBexaMailerMainForm::PageControl1Change);
    // The activated signal comes from a choice by the user, not from a change made by code, so
    // filling the list does not start a search.
    connect(SelectInvoiceTab->OvcComboBoxEdit, &QComboBox::activated, this, [this] { btnInvoicesClick(true); });
    // A typed name is no choice of the recent list: Enter opens it as File, Open... does.
    connect(SelectInvoiceTab->OvcComboBoxEdit->lineEdit(), &QLineEdit::returnPressed, this,
            &TBexaMailerMainForm::openTypedLog);
    connect(SelectInvoiceTab, &InvoiceListPage::entryChosen, this, &TBexaMailerMainForm::cboxLoadedInvoiceChange);
    connect(SelectInvoiceTab, &InvoiceListPage::invoiceCleared, this, &TBexaMailerMainForm::clearShownInvoice);
    connect(SelectInvoiceTab, &InvoiceListPage::statusText, this, &TBexaMailerMainForm::SetStatusText);
    connect(SelectInvoiceTab, &InvoiceListPage::commandsChanged, this, &TBexaMailerMainForm::updateCommands);
    connect(SelectInvoiceTab, &InvoiceListPage::showPage, this,
            [this] { PageControl1->setCurrentWidget(SelectInvoiceTab); });
    connect(AddressEmailTab, &AddressPage::changed, this, &TBexaMailerMainForm::updateCommands);
    connect(ViewInvoiceTab, &InvoiceBodyPage::changed, this, &TBexaMailerMainForm::updateCommands);
    connect(m_sender.get(), &InvoiceSender::progress, ProgressBar2, &QProgressBar::setValue);
    // Single sends and the messages of a batch both end here; m_singleSend tells them apart.
    connect(m_sender.get(), &InvoiceSender::finished, this, &TBexaMailerMainForm::onSendFinished);
    // Made after the connection above, so a send's outcome reaches the window while its batch
    // still runs; the batch then tells a failure itself, before it goes on or ends.
    m_batch = std::make_unique<BatchMailing>(
        *m_sender, [this](const std::string& number) { return renderForBatch(number); });
    // A window that is closing tells nothing of the send it stopped.
    const auto inform = [this](const QString& text) {
        if (!m_closing)
            MessageBoxPort::information(this, text);
    };
    const auto error = [this](const QString& text) {
        if (!m_closing)
            MessageBoxPort::error(this, text);
    };
    connect(m_sender.get(), &InvoiceSender::completed, this, inform);
    // The local lambda is captured by value, since the connection outlives this function.
    connect(m_sender.get(), &InvoiceSender::transcriptNotSaved, this,
            [error](const QString& reason) { error(QStringLiteral("Could not save the Sent Invoice log: ") + reason); });
    connect(m_batch.get(), &BatchMailing::finished, this, &TBexaMailerMainForm::onBatchFinished);
    connect(m_batch.get(), &BatchMailing::notSent, this, &TBexaMailerMainForm::showMailingError);
    connect(m_batch.get(), &BatchMailing::notRecorded, this, error);
    connect(m_batch.get(), &BatchMailing::notRendered, this, [error](const QString& number, const QString& reason) {
        error(QStringLiteral("Could not send Invoice ") + number + QStringLiteral(": ") + reason);
    });
}

void TBexaMailerMainForm::restoreMailSettings()
{
    // Both pages write into one group, so a key used by one must not be used by the other.
    // saveMailSettings has to open the same store and group, or nothing would be found at the next
    // start.
    QSettings store(QStringLiteral("HLV"), WindowStateStore::mailerApplication);
    store.beginGroup(mailerForm);
    AddressEmailTab->restore(store);
    MailServerTab->restore(store);
}

void TBexaMailerMainForm::saveMailSettings() const
{
    QSettings store(QStringLiteral("HLV"), WindowStateStore::mailerApplication);
    store.beginGroup(mailerForm);
    MailServerTab->save(store);
    AddressEmailTab->save(store);
}

void TBexaMailerMainForm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The event comes both when the window gains activation and when it loses it; only the gain
    // counts.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TBexaMailerMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Once the window is up, whether or not a window manager activates it.
    if (!m_activated)
        QTimer::singleShot(0, this, &TBexaMailerMainForm::FormActivate);
}

void TBexaMailerMainForm::FormActivate()
{
    // The bars follow the stored options at each activation, while the part below the m_activated
    // test runs once.
    const SettingsCatalogue catalogue(m_settings, SettingsReader::Mailer);
    statusBar()->setVisible(catalogue.mailerStatusBar());
    ToolBar->setVisible(catalogue.mailerToolBar());
    if (m_activated)
        return;
    // Set before the gate runs. A prompt that takes the activation and gives it back would
    // otherwise lead here again and start a second gate.
    m_activated = true;
    // If the gate is not passed, m_gatePassed stays false and hand-offs stay pending. It is not
    // asked again, as m_activated is already set.
    if (!m_gate.Run(this))
        return;
    m_gatePassed = true;
    HandOff();
}

void TBexaMailerMainForm::HandOff()
{
    if (m_closing)
        return;
    // A hand-off waits for the start-up password and for a send under way; it is kept,
    // not dropped, and carried out when they are done.
    if (!m_gatePassed || isSending()) {
        m_handOffPending = true;
        // Before the first activation this runs the gate at once. When it is passed, FormActivate
        // calls HandOff again, and that inner call carries the request out and clears the pending
        // mark.
        if (!m_activated)
            FormActivate();
        return;
    }
    m_handOffPending = false;
    // Treated as a choice by the user, so the invoice is also rendered when automatic loading is
    // on.
    if (SelectInvoiceTab->takeHandOff())
        cboxLoadedInvoiceChange(true);
}

void TBexaMailerMainForm::PageControl1Change()
{
    QWidget* page = PageControl1->currentWidget();
    // The body and the log need the full height, so for them the picture is hidden and the pages
    // get the stretch.
    const bool full = page == ViewInvoiceTab || page == SentInvoiceLogInvoiceTab;
    picturePanel->setVisible(!full);
    // The cast relies on buildControls having given the central widget a vertical box layout.
    auto* layout = static_cast<QVBoxLayout*>(centralWidget()->layout());
    layout->setStretchFactor(PageControl1, full ? 1 : 0);
    PageControl1->fitCurrentPage(full);
}

void TBexaMailerMainForm::SetHint(QWidget* control, const QString& hint)
{
    control->setToolTip(hint);
    control->setWhatsThis(hint);
    // The status panel has a single line, so line breaks of the hint become blanks there; the tool
    // tip keeps them.
    control->setStatusTip(QString(hint).replace(QLatin1Char('\n'), QLatin1Char(' ')));
}

bool TBexaMailerMainForm::event(QEvent* event)
{
    // Hints of controls and menu items go to panel 0, not over both panels.
    if (event->type() == QEvent::StatusTip) {
        SetStatusText(0, static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TBexaMailerMainForm::SetStatusText(int panel, const QString& text)
{
    // A number other than 0 means the right panel. Text for the left one goes through setFullText,
    // so that it can be shortened again after a resize.
    if (panel == 0)
        statusPanel0->setFullText(text);
    else
        statusPanel1->setText(text);
}

void TBexaMailerMainForm::btnBrowseClick()
{
    if (isSending())
        return;
    SelectInvoiceTab->browse();
    SelectInvoiceTab->showEmptyList();
}
void TBexaMailerMainForm::openTypedLog()
{
    if (isSending())
        return;
    SelectInvoiceTab->OpenInvoiceLog();
    SelectInvoiceTab->showEmptyList();
}
void TBexaMailerMainForm::btnInvoicesClick(bool askTerm)
{
    if (!isSending())
        SelectInvoiceTab->listMatching(askTerm);
}
void TBexaMailerMainForm::GetAllInvoices()
{
    if (!isSending())
        SelectInvoiceTab->listAll();
}
void TBexaMailerMainForm::cboxLoadedInvoiceChange(bool byUser)
{
    // When loadChosen reports false, nothing else is touched: hint, body and commands stay as they
    // are.
    if (isSending() || !SelectInvoiceTab->loadChosen(byUser))
        return;
    SetHint(ViewInvoiceTab->memoInvoiceBody, q(SelectInvoiceTab->chosenHint()));
    // The option is read at this moment and not kept, and btnDigestClick relies on that when it
    // switches it on for a while. Calls with byUser false render the invoice themselves, so it is
    // not rendered twice.
    if (byUser && SettingsCatalogue(m_settings, SettingsReader::Mailer).mailerAutoLoad())
        btnViewClick();
    updateCommands();
}
void TBexaMailerMainForm::clearShownInvoice()
{
    // The body and the recipient go together; a recipient left behind would belong to an invoice
    // no longer shown.
    ViewInvoiceTab->clear();
    AddressEmailTab->clearRecipient();
    updateCommands();
}
void TBexaMailerMainForm::btnViewClick(bool inBatch)
{
    const std::optional<LoadedInvoice>& loaded = SelectInvoiceTab->loadedInvoice();
    // Without a loaded invoice there is nothing to render. During a send the view is refused
    // unless the caller says that it belongs to the batch.
    if (!loaded || (isSending() && !inBatch))
        return;
    // A refused rendering leaves the tabs, the recipient and the status text untouched.
    if (!ViewInvoiceTab->render(*loaded, m_settings, !inBatch))
        return;
    const RenderedBody& body = ViewInvoiceTab->body();
    // The tab is hidden while there is no body, so it is shown before it is made the current page.
    PageControl1->setTabVisible(PageControl1->indexOf(ViewInvoiceTab), true);
    PageControl1->setTabVisible(PageControl1->indexOf(AddressEmailTab), !body.lines.empty());
    PageControl1->setCurrentWidget(ViewInvoiceTab);
    AddressEmailTab->showRecipient(body);
    SetStatusText(0, q(body.subject));
    updateCommands();
}

void TBexaMailerMainForm::updateCommands()
{
    // All states are derived here from the present state of the pages and the sender, and no
    // command keeps a flag of its own. Code that changes the log, the list, the body, an address
    // or a send has to end in a call to this method.
    const bool sending = isSending();
    const MailerLog& log = SelectInvoiceTab->log();
    const bool open = log.isOpen();
    const bool recurring = log.isRecurring();
    QComboBox* list = SelectInvoiceTab->cboxLoadedInvoice;
    const bool listed = list->count() > 0;
    const bool hasBody = ViewInvoiceTab->hasBody();
    const bool rendered = ViewInvoiceTab->isRendered();
    ToolBar->tbtnOpenInvoiceLogFile->setEnabled(!sending);
    ToolBar->tbtnSearchInvoices->setEnabled(open && !sending);
    ToolBar->tbtnLoadAllInvoices->setEnabled(open && !sending);
    actionMatching->setEnabled(open && !sending);
    actionLoadAll->setEnabled(open && !sending);
    ToolBar->tbtnViewInvoice->setEnabled(SelectInvoiceTab->loadedInvoice().has_value() && !sending);
    actionViewSelected->setEnabled(ToolBar->tbtnViewInvoice->isEnabled());
    // A single send needs a rendered body, a recipient and a sender, and a log that is not
    // recurring. sendSelectedInvoiceClick tests the same again, as it can be called without the
    // button.
    const bool canSend =
        rendered && !sending && !recurring && AddressEmailTab->hasRecipient() && AddressEmailTab->hasSender();
    actionSendSelected->setEnabled(canSend);
    ToolBar->tbtnEmailInvoice->setEnabled(canSend);
    // No rendered body or recipient is needed here, since a batch renders each invoice and takes
    // the recipient from that rendering.
    actionSendAll->setEnabled(listed && !sending && !recurring && AddressEmailTab->hasSender());
    // Exporting only reads the shown text, so it stays possible during a send.
    actionExport->setEnabled(hasBody);
    actionAttach->setEnabled(rendered && !sending);
    actionDetach->setEnabled(AddressEmailTab->hasChosenAttachment() && !sending);
    list->setEnabled(!sending);
    SelectInvoiceTab->OvcComboBoxEdit->setEnabled(!sending);
    const int addressTab = PageControl1->indexOf(AddressEmailTab);
    PageControl1->setTabVisible(addressTab, hasBody);
    PageControl1->setTabVisible(PageControl1->indexOf(ViewInvoiceTab), hasBody);
    menuStatementDates->setEnabled(open && recurring && !sending);
    // Needs at least two entries, the same limit btnDigestClick tests.
    actionViewAll->setEnabled(ToolBar->tbtnViewInvoice->isEnabled() && list->count() > 1);
    menuTransfer->setEnabled(recurring && rendered && !sending);
    actionAddCharge->setEnabled(rendered && !sending);
    actionPayment->setEnabled(actionAddCharge->isEnabled());
    // Shows or hides the whole row with the progress bar, not just the button.
    btnCancelSend->parentWidget()->setVisible(sending);
}

bool TBexaMailerMainForm::isSending() const
{
    // Both are asked because a batch is still running between two of its messages, when the sender
    // is idle. The null tests cover the time while the window is built, when the batch does not
    // exist yet, and the destructor.
    return (m_sender && m_sender->isRunning()) || (m_batch && m_batch->isRunning());
}

MailServerSettings TBexaMailerMainForm::mailServerSettings()
{
    // The server page gives the connection and the address page adds the sender, so the settings
    // are complete only after both.
    MailServerSettings settings = MailServerTab->settings();
    AddressEmailTab->addSender(settings);
    return settings;
}

void TBexaMailerMainForm::sendSelectedInvoiceClick()
{
    if (isSending() || !ViewInvoiceTab->isRendered() || SelectInvoiceTab->log().isRecurring())
        return;
    const std::string& selected = SelectInvoiceTab->selectedNumber();
    const QString number = q(selected);
    // Tested from left to right, so the question about the connection comes only when both
    // addresses have passed. A no at any point ends in the same notice that the mailing was
    // halted.
    const bool go = AddressEmailTab->validateRecipient() && AddressEmailTab->validateSender() && ConfirmConnected();
    if (!go) {
        MessageBoxPort::information(this, QStringLiteral("Emailing of Invoice ") + number + QStringLiteral(" halted."));
        return;
    }
    OutgoingInvoice invoice;
    invoice.number = selected;
    // Taken from the page as it stands now, not rendered again, so changes made to the text there
    // go out with it.
    invoice.body = ViewInvoiceTab->lines();
    AddressEmailTab->address(invoice);
    const std::optional<LoadedInvoice>& loaded = SelectInvoiceTab->loadedInvoice();
    // The date goes into the sent-invoice record with the number, so it has to be that of the
    // loaded record.
    invoice.invoiceDate = loaded ? loaded->record.InvoiceDate : 0;
    ProgressBar2->setValue(0);
    // Remembered only if the sender accepted the message. onSendFinished takes it as the sign that
    // this window, not a batch, has to record the send.
    if (m_sender->start(invoice, mailServerSettings(), false))
        m_singleSend = SentInvoiceRecord::Invoice{invoice.number, invoice.invoiceDate};
    updateCommands();
}

bool TBexaMailerMainForm::ConfirmConnected()
{
    // Any answer but Yes, a dismissed box included, counts as no.
    return MessageBoxPort::show(this, {QStringLiteral("Confirm"), connectedQuestion, QMessageBox::Question,
                                       QMessageBox::Yes | QMessageBox::No})
        == QMessageBox::Yes;
}

void TBexaMailerMainForm::onSendFinished(const QString& number, bool sent, const QString& failure)
{
    ProgressBar2->setValue(100);
    // Taken and cleared in one step, before a message box can let other events in, so one send is
    // not recorded twice and a later batch finds no leftover.
    const std::optional<SentInvoiceRecord::Invoice> single = std::exchange(m_singleSend, std::nullopt);
    // Messages of a batch have no value here; what the batch could not record comes through its
    // notRecorded signal.
    if (sent && single) {
        const SentInvoiceRecord record;
        try {
            // The lock covers the reading and rewriting of the record in add. It is released when
            // the try block is left, so an error box waiting for the user does not keep other
            // mailers waiting as well.
            const SentInvoiceRecord::Lock lock(record);
            record.add(SelectInvoiceTab->log().logName(), *single, Clock::now());
        } catch (const IoError& error) {
            // The message did go out, so this tells of the missing record and not of a failed
            // send.
            if (!m_closing)
                MessageBoxPort::error(this, q(record.notRecordedText(single->number, error.what())));
        }
    }
    // The cancel a close caused is no failure to report, and no window is left to report to.
    if (m_closing)
        return;
    // The window no longer shows a send under way while the outcome is told.
    updateCommands();
    // A batch tells its failures itself, once its record is free.
    if (!sent && !m_batch->isRunning())
        showMailingError(number, failure, false);
    // Comes after an error box, so the new lines of the dialogue appear once the user has answered
    // it.
    ShowTranscript();
    updateCommands();
    // While a batch is still running, HandOff merely keeps the request pending, and
    // onBatchFinished tries again.
    if (m_handOffPending)
        HandOff();
}

void TBexaMailerMainForm::showMailingError(const QString& number, const QString& failure, bool batchStopped)
{
    if (m_closing)
        return;
    // The reason and the remark that the batch stopped are added only when there is one; with
    // neither, the text ends at the advice to check the configuration.
    MessageBoxPort::show(this, {QStringLiteral("Mailing Error"),
                                QStringLiteral("Could not send ") + number + QStringLiteral(".\n\rCheck configuration.")
                                    + (failure.isEmpty() ? QString() : QStringLiteral("\n\r") + failure)
                                    + (batchStopped ? batchStoppedText : QString()),
                                QMessageBox::Information, QMessageBox::Ok});
}

void TBexaMailerMainForm::ShowTranscript()
{
    // Takes just the lines added since the last call. That is why it can follow each message and
    // the end of a batch without repeating the dialogue.
    SentInvoiceLogInvoiceTab->append(m_sender->takeNewTranscriptLines());
}

void TBexaMailerMainForm::cancelSend()
{
    // The batch is told first, so that it does not answer the end of the current message by
    // starting the next. For a single send, stopping the sender is what counts.
    m_batch->cancel();
    m_sender->cancel();
}

void TBexaMailerMainForm::menuAllInvoicesClick()
{
    if (isSending() || SelectInvoiceTab->log().isRecurring() || SelectInvoiceTab->listedNumbers().empty())
        return;
    if (!AddressEmailTab->validateSender() || !ConfirmConnected())
        return;
    // A copy, because leaveOutSentInvoices takes numbers out of it while the list on the page
    // stays as it is.
    std::vector<std::string> numbers = SelectInvoiceTab->listedNumbers();
    std::optional<BatchMailing::SentRecord> sentRecord = SelectInvoiceTab->leaveOutSentInvoices(numbers);
    // No record handed back means the batch must not start; nothing has been cleared or sent up to
    // here.
    if (!sentRecord)
        return;
    // Cleared only after the last point at which the command can still be given up, so a halted
    // batch leaves the shown invoice in place.
    SelectInvoiceTab->clearInvoice();
    ProgressBar2->setValue(0);
    // The record goes along with the numbers, so that the batch can note each message it sends.
    m_batch->start(std::move(numbers), mailServerSettings(), std::move(sentRecord));
    updateCommands();
}

std::optional<OutgoingInvoice> TBexaMailerMainForm::renderForBatch(const std::string& number)
{
    // Read from the log again for each number. Without a result the batch gets no message for that
    // number.
    const std::optional<LoadedInvoice> invoice = SelectInvoiceTab->reload(number);
    if (!invoice)
        return std::nullopt;
    // Rendered apart from the body page, with the settings as they are now, so the pages are not
    // changed while the batch runs; only the status text follows.
    const RenderedBody body = InvoiceBodyRenderer::FromSettings(m_settings).render(*invoice);
    SetStatusText(0, q(body.subject));
    return body.outgoing(number, invoice->record.InvoiceDate);
}

void TBexaMailerMainForm::onBatchFinished()
{
    if (m_closing)
        return;
    // The report is no invoice: it joins the session's log of sent mail, after the
    // dialogue it sums up, and no invoice stays on show as if it could be sent.
    SelectInvoiceTab->clearInvoice();
    ShowTranscript();
    SentInvoiceLogInvoiceTab->append(m_batch->report());
    PageControl1->setCurrentWidget(SentInvoiceLogInvoiceTab);
    // Done before the message box, so the commands are already right while the user reads it.
    updateCommands();
    MessageBoxPort::information(this, QStringLiteral("Finished Batch Email Process."));
    if (m_handOffPending)
        HandOff();
}

void TBexaMailerMainForm::menuAttachFilesClick()
{
    if (!ViewInvoiceTab->isRendered() || isSending())
        return;
    // Files are attached under the number of the selected invoice. If none was added, the commands
    // need no update.
    if (AddressEmailTab->attachFile(SelectInvoiceTab->selectedNumber()))
        updateCommands();
}

void TBexaMailerMainForm::menuDetachClick()
{
    AddressEmailTab->detachFile();
    updateCommands();
}

void TBexaMailerMainForm::LoadDueInvoices(long long days, bool toMonthsEnd)
{
    if (!isSending())
        SelectInvoiceTab->listDue(days, toMonthsEnd);
}
void TBexaMailerMainForm::menucopySelectedClick(bool ask)
{
    // The rendered body is required only when the user is to be asked, which is how the menu calls
    // this.
    if (!isSending() && (!ask || ViewInvoiceTab->isRendered()))
        SelectInvoiceTab->transferChosen(ask);
}
void TBexaMailerMainForm::menucopyInvoiceListClick()
{
    if (!isSending())
        SelectInvoiceTab->transferList();
}
void TBexaMailerMainForm::menuPaymentClick()
{
    if (isSending() || !ViewInvoiceTab->isRendered())
        return;
    // Renders straight from the loaded invoice, without choosing it again, unlike a late charge,
    // which goes through reloadAndRender.
    if (SelectInvoiceTab->applyPayment())
        btnViewClick();
}
void TBexaMailerMainForm::menuLateChargeClick()
{
    if (isSending() || !ViewInvoiceTab->isRendered())
        return;
    if (SelectInvoiceTab->addLateCharge())
        reloadAndRender();
}
void TBexaMailerMainForm::reloadAndRender()
{
    // Chooses the same number again, so that the invoice is loaded anew with its charge. If it
    // cannot be chosen, the page is left alone.
    if (!SelectInvoiceTab->choose(SelectInvoiceTab->selectedNumber()))
        return;
    // Passed as not by the user, so automatic loading does not render it here; the next line does
    // that in either case.
    cboxLoadedInvoiceChange(false);
    btnViewClick();
}
void TBexaMailerMainForm::menuOptionsClick()
{
    TBexaMailOptionsForm options(m_settings, this);
    if (options.exec() != QDialog::Accepted)
        return;
    // With the mark set, FormActivate applies just the visibility of the bars and does not run the
    // password gate.
    m_activated = true;
    FormActivate();
    // The ship-to switch changes the text itself, so a rendered invoice is rendered again.
    if (ViewInvoiceTab->isRendered())
        btnViewClick();
}

void TBexaMailerMainForm::btnDigestClick()
{
    QComboBox* list = SelectInvoiceTab->cboxLoadedInvoice;
    if (isSending() || list->count() < 2)
        return;
    SettingsCatalogue catalogue(m_settings, SettingsReader::MailerDigest);
    const bool saved = catalogue.mailerAutoLoad();
    // The window below gets each text by way of cboxLoadedInvoiceChange, which renders only when
    // automatic loading is on, so the option is switched on first. If that cannot be saved,
    // nothing is shown.
    if (!SettingsWriteGuard::attempt(this, [&] { catalogue.setMailerAutoLoad(true); }))
        return;
    TShowInvoiceForm window(this);
    MessageBoxPort::information(this, QStringLiteral("Click Cancel to stop showing invoices."));
    // For each entry the invoice is loaded and rendered on the main window's page, and its text is
    // then read from there for the other window.
    window.showEach(*list, [this] {
        cboxLoadedInvoiceChange(true);
        return ViewInvoiceTab->memoInvoiceBody->toPlainText();
    });
    // Loads the entry the list ended on, while the option is still on, so that page and list
    // agree. Only then does the user's own value go back.
    cboxLoadedInvoiceChange(true);
    SettingsWriteGuard::attempt(this, [&] { catalogue.setMailerAutoLoad(saved); });
}

void TBexaMailerMainForm::btnHelpClick()
{
    HelpOpener::suiteHelp().showTopic(HelpContext, this);
}

void TBexaMailerMainForm::SearchHelp(bool findWord)
{
    if (findWord)
        HelpSearch::findWord(this);
    else
        HelpSearch::searchKeywords(this);
}

void TBexaMailerMainForm::closeEvent(QCloseEvent* event)
{
    // A send under way is stopped and waited for before the window goes.
    m_closing = true;
    // The same order as in cancelSend, but here the sender is also waited for, as it must not
    // outlive the window. m_closing is set before, so the handlers that run meanwhile open no
    // message boxes.
    m_batch->cancel();
    m_sender->cancelAndWait();
    // The stopped send's end is taken now, so a message that went out is still recorded.
    QCoreApplication::sendPostedEvents(m_sender.get(), QEvent::MetaCall);
    // Saved after the send has ended, while the pages still hold their fields.
    saveMailSettings();
    WindowStateStore(WindowStateStore::mailerApplication, mailerForm).save(*this);
    QMainWindow::closeEvent(event);
}

} // namespace bexa

/*
 * Runs the main window for browsing an invoice log: a log is opened by name, some or all of its
 * invoices are listed, and the selected one or the whole list is previewed, paid, edited, merged,
 * printed or charted. The log model holds the data and the current listing; the combo box mirrors
 * that listing, and m_current holds the invoice last loaded from it. Actions on the log first
 * refresh the model through logStillReadable and then load the invoice again, so they do not work
 * on an outdated record. Methods that replace the list end in showList, which selects and loads
 * its first entry.
 */
#include "viewer/TViewerForm.h"

#include "logs/FiledCopies.h"
#include "logs/InvoiceMerger.h"
#include "logs/InvoicePrinting.h"
#include "logs/payment/PaymentEntry.h"
#include "platform/core/Clock.h"
#include "platform/core/DateText.h"
#include "platform/core/IoError.h"
#include "platform/core/OperationJournal.h"
#include "platform/core/ProgramFolder.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/HelpOpener.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/WaitCursor.h"
#include "platform/gui/WindowStateStore.h"
#include "records/DataFileNames.h"
#include "records/InvoiceAmounts.h"
#include "records/RecentLogList.h"
#include "records/SettingsCatalogue.h"
#include "records/StringHelpers.h"
#include "records/TextList.h"
#include "records/UncomputableInvoice.h"
#include "viewer/SalesCharts.h"
#include "viewer/TEditInvoiceForm.h"
#include "viewer/TMergeForm.h"
#include "viewer/ViewerIcons.h"
#include "widgets/TRotate3DLabel.h"
#include "widgets/TSearchForm.h"

#include <QApplication>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace bexa {

namespace {

const QString viewerGroup = QStringLiteral("BexaViewer/RecentLogs");

QString q(const std::string& text)
{
    return AnsiText::toQString(text);
}

std::filesystem::path recentLogsFile()
{
    return ProgramFolder::resolve(std::string(TextList::recentLogsFile));
}

// A missing settings value reads as an empty string list, so a first start simply yields no logs.
std::vector<std::string> storedRecentLogs()
{
    const QSettings settings(QStringLiteral("HLV"), QStringLiteral("BexaWiz 98"));
    std::vector<std::string> logs;
    for (const QString& log : settings.value(viewerGroup).toStringList())
        logs.push_back(AnsiText::fromQString(log));
    return logs;
}

// An unreadable list file counts as an empty one, because this runs in the constructor's
// initialiser list, where an escaping exception would keep the window from being created.
std::vector<std::string> allRecentLogs()
{
    try {
        return RecentLogList::load(recentLogsFile());
    } catch (const IoError&) {
        return {};
    }
}

QPushButton* button(const QString& caption, const QString& hint, QWidget* parent)
{
    auto* result = new QPushButton(caption, parent);
    result->setToolTip(hint);
    return result;
}

} // namespace

// The recent logs come from two stores, the list file and the user settings. They are written back
// at the end, so both stores match the combined list from the start. The controls must exist
// before fillLogBox and ShowTabs, which use them.
TViewerForm::TViewerForm(PasswordGate gate, QWidget* parent)
    : QMainWindow(parent)
    , m_recentLogs(allRecentLogs(), storedRecentLogs())
    , m_gate(std::move(gate))
{
    setWindowTitle(caption);
    buildControls();
    fillLogBox();
    ShowTabs(true, false, 0, false, false);
    saveRecentLogs();
}

TViewerForm::~TViewerForm()
{
    // The log box reports leaving it while the window is taken down; nothing is opened then.
    OvcComboBoxEdit->disconnect(this);
    // The line edit inside the box is a sender of its own, so disconnecting the box alone would
    // leave its returnPressed and textEdited connections in place.
    OvcComboBoxEdit->lineEdit()->disconnect(this);
}

// Creates the controls first and connects their signals last, so that adding tabs and filling
// boxes here does not run any of the slots.
void TViewerForm::buildControls()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);

    Rotate3DLabel1 = new TRotate3DLabel(central);
    Rotate3DLabel1->SetCaption(QStringLiteral("BexaViewer 98 Plus"));
    Rotate3DLabel1->SetAlignment(TAlignment::taCenter);
    // The banner's letters are maroon; its colour is the ground behind them.
    QPalette bannerColours = Rotate3DLabel1->palette();
    bannerColours.setColor(QPalette::WindowText, QColor(128, 0, 0));
    Rotate3DLabel1->setPalette(bannerColours);
    QFont banner(QStringLiteral("Arial"), 18, QFont::Bold);
    Rotate3DLabel1->setFont(banner);
    Rotate3DLabel1->setMinimumHeight(40);
    layout->addWidget(Rotate3DLabel1);

    PageControl1 = new QTabWidget(central);
    PageControl1->setTabPosition(QTabWidget::South);
    layout->addWidget(PageControl1, 1);

    auto* selection = new QWidget;
    auto* selectionLayout = new QVBoxLayout(selection);
    auto* logGroup = new QGroupBox(QStringLiteral(" Invoice Log File (*.bwl) "), selection);
    auto* logLayout = new QHBoxLayout(logGroup);
    OvcComboBoxEdit = new QComboBox(logGroup);
    OvcComboBoxEdit->setEditable(true);
    // Return in the box must not add the typed text as an entry; the entries come from fillLogBox,
    // which adds a log only after it has opened.
    OvcComboBoxEdit->setInsertPolicy(QComboBox::NoInsert);
    OvcComboBoxEdit->setMaxVisibleItems(static_cast<int>(RecentLogs::RecentCount));
    OvcComboBoxEdit->setMinimumWidth(360);
    btnBrowse = button(QStringLiteral("&Open Log..."), QStringLiteral("Open a dialog box to locate a log file."), logGroup);
    logLayout->addWidget(OvcComboBoxEdit, 1);
    logLayout->addWidget(btnBrowse);
    selectionLayout->addWidget(logGroup);

    auto* listGroup = new QGroupBox(QStringLiteral(" Loaded Invoice List...  "), selection);
    auto* listLayout = new QHBoxLayout(listGroup);
    ComboBox1 = new QComboBox(listGroup);
    ComboBox1->setMinimumWidth(240);
    btnAllInvoices = button(QStringLiteral("Loa&d All"), QStringLiteral("Load all invoices contained in the selected log file."), listGroup);
    btnInvoices = button(QStringLiteral("&Locate..."), QStringLiteral("Search the log for a specific list of invoices."), listGroup);
    btnView = button(QStringLiteral("In&voice Data"), QStringLiteral("Work with the currently selected invoice."), listGroup);
    listLayout->addWidget(ComboBox1, 1);
    listLayout->addWidget(btnAllInvoices);
    listLayout->addWidget(btnInvoices);
    listLayout->addWidget(btnView);
    selectionLayout->addWidget(listGroup);

    ProgressBar1 = new QProgressBar(selection);
    ProgressBar1->hide();
    selectionLayout->addWidget(ProgressBar1);
    // The end is tested before the start. With 200 invoices, read 0 sets the maximum to 200 and
    // shows the bar, 50 moves it, and 200 resets and hides it. With a count of 0 the first test
    // already holds, so the bar is not shown with a maximum of 0, which Qt would draw as an
    // endless busy bar.
    m_model.setListProgress([this](std::size_t read, std::size_t count) {
        if (read >= count) {
            ProgressBar1->reset();
            ProgressBar1->hide();
            return;
        }
        if (read == 0) {
            ProgressBar1->setMaximum(static_cast<int>(count));
            ProgressBar1->show();
        }
        ProgressBar1->setValue(static_cast<int>(read));
    });

    auto* buttons = new QHBoxLayout;
    btnDigest = button(QStringLiteral("Digest &Summary"), QStringLiteral("Show a list of all invoices contained in the \"Loaded Invoice List\"."), selection);
    btnGraphics = button(QStringLiteral("Sales &Charts"), QStringLiteral("Generate the sales statistics and activate the chart tabs."), selection);
    btnPrintAll = button(QStringLiteral("Batch &Print"), QStringLiteral("Print all invoices contained in the Digest (\"Loaded Invoice List\")."), selection);
    btnHelp = button(QStringLiteral("&Help"), QStringLiteral("Show help for BexaViewer 98."), selection);
    Button4 = button(QStringLiteral("E&xit"), QStringLiteral("Exit BexaViewer 98."), selection);
    for (QPushButton* b : {btnDigest, btnGraphics, btnPrintAll, btnHelp, Button4})
        buttons->addWidget(b);
    selectionLayout->addLayout(buttons);
    selectionLayout->addStretch(1);

    m_charts = new SalesCharts(this);
    // ShowTabs addresses the pages by position, so this order is fixed: 0 selection, 1 date, 2
    // product, 3 customer.
    PageControl1->addTab(selection, QStringLiteral("Invoice Selection"));
    PageControl1->addTab(m_charts->Chart1, QStringLiteral("Sales By Invoice Date"));
    PageControl1->addTab(m_charts->Chart2, QStringLiteral("Sales By Product"));
    PageControl1->addTab(m_charts->Chart3, QStringLiteral("Sales by Customer"));

    StatusPanel0 = new QLabel(this);
    StatusPanel0->setFixedWidth(120);
    StatusPanel1 = new QLabel(this);
    StatusPanel1->setMinimumWidth(300);
    StatusPanel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusBar()->addWidget(StatusPanel0);
    statusBar()->addWidget(StatusPanel1, 1);

    InvoicePopup = new QMenu(this);
    ViewInvoice1 = InvoicePopup->addAction(QStringLiteral("&View Invoice"));
    ViewInvoice1->setToolTip(QStringLiteral("Print preview for this invoice"));
    EditInvoiceStatus1 = InvoicePopup->addAction(QStringLiteral("&Apply Payment..."));
    EditInvoiceStatus1->setToolTip(QStringLiteral("Change status from Net (...) to PAID or Past Due"));
    InvoicePopup->addSeparator();
    EditInvoice1 = InvoicePopup->addAction(QStringLiteral("&Edit Invoice..."));
    InvoicePopup->addSeparator();
    MergeInvoices1 = InvoicePopup->addAction(QStringLiteral("&Merge Invoices..."));
    MergeInvoices1->setToolTip(QStringLiteral(
        "Merge all invoices of the \"Loaded Invoice List\" into one.\n"
        "Back up the *.bwl and *.bwi files first."));
    InvoicePopup->setToolTipsVisible(true);

    // There is no log yet. showLogState enables the two loading buttons once one is open, and
    // enableInvoiceButtons the other four once an invoice is selected.
    for (QPushButton* b : {btnAllInvoices, btnInvoices, btnView, btnDigest, btnGraphics, btnPrintAll})
        b->setEnabled(false);
    setWindowIcon(ViewerIcons::view());
    resize(720, 480);
    windowState().restoreOrCentre(*this);

    connect(btnBrowse, &QPushButton::clicked, this, &TViewerForm::btnBrowseClick);
    connect(OvcComboBoxEdit->lineEdit(), &QLineEdit::returnPressed, this, &TViewerForm::OvcComboBoxEditExit);
    connect(OvcComboBoxEdit, &QComboBox::activated, this, &TViewerForm::OvcComboBoxEditExit);
    // textEdited reports typing only, not setEditText. fillLogBox can therefore put the text back
    // without clearing the invoice list, while btnBrowseClick has to mark the name as edited
    // itself.
    connect(OvcComboBoxEdit->lineEdit(), &QLineEdit::textEdited, this, &TViewerForm::Edit1Change);
    connect(btnAllInvoices, &QPushButton::clicked, this, &TViewerForm::GetAllInvoices);
    connect(btnInvoices, &QPushButton::clicked, this, &TViewerForm::btnInvoicesClick);
    // activated is sent for a choice made by the user, not for setCurrentIndex; showList therefore
    // calls ComboBox1Change itself and passes false.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(true); });
    connect(btnView, &QPushButton::clicked, this, &TViewerForm::btnViewEnter);
    connect(ViewInvoice1, &QAction::triggered, this, &TViewerForm::btnViewClick);
    connect(EditInvoiceStatus1, &QAction::triggered, this, &TViewerForm::EditInvoiceStatus1Click);
    connect(EditInvoice1, &QAction::triggered, this, &TViewerForm::EditInvoice1Click);
    connect(MergeInvoices1, &QAction::triggered, this, &TViewerForm::MergeInvoices1Click);
    connect(btnPrintAll, &QPushButton::clicked, this, &TViewerForm::btnPrintAllClick);
    connect(btnDigest, &QPushButton::clicked, this, [this] { btnDigestClick(true); });
    connect(btnGraphics, &QPushButton::clicked, this, &TViewerForm::btnGraphicsClick);
    connect(btnHelp, &QPushButton::clicked, this, &TViewerForm::btnHelpClick);
    connect(Button4, &QPushButton::clicked, this, &QWidget::close);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TViewerForm::PageControl1Change);
}

// The gate runs once, at the first activation, after the base class has handled the event. The
// flag is set before the call: should the gate open a dialog, the window is activated again when
// that closes, and the gate must not start a second time.
bool TViewerForm::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        m_gate.Run(this);
    }
    return handled;
}

WindowStateStore TViewerForm::windowState()
{
    return WindowStateStore(WindowStateStore::wizardApplication, QStringLiteral("BexaViewer/Window"));
}

void TViewerForm::closeEvent(QCloseEvent* event)
{
    windowState().save(*this);
    saveRecentLogs();
    event->accept();
}

// Writes the full list to the file and the recent part to the settings. The two are independent:
// when the file cannot be written, the settings are still stored.
void TViewerForm::saveRecentLogs() const
{
    try {
        RecentLogList::save(recentLogsFile(), m_recentLogs.all());
    } catch (const IoError&) {
        // The list is a convenience; a read-only program folder must not stop the viewer.
    }
    QStringList recent;
    for (const std::string& log : m_recentLogs.recent())
        recent << q(log);
    QSettings(QStringLiteral("HLV"), QStringLiteral("BexaWiz 98")).setValue(viewerGroup, recent);
}

// Rebuilds the entries without losing what stands in the edit field. Clearing and refilling the
// box changes that text, so it is saved first, the selection is taken away with index -1, and the
// text is put back last.
void TViewerForm::fillLogBox()
{
    const QSignalBlocker blocker(OvcComboBoxEdit);
    const QString text = OvcComboBoxEdit->currentText();
    OvcComboBoxEdit->clear();
    for (const std::string& log : m_recentLogs.entries())
        OvcComboBoxEdit->addItem(q(log));
    // The recent logs lead the entries, so their count is the row of the separator: with 3 recent
    // logs they fill rows 0 to 2 and the line goes to row 3. Without recent logs there is nothing
    // to separate.
    if (!m_recentLogs.recent().empty())
        OvcComboBoxEdit->insertSeparator(static_cast<int>(m_recentLogs.recent().size()));
    OvcComboBoxEdit->setCurrentIndex(-1);
    OvcComboBoxEdit->setEditText(text);
}

// The listed invoices belong to the log named before, so they go as soon as the name is touched.
// The flag lets OvcComboBoxEditExit open the log again even if the name ends up the same as
// before.
void TViewerForm::Edit1Change()
{
    m_logNameEdited = true;
    ComboBox1->clear();
}

void TViewerForm::OvcComboBoxEditExit()
{
    const QString text = OvcComboBoxEdit->currentText();
    // An empty box opens nothing and leaves the log that is already open as it is.
    if (text.isEmpty())
        return;
    // Return in the box, the entry it matches and leaving the box each report the one
    // choice: the log opens once, and again only after the name was edited.
    if (!m_logNameEdited && m_model.isOpen() && text == q(m_model.logName()))
        return;
    OvcComboBoxReady();
}

// Opens the log named in the box and brings the window in line with the result. The flag is
// cleared before opening, so that a second signal for the same choice finds nothing left to do.
void TViewerForm::OvcComboBoxReady()
{
    const std::string logName = AnsiText::fromQString(OvcComboBoxEdit->currentText());
    m_logNameEdited = false;
    const LogModel::OpenResult result = m_model.open(logName);
    // Comes before the outcome is tested, because after a failed opening too the list and the
    // buttons must show what the model now holds.
    showLogState();
    if (result.outcome != LogModel::OpenOutcome::Opened) {
        MessageBoxPort::error(this, q(LogModel::cannotAccessText));
        return;
    }
    // The log's last date is the starting date for the search dialog until an invoice is loaded,
    // whose own date then replaces it.
    m_currentDate = m_model.lastDate();
    btnAllInvoices->setToolTip(QStringLiteral("Load all invoices contained in log file ")
                               + q(m_model.fileNameText()) + QLatin1Char('.'));
    // Reached only after a successful opening, so a mistyped name does not enter the recent logs.
    m_recentLogs.add(logName);
    fillLogBox();
    saveRecentLogs();
    SetStatusText(1, q(m_model.createdBetweenText(dateFormat())));
    if (!result.damage.empty())
        MessageBoxPort::show(this, {QStringLiteral("Warning"),
                                    q(result.damage) + QStringLiteral("\nThe log is opened for reading only: payments, "
                                                                      "edits and merges are refused."),
                                    QMessageBox::Warning, QMessageBox::Ok});
}

// Drops everything that belonged to the previous log, including m_current, so that no menu action
// can work on an invoice of a log that is no longer shown. The second status panel is cleared only
// when no log is open; otherwise the caller fills it.
void TViewerForm::showLogState()
{
    m_current.reset();
    ComboBox1->clear();
    SetStatusText(0, q(m_model.logPanelText()));
    ShowTabs(true, false, 0, false, false);
    btnAllInvoices->setEnabled(m_model.isOpen());
    btnInvoices->setEnabled(m_model.isOpen());
    enableInvoiceButtons(false);
    if (!m_model.isOpen())
        SetStatusText(1, QString());
}

// Refreshes the model before an action uses it. On failure the window is reset first and the
// message follows; the caller must then return at once, since m_current and the list are empty.
// After true, m_current may still be the record from before the refresh, which is why callers use
// btnLoadClick next.
bool TViewerForm::logStillReadable()
{
    if (m_model.refresh())
        return true;
    showLogState();
    MessageBoxPort::error(this, q(m_model.lostText()));
    return false;
}

void TViewerForm::btnBrowseClick()
{
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open BexaWiz Archive Log File"),
        QString::fromStdString(ProgramFolder::path().string()),
        QStringLiteral("BexaWiz Log Files (*.bwl)"));
    if (file.isEmpty())
        return;
    OvcComboBoxEdit->setEditText(file);
    // setEditText does not count as typing, so without this flag choosing the log that is already
    // open would be taken as a repeated report and ignored.
    m_logNameEdited = true;
    OvcComboBoxEditExit();
}

// Asks only when the log has voided invoices; otherwise the answer is false without a question.
bool TViewerForm::askIncludeVoided()
{
    if (!m_model.hasVoided())
        return false;
    return MessageBoxPort::show(this,
                                {QStringLiteral("Confirm"),
                                 QStringLiteral("This log appears to contain voided\n\rinvoices. Include these also?"),
                                 QMessageBox::Question, QMessageBox::Yes | QMessageBox::No})
        == QMessageBox::Yes;
}

void TViewerForm::btnInvoicesClick()
{
    if (!logStillReadable())
        return;
    TSearchForm search(TSearchForm::Kind::Full, this);
    // The dialog opens as the user left it; the first time with the month's name.
    search.SetSearchValues(true, m_searchCaseSensitive,
                           m_searchTerm ? *m_searchTerm : q(DateText("mmmm", m_currentDate)));
    search.SetDataDate(m_currentDate);
    // Asked before the search dialog is run, so the question appears even if the user then cancels
    // the search.
    const bool includeVoided = askIncludeVoided();
    if (search.exec() == QDialog::Accepted) {
        m_searchTerm = search.Edit1->text();
        m_searchCaseSensitive = search.CaseSensitive();
        const std::string typed = AnsiText::fromQString(*m_searchTerm);
        const std::string text = m_searchCaseSensitive ? typed : UpCaseLetters(typed);
        // listMatching replaces the model's listing, so the old one is kept here in case the
        // search finds nothing.
        const LogModel::Listing before = m_model.listing();
        const bool listed = !m_model.numbers().empty();
        m_model.listMatching(text, m_searchCaseSensitive ? SearchTerm::LetterCase::Exact
                                                         : SearchTerm::LetterCase::IgnoringCase,
                             includeVoided);
        // Applies only if something was listed before. With no earlier list, the empty result goes
        // to showList, which gives the message itself and disables the invoice buttons.
        if (m_model.numbers().empty() && listed) {
            // A search that finds nothing leaves the list as it was.
            MessageBoxPort::information(this, couldNotLocateText(text));
            // ComboBox1 was not touched by the failed search, so restoring the model's listing
            // makes the two agree again.
            m_model.relist(before);
        } else {
            SetStatusText(1, q(m_model.matchesText()));
            showList(text);
        }
    }
    // Runs after Cancel as well: the chart tabs are hidden and the selection page is shown.
    ShowTabs(true, false, 0, false, false);
}

// Also called after an accepted edit, so a list that came from a search is then replaced by the
// whole log.
void TViewerForm::GetAllInvoices()
{
    if (!logStillReadable())
        return;
    m_model.listAll(askIncludeVoided());
    showList("");
    SetStatusText(1, q(m_model.createdBetweenText(dateFormat())));
    ShowTabs(true, false, 0, false, false);
}

// Copies the model's numbers into ComboBox1 and loads the first of them. The term is used only for
// the message when the list is empty; in that case m_current is dropped and the buttons are
// disabled, because there is nothing left to act on.
void TViewerForm::showList(const std::string& term)
{
    {
        const QSignalBlocker blocker(ComboBox1);
        ComboBox1->clear();
        QStringList numbers;
        numbers.reserve(static_cast<qsizetype>(m_model.numbers().size()));
        for (const std::string& number : m_model.numbers())
            numbers << q(number);
        ComboBox1->addItems(numbers);
    }
    if (m_model.numbers().empty()) {
        MessageBoxPort::information(this, couldNotLocateText(term));
        m_current.reset();
        enableInvoiceButtons(false);
        return;
    }
    ComboBox1->setCurrentIndex(0);
    ComboBox1Change(false);
}

// "Smith" gives "Could not locate Smith."; an empty term, as passed when all invoices are loaded,
// gives the sentence without a name.
QString TViewerForm::couldNotLocateText(const std::string& term)
{
    return term.empty() ? QStringLiteral("Could not locate.") : QStringLiteral("Could not locate ") + q(term) + QLatin1Char('.');
}

void TViewerForm::enableInvoiceButtons(bool enabled)
{
    for (QPushButton* b : {btnView, btnDigest, btnPrintAll, btnGraphics})
        b->setEnabled(enabled);
}

// Only a choice by the user puts the customer into the second status panel. When showList calls
// this, the panel may already hold the search result text set by btnInvoicesClick, which must
// stay.
void TViewerForm::ComboBox1Change(bool fromUser)
{
    const bool chosen = ComboBox1->currentIndex() >= 0;
    enableInvoiceButtons(chosen);
    // Merging is offered only while the model reports one company for the list; the test is
    // repeated for each new list and choice.
    MergeInvoices1->setEnabled(m_model.allSameCompany());
    if (!chosen)
        return;
    btnLoadClick();
    if (fromUser && m_current)
        SetStatusText(1, q(LogModel::customerText(m_current->record)));
}

// Loads the invoice whose number stands in ComboBox1. If it cannot be loaded, m_current is empty
// and m_currentDate keeps its earlier value, so callers that go on to use the invoice have to test
// m_current.
void TViewerForm::btnLoadClick()
{
    m_current = m_model.load(AnsiText::fromQString(ComboBox1->currentText()));
    if (m_current)
        m_currentDate = m_current->record.InvoiceDate;
    SetStatusText(0, q(m_model.fileNameText()));
}

void TViewerForm::btnViewEnter()
{
    statusBar()->showMessage(QStringLiteral("Work with the currently selected invoice [") + ComboBox1->currentText()
                                 + QLatin1Char(']'),
                             3000);
    if (!logStillReadable())
        return;
    // "View Invoice" previews m_current without loading it again, so the record is brought up to
    // date before the menu opens.
    btnLoadClick();
    // The point is half the button's width across and one and a half heights down: for a button of
    // 80 by 24 that is (40, 36), 12 pixels below its lower edge.
    InvoicePopup->popup(btnView->mapToGlobal(QPoint(btnView->width() / 2, btnView->height() * 3 / 2)));
}

void TViewerForm::btnViewClick()
{
    if (m_current)
        InvoicePrinting::preview(*m_current, this);
}

// Refreshes and loads the invoice before the payment dialog, and again after a recorded payment,
// so that the preview shows the log as it now stands and not the record held from before. Changed
// takes the route through showAsItIsNow; any other outcome leaves the window alone.
void TViewerForm::EditInvoiceStatus1Click()
{
    if (!logStillReadable())
        return;
    btnLoadClick();
    if (!m_current || !InvoicePrinting::computable(*m_current, this))
        return;
    const PaymentEntry::Result result = PaymentEntry::apply(this, m_model, *m_current, dateFormat());
    if (result.outcome == PaymentEntry::Outcome::Changed) {
        showAsItIsNow();
        return;
    }
    if (result.outcome != PaymentEntry::Outcome::Recorded || !logStillReadable())
        return;
    btnLoadClick();
    if (result.showUpdated)
        btnViewClick();
}

void TViewerForm::showAsItIsNow()
{
    if (!logStillReadable())
        return;
    btnLoadClick();
    btnViewClick();
}

// Lets the user edit the selected invoice. The copies of the invoice are looked up and checked for
// writing before the dialog opens, so that a refusal comes before any typing is done.
void TViewerForm::EditInvoice1Click()
{
    if (!logStillReadable())
        return;
    btnLoadClick();
    if (!m_current)
        return;
    const std::vector<LogFiles> copies = FiledCopies::of(m_model.logPath(), m_current->record);
    if (!mayWrite(copies))
        return;
    try {
        // Declared before the dialog, which is built on it, so it is destroyed after the dialog.
        ItemFile items = OpenItemFile(m_model.itemPath());
        TEditInvoiceForm dialog(items, this);
        // Refers into m_current, so it must not be used after GetAllInvoices or showAsItIsNow,
        // which replace that invoice.
        const std::string& number = m_current->record.InvoiceNumber;
        dialog.LoadInvoiceItems(number, ItemEditing::linesOf(m_model.snapshot(), number));
        dialog.SetFiled(m_model.logPath(), *m_current, copies);
        const int result = dialog.exec();
        // Accepted lists the whole log again, Changed reloads and previews the same invoice, and
        // closing the dialog any other way changes nothing in the window.
        if (result == QDialog::Accepted)
            GetAllInvoices();
        else if (result == TEditInvoiceForm::Changed)
            showAsItIsNow();
    } catch (const IoError& error) {
        MessageBoxPort::error(this, QString::fromLocal8Bit(error.what()));
    }
}

// The log's own refusal comes first, and the copies are examined only if there is none, so at most
// one reason is shown. The message has been given when this returns false; callers just return.
bool TViewerForm::mayWrite(const std::vector<LogFiles>& copies)
{
    std::optional<std::string> why = m_model.writeRefusal();
    if (!why)
        why = FiledCopies::refusal(copies);
    if (why)
        MessageBoxPort::error(this, q(*why));
    return !why;
}

// Merges all listed invoices, not only the selected one. The order is: check that writing is
// allowed, ask for the number and the target, check the finished request, merge, report, and list
// the result.
void TViewerForm::MergeInvoices1Click()
{
    if (!logStillReadable() || !mayWrite({}))
        return;
    // A copy, so the numbers shown in the dialog are exactly those merged; the model's own list is
    // replaced at the end.
    const std::vector<std::string> numbers = m_model.numbers();
    if (numbers.empty())
        return;
    // The first listed invoice supplies the first sold-to line from which the new number is
    // proposed.
    const std::optional<LoadedInvoice> first = m_model.load(numbers.front());
    if (!first)
        return;
    const std::string monthLog = DataFileNames::monthlyLogName(Clock::now());
    QStringList listed;
    for (const std::string& number : numbers)
        listed << q(number);
    TMergeForm dialog(listed, q(monthLog), this);
    dialog.SetLogFileName(q(m_model.logName()));
    dialog.SetNewInvoiceNumber(q(InvoiceMerger::proposedNumber(Clock::now(), first->record.SoldTo.Lines[0])));
    if (dialog.exec() != QDialog::Accepted)
        return;

    InvoiceMerger::Request request{m_model.logPath(), m_model.itemPath(), numbers,
                                   AnsiText::fromQString(dialog.GetNewInvoiceNumber()), {}, {}};
    // The month's log and its item file stay unset unless the user chose them; monthLog being set
    // is later what marks a transfer.
    if (dialog.MergeToNewLog()) {
        request.monthLog = ProgramFolder::resolve(monthLog);
        request.monthItems = LogFiles::beside(*request.monthLog).items;
    }
    if (const std::optional<std::string> why = InvoiceMerger::refusal(request)) {
        MessageBoxPort::error(this, q(*why));
        return;
    }
    bool merged = false;
    OperationJournal::Completion completion;
    std::optional<std::string> copiesNotMerged;
    try {
        const WaitCursor wait;
        // Determined before the merge, while the log is still unchanged, but told only after the
        // merge has succeeded.
        copiesNotMerged = InvoiceMerger::copiesNotMerged(request);
        completion = InvoiceMerger::merge(request, dateFormat(), [this](InvoiceMerger::Step step, const std::string& text) {
            if (step == InvoiceMerger::Step::Summing)
                MessageBoxPort::information(this, q(text));
        });
        merged = true;
    } catch (const NotPutBack& error) {
        MessageBoxPort::error(this, QStringLiteral("The merge failed and the log could not all be put back yet; "
                                                   "the next program that opens it puts it back: ")
                                        + QString::fromLocal8Bit(error.what()));
    } catch (const std::exception& error) {
        MessageBoxPort::error(this, QStringLiteral("The merge failed and the log was put back as it was: ")
                                        + QString::fromLocal8Bit(error.what()));
    }
    // The merge itself stands in this case; only a warning is added. merged is tested first
    // because completion keeps its default value when the merge throws.
    if (merged && !completion.flushed())
        MessageBoxPort::show(this, {QStringLiteral("Warning"),
                                    QString::fromLocal8Bit(completion.told("The invoices were merged into " + request.newNumber)),
                                    QMessageBox::Warning});
    if (merged && copiesNotMerged)
        MessageBoxPort::information(this, q(*copiesNotMerged));
    const bool transferred = merged && request.monthLog.has_value();
    if (transferred) {
        // The open log keeps only a voided copy: say where the merged invoice is.
        MessageBoxPort::information(this, q("Invoice " + request.newNumber + " was merged into " + monthLog + "; its copy in "
                                            + m_model.fileNameText() + " is voided."));
    }
    // After a transfer the copy in the open log is voided, so voided invoices must be included for
    // the new number to show up. Otherwise the earlier choice about them is kept.
    m_model.listAfterMerge(request.newNumber, m_model.listing().includeVoided || transferred);
    showList(request.newNumber);
    SetStatusText(1, q(m_model.createdBetweenText(dateFormat())));
    ShowTabs(true, false, 0, false, false);
}

// Built anew from the ini file's path at each call; the window keeps no settings object of its
// own.
SettingsCatalogue TViewerForm::settings()
{
    return SettingsCatalogue(IniFile(ProgramFolder::resolve("bexawiz.ini")), SettingsReader::Viewer);
}

std::string TViewerForm::dateFormat() const
{
    return settings().dateFormat();
}

void TViewerForm::btnPrintAllClick()
{
    if (!logStillReadable())
        return;
    // The batch's own print file: the last one, else one named after the log beside it.
    const std::filesystem::path offered =
        m_batchFile.empty() ? std::filesystem::path(m_model.logPath()).replace_extension(".pdf") : m_batchFile;
    const std::optional<InvoicePrinting::Destination> destination = InvoicePrinting::batchDestination(offered, this);
    if (!destination)
        return;
    if (destination->kind == dFile)
        m_batchFile = destination->file;
    SetStatusText(0, q(m_model.fileNameText()));
    const InvoicePrinting::BatchResult result =
        InvoicePrinting::printAll(m_model, *destination, [this](const std::string& text) {
            // Handling events here lets the status text repaint during a long batch. User input is
            // held back, so a click cannot start another action while the invoices are being
            // printed.
            SetStatusText(1, q(text));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    const QString report = q(InvoicePrinting::batchReport(*destination, result));
    if (result.failed())
        MessageBoxPort::error(this, report);
    else if (!report.isEmpty())
        MessageBoxPort::information(this, report);
}

// Works out the sales figures once for the listed invoices and uses them for the charts and, if
// asked, the digest preview. The charts are filled before their tabs become visible, and page 0
// stays in front. Invoices left out are reported before the preview opens.
void TViewerForm::btnDigestClick(bool showDigest)
{
    if (!logStillReadable())
        return;
    const SalesSummary summary(m_model.snapshot(), m_model.numbers(), settings());
    m_charts->Fill(summary, m_model.listing().title, m_model.firstDate(), m_model.lastDate());
    ShowTabs(true, true, 0, true, true);
    if (!summary.leftOut().empty()) {
        MessageBoxPort::error(this, q(UncomputableInvoice::listText(
                                        summary.leftOut(), showDigest ? "The digest and the sales charts leave them out."
                                                                      : "The sales charts leave them out.")));
    }
    if (showDigest)
        InvoicePrinting::previewDigest(summary, m_model, this);
}

void TViewerForm::btnGraphicsClick()
{
    if (!logStillReadable())
        return;
    // The log may have changed with the refresh, so the same listing is made again and shown
    // before the figures are taken from it.
    m_model.relist();
    showList(m_model.listing().term);
    btnDigestClick(false);
    MessageBoxPort::information(this, QStringLiteral("Chart Statistics generated."));
}

void TViewerForm::btnHelpClick()
{
    HelpOpener::suiteHelp().showTopic(HelpContext, this);
}

void TViewerForm::PageControl1Change()
{
    Rotate3DLabel1->SetCaption(PageControl1->currentIndex() == 0 ? QStringLiteral("BexaViewer 98 Plus")
                                                                 : QStringLiteral("BexaChart for BexaWiz 98"));
}

// Mind the argument order: the customer flag comes before the product flag, while the product tab
// stands before the customer tab. The page is selected last, because hiding the current tab makes
// Qt move to another one.
void TViewerForm::ShowTabs(bool selection, bool byDate, int activePage, bool byCustomer, bool byProduct)
{
    PageControl1->setTabVisible(0, selection);
    PageControl1->setTabVisible(1, byDate);
    PageControl1->setTabVisible(2, byProduct);
    PageControl1->setTabVisible(3, byCustomer);
    PageControl1->setCurrentIndex(activePage);
    // Called directly because currentChanged is not sent when the page is already the current one,
    // and the banner must be right in that case too.
    PageControl1Change();
    setWindowIcon(byDate || byCustomer || byProduct ? ViewerIcons::chart() : ViewerIcons::view());
}

// Panel 0 is the narrow one on the left; any other number goes to the wide one.
void TViewerForm::SetStatusText(int panel, const QString& text)
{
    (panel == 0 ? StatusPanel0 : StatusPanel1)->setText(text);
}

} // namespace bexa

/*
 * Opens an invoice log, lists its invoices and carries out the work on them: searching, listing
 * what is due, transferring, taking payments and adding charges. A listing opens the log named in
 * the box, lets m_log collect the numbers and ends in fillList, which fills the combo box and
 * emits entryChosen; loadChosen then loads the current entry. m_selectedNumber and m_loaded hold
 * that choice for the other methods, and clearInvoice drops the loaded invoice and announces it.
 * Payments and charges load the invoice again first, so that they do not work on an old copy.
 */
#include "mailer/pages/InvoiceListPage.h"

#include "logs/payment/TInvoiceStatusForm.h"
#include "mailer/InvoiceBodyRenderer.h"
#include "mailer/LateCharge.h"
#include "mailer/StatementDates.h"
#include "mailer/TChargesForm.h"
#include "mailer/TransferHistory.h"
#include "platform/core/Clock.h"
#include "platform/core/DateText.h"
#include "platform/core/Formatting.h"
#include "platform/core/IoError.h"
#include "platform/core/ProgramFolder.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/SettingsWriteGuard.h"
#include "records/DataFile.h"
#include "records/DataFileNames.h"
#include "records/InvoiceAmounts.h"
#include "records/SettingsCatalogue.h"
#include "widgets/TSearchForm.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace bexa {

// The date format is read from the member, since the parameter has been moved from by then;
// m_settings must therefore be declared before m_dateFormat. The charge dialog is run through a
// stored function, which by default simply executes the form.
InvoiceListPage::InvoiceListPage(IniFile settings, QWidget* parent)
    : MailerPage(parent)
    , m_settings(std::move(settings))
    , m_dateFormat(SettingsCatalogue(m_settings, SettingsReader::Mailer).dateFormat())
    , m_runChargesDialog([](TChargesForm& form) { return form.exec(); })
{
    auto* logGroup = new QGroupBox(QStringLiteral(" Invoice Log File (*.bwl) "), this);
    auto* logLayout = new QHBoxLayout(logGroup);
    OvcComboBoxEdit = new QComboBox(logGroup);
    OvcComboBoxEdit->setEditable(true);
    // Pressing Enter in the box adds no entry: OpenInvoiceLog does that, and only for a log that
    // could be opened.
    OvcComboBoxEdit->setInsertPolicy(QComboBox::NoInsert);
    OvcComboBoxEdit->setMaxCount(3);
    OvcComboBoxEdit->setToolTip(QStringLiteral("Select the invoice log file for the month you wish to view\n"
                                               "Click File | Open... in order to obtain a list of log files\n"
                                               "to choose from."));
    logLayout->addWidget(OvcComboBoxEdit);
    pageLayout()->addWidget(logGroup);
    auto* listGroup = new QGroupBox(QStringLiteral(" Loaded Invoice List...  "), this);
    auto* listLayout = new QVBoxLayout(listGroup);
    cboxLoadedInvoice = new QComboBox(listGroup);
    cboxLoadedInvoice->setToolTip(QStringLiteral("Select the invoice of interest from this list."));
    ProgressBar1 = new QProgressBar(listGroup);
    ProgressBar1->setFixedHeight(9);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    listLayout->addWidget(cboxLoadedInvoice);
    listLayout->addWidget(ProgressBar1);
    pageLayout()->addWidget(listGroup);
    pageLayout()->addStretch(1);

    // The listed invoices belong to the log named before, so any change of the name empties the
    // list. This also happens when the program sets the text, unless the signals of the box are
    // blocked.
    connect(OvcComboBoxEdit, &QComboBox::editTextChanged, this, [this] {
        cboxLoadedInvoice->clear();
        clearInvoice();
    });
    // activated is raised by the user's choice only; selecting an entry from code does not load
    // it.
    connect(cboxLoadedInvoice, &QComboBox::activated, this, [this] { emit entryChosen(true); });
    addWhatsThis({OvcComboBoxEdit, cboxLoadedInvoice});
}

std::vector<std::string> InvoiceListPage::listedNumbers() const
{
    std::vector<std::string> numbers;
    for (int entry = 0; entry < cboxLoadedInvoice->count(); ++entry)
        numbers.push_back(a(cboxLoadedInvoice->itemText(entry)));
    return numbers;
}

void InvoiceListPage::setLogName(const QString& name)
{
    OvcComboBoxEdit->setEditText(name);
}

void InvoiceListPage::browse()
{
    const QString start = m_lastFolder.isEmpty() ? QString::fromStdString(ProgramFolder::path().string()) : m_lastFolder;
    QFileDialog dialog(window(), QStringLiteral("Open BexaWiz Archive Log File"), start,
                       QStringLiteral("BexaWiz Log Files (*.bwl)"));
    dialog.setDefaultSuffix(QStringLiteral("bwl"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QString file = dialog.selectedFiles().constFirst();
        // Kept only when a file was accepted, so a cancelled dialog does not change where the next
        // one starts.
        m_lastFolder = dialog.directory().absolutePath();
        // The name has to be in the box first, because OpenInvoiceLog takes it from there.
        setLogName(file);
        OpenInvoiceLog();
    }
}

void InvoiceListPage::showEmptyList()
{
    emit showPage();
    cboxLoadedInvoice->clear();
    clearInvoice();
}

bool InvoiceListPage::OpenInvoiceLog()
{
    const std::string name = a(OvcComboBoxEdit->currentText());
    const std::string previous = m_log.logName();
    const MailerLog::OpenOutcome outcome = m_log.open(name);
    // A log that is not found leaves the list and the loaded invoice alone; with the other
    // outcomes they no longer match the log and are dropped.
    if (outcome != MailerLog::OpenOutcome::NotFound) {
        clearInvoice();
        cboxLoadedInvoice->clear();
    }
    switch (outcome) {
    case MailerLog::OpenOutcome::Opened:
        showLogStatus();
        // The search is exact and case-sensitive, so the same name in other letter case gets an
        // entry of its own.
        if (OvcComboBoxEdit->findText(q(name)) < 0) {
            // The recent list takes the name; the box keeps showing the log opened.
            const QSignalBlocker blocker(OvcComboBoxEdit);
            // The new name goes to the front; when three are kept already, the last one drops out.
            OvcComboBoxEdit->insertItem(0, q(name));
            OvcComboBoxEdit->setCurrentIndex(0);
        }
        break;
    case MailerLog::OpenOutcome::NotFound: {
        MessageBoxPort::error(window(), q(std::filesystem::path(name).filename().string() + " not found."));
        // Without the blocker, putting the old name back would raise editTextChanged and empty the
        // list that this case is meant to keep.
        const QSignalBlocker blocker(OvcComboBoxEdit);
        OvcComboBoxEdit->setEditText(q(previous));
        break;
    }
    case MailerLog::OpenOutcome::NoItemFile:
        MessageBoxPort::error(window(), q(DataFileNames::itemFileOf(std::filesystem::path(name)).filename().string()
                                          + " not found."));
        break;
    case MailerLog::OpenOutcome::Unrecognized:
        MessageBoxPort::error(window(), QStringLiteral("Unrecognized file format"));
        break;
    }
    emit commandsChanged();
    return outcome == MailerLog::OpenOutcome::Opened;
}

void InvoiceListPage::showLogStatus()
{
    emit statusText(1, q("Log: " + std::filesystem::path(m_log.logName()).filename().string()));
    emit statusText(0, q(m_log.model().createdBetweenText(m_dateFormat)));
}

void InvoiceListPage::listMatching(bool askTerm)
{
    if (!OpenInvoiceLog())
        return;
    // The name of the log's last month is the term when none is asked for, and otherwise the
    // proposal in the search window.
    std::string term = m_log.lastMonthName();
    if (askTerm) {
        TSearchForm search(TSearchForm::Kind::Full, window());
        search.SetSearchValues(true, true, q(term));
        search.SetDataDate(m_log.model().lastDate());
        // A cancelled search leaves the log open but the list empty, since OpenInvoiceLog has
        // cleared it.
        if (search.exec() != QDialog::Accepted)
            return;
        QString typed;
        search.GetSearchTerm(typed);
        term = a(typed);
    }
    ProgressBar1->show();
    m_log.listMatching(term);
    ProgressBar1->hide();
    listFilled(term, true);
}

void InvoiceListPage::listAll()
{
    if (!OpenInvoiceLog())
        return;
    m_log.listAll();
    listFilled({}, false);
    // Loading an entry writes its own status text, so the log's status is written again after the
    // list is filled.
    showLogStatus();
}

// Shows the numbers m_log has collected. With none it tells emptyText, stays on the current page
// and returns false; otherwise it turns to this page and selects the first entry.
bool InvoiceListPage::fillList(const QString& emptyText)
{
    cboxLoadedInvoice->clear();
    clearInvoice();
    for (const std::string& number : m_log.numbers())
        cboxLoadedInvoice->addItem(q(number));
    if (m_log.numbers().empty()) {
        MessageBoxPort::information(window(), emptyText);
        emit commandsChanged();
        return false;
    }
    emit showPage();
    cboxLoadedInvoice->setCurrentIndex(0);
    // setCurrentIndex does not raise activated, so the choice is announced here. False marks it as
    // not made by the user, which keeps loadChosen from writing the customer over status text 0.
    emit entryChosen(false);
    return true;
}

void InvoiceListPage::listFilled(const std::string& term, bool reportCount)
{
    m_searchTerm = term;
    const std::vector<std::string>& numbers = m_log.numbers();
    // The term "April" gives "Could not locate April."; an empty term gives "Could not locate."
    if (!fillList(q("Could not locate" + (term.empty() ? std::string(".") : " " + term + "."))))
        return;
    // Written after fillList, so that the count is what remains in the status text once the first
    // entry has been chosen.
    if (reportCount) {
        emit statusText(0, numbers.size() == 1
                               ? q("One Invoice contains search term " + term)
                               : q(Format::intToStr(static_cast<long long>(numbers.size()))
                                   + " Invoices contain search term " + term));
    }
}

void InvoiceListPage::listDue(long long days, bool toMonthsEnd)
{
    if (!m_log.isRecurring())
        return;
    m_log.refresh();
    try {
        // The due numbers are worked out before listNumbers is called, so an unreadable transfer
        // record leaves the shown list as it was. The history is made for this call and reads the
        // record files anew.
        m_log.listNumbers(StatementDates(m_log.logName())
                              .dueWithin(m_log.model().snapshot(), days, Clock::now(), TransferHistory(m_log.logName())));
    } catch (const IoError& error) {
        MessageBoxPort::error(window(), q(error.file().filename().string()
                                          + " cannot be read, so it is not known which periods were billed."));
        return;
    }
    // For 0 days the text speaks of today; 12 days up to the month's end give "No invoices due
    // within 12 days, the rest of this month."
    fillList(days == 0 ? QStringLiteral("No invoices due today.")
                       : q("No invoices due within " + Format::intToStr(days) + " days"
                           + (toMonthsEnd ? ", the rest of this month." : ".")));
}

// Carries out a request left in the settings: opens the named log, lists its last month and
// selects the number handed over. When the request cannot be marked as done, nothing is opened, as
// it would otherwise come again at the next call.
bool InvoiceListPage::takeHandOff()
{
    SettingsCatalogue catalogue(m_settings, SettingsReader::Mailer);
    if (!catalogue.openLast())
        return false;
    // Each hand-off is carried out once, also by a mailer that was already running.
    if (!SettingsWriteGuard::attempt(window(), [&] { catalogue.setOpenLast(false); }))
        return false;
    const std::string number = catalogue.handOffInvoiceNumber();
    setLogName(q(catalogue.handOffFileName()));
    listMatching(false);
    return choose(number);
}

bool InvoiceListPage::choose(const std::string& number)
{
    // Matches the whole number without regard to case.
    const int entry = cboxLoadedInvoice->findText(q(number), Qt::MatchFixedString);
    if (!m_log.isOpen() || entry < 0)
        return false;
    // This only makes the entry current. It raises no activated signal, so the invoice still has
    // to be loaded when true comes back.
    cboxLoadedInvoice->setCurrentIndex(entry);
    return true;
}

bool InvoiceListPage::loadChosen(bool byUser)
{
    // Stored before the checks, so chosenHint can name the chosen number even when its invoice
    // could not be loaded.
    m_selectedNumber = a(cboxLoadedInvoice->currentText());
    clearInvoice();
    if (m_selectedNumber.empty() || !m_log.isOpen())
        return false;
    m_loaded = reload(m_selectedNumber);
    if (!m_loaded)
        return false;
    emit statusText(1, q(std::filesystem::path(m_log.logName()).filename().string()));
    if (byUser)
        emit statusText(0, q(LogModel::customerText(m_loaded->record)));
    return true;
}

std::string InvoiceListPage::chosenHint() const
{
    std::string hint = "Invoice Number " + m_selectedNumber + ".";
    if (m_loaded && m_log.isRecurring())
        hint += " " + dueText(m_loaded->record);
    return hint;
}

std::string InvoiceListPage::dueText(const InvoiceRecord& record) const
{
    const StatementDates dates(m_log.logName());
    // One history serves both questions below, so each record file is read at most once for this
    // text.
    const TransferHistory history(m_log.logName());
    const DateTimeValue now = Clock::now();
    try {
        const std::vector<DateTimeValue> overdue = dates.overdueDates(record.InvoiceNumber, record.InvoiceDate, now, history);
        if (overdue.empty())
            return "Due on " + DateText(m_dateFormat, dates.statementDate(record.InvoiceNumber, record.InvoiceDate, now, history));
        std::string text = "Overdue: due on " + DateText(m_dateFormat, overdue.front());
        // One overdue date is shown alone; with three, the first is shown and followed by "(3
        // periods not billed)".
        if (overdue.size() > 1)
            text += " (" + Format::intToStr(static_cast<long long>(overdue.size())) + " periods not billed)";
        return text;
    } catch (const IoError& error) {
        return "Not known when due: " + error.file().filename().string() + " cannot be read.";
    }
}

void InvoiceListPage::clearInvoice()
{
    // Emptied before the signal goes out, so whoever handles it already finds no invoice loaded.
    m_loaded.reset();
    emit invoiceCleared();
}

std::optional<LoadedInvoice> InvoiceListPage::reload(const std::string& number)
{
    // The refresh comes first so that the invoice is loaded from the log's present contents and
    // not from what was read earlier.
    m_log.refresh();
    return m_log.load(number);
}

SentInvoiceRecord::Invoice InvoiceListPage::sentInvoice(const std::string& number) const
{
    const std::optional<LoadedInvoice> invoice = m_log.load(number);
    // An invoice that is not in the log gets the date 0 and is still looked up by its number.
    return {number, invoice ? invoice->record.InvoiceDate : 0};
}

// Finds which of the numbers were sent before and asks what to do with them. Without a value
// nothing is to be sent: the record cannot be read, or every number was sent before and the user
// does not want to repeat them. Otherwise the returned record goes with the batch, and its
// sendAgain names the invoices the user agreed to repeat.
std::optional<BatchMailing::SentRecord> InvoiceListPage::leaveOutSentInvoices(const std::vector<std::string>& numbers)
{
    const std::string& logName = m_log.logName();
    BatchMailing::SentRecord sentRecord{SentInvoiceRecord(), logName, {}};
    const SentInvoiceRecord& record = sentRecord.record;
    std::vector<SentInvoiceRecord::Invoice> invoices;
    for (const std::string& number : numbers)
        invoices.push_back(sentInvoice(number));
    std::vector<std::string> sent;
    try {
        sent = record.sentOf(logName, invoices);
    } catch (const IoError& error) {
        MessageBoxPort::error(window(), q(record.file().filename().string() + " cannot be read, so it is not known which "
                                          "invoices were sent already; no invoice is sent.\n\r" + error.what()));
        return std::nullopt;
    }
    if (sent.empty())
        return sentRecord;
    std::string listed;
    for (const std::string& number : sent)
        listed += (listed.empty() ? "" : ", ") + number;
    const QString question = q("These invoices of " + std::filesystem::path(logName).filename().string()
                               + " were sent before: " + listed + ".\n\rSend them again?");
    // Sending again is the exception: No is the default answer.
    if (MessageBoxPort::show(window(), {QStringLiteral("Confirm"), question, QMessageBox::Question,
                                        QMessageBox::Yes | QMessageBox::No},
                             QMessageBox::No)
        == QMessageBox::Yes) {
        sentRecord.sendAgain = std::move(sent);
        return sentRecord;
    }
    // The answer was No and sendAgain stays empty. With 2 of 5 sent before, 3 are left and the
    // batch goes on; with 5 of 5 nothing is left to send.
    if (sent.size() < numbers.size())
        return sentRecord;
    MessageBoxPort::information(window(), QStringLiteral("Every listed invoice was sent before; none is sent again."));
    return std::nullopt;
}

// Turns the outcome of a check or a transfer into a message and returns true for Transferred only.
// quietWhenDone silences the two outcomes to be expected when a whole list is run, already
// transferred and voided; an unreadable record and a failure are told in either case. An invoice
// that was not found is refused without a message.
bool InvoiceListPage::transferAllowed(const InvoiceTransfer::Result& check, const std::string& number,
                                      bool quietWhenDone)
{
    switch (check.outcome) {
    case InvoiceTransfer::Outcome::Transferred:
        return true;
    case InvoiceTransfer::Outcome::AlreadyTransferred:
        if (!quietWhenDone)
            MessageBoxPort::information(window(), q("Invoice " + number + " was already transferred for this period."));
        return false;
    case InvoiceTransfer::Outcome::RecordUnreadable:
        MessageBoxPort::error(window(),
                              q(check.recordFile.filename().string() + " cannot be read; no invoice is transferred."));
        return false;
    case InvoiceTransfer::Outcome::Voided:
        if (!quietWhenDone)
            MessageBoxPort::information(window(), q("Invoice " + number + " is voided and is not transferred."));
        return false;
    case InvoiceTransfer::Outcome::NotFound:
        break;
    case InvoiceTransfer::Outcome::Failed:
        MessageBoxPort::error(window(), q("Could not transfer invoice " + number + ": " + check.failure));
        break;
    }
    return false;
}

void InvoiceListPage::transferChosen(bool ask)
{
    if (!m_log.isRecurring())
        return;
    // A copy, because m_selectedNumber changes as soon as another entry is loaded, which opening
    // the target log below can bring about.
    const std::string number = m_selectedNumber;
    const InvoiceTransfer transfer(m_settings);
    // Checked before the question, so the user is not asked about an invoice that cannot be
    // transferred.
    if (!transferAllowed(transfer.check(m_log, number, Clock::now()), number, !ask))
        return;
    if (ask && MessageBoxPort::show(window(), {QStringLiteral("Information"), transferSelectedQuestion,
                                               QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel})
                   != QMessageBox::Ok)
        return;
    const InvoiceTransfer::Result result = transfer.transfer(m_log, number, Clock::now());
    if (result.outcome != InvoiceTransfer::Outcome::Transferred) {
        // Said again only when something changed while the question was open.
        transferAllowed(result, number, !ask);
        return;
    }
    // The copy was made, but its completion is not flushed; this is told in a list run too, where
    // the success message is left out.
    if (!result.completion.flushed())
        MessageBoxPort::show(window(), {QStringLiteral("Warning"),
                                        q(result.completion.told(number + " was copied to "
                                                                 + result.targetLog.filename().string()
                                                                 + " as invoice " + result.newNumber)),
                                        QMessageBox::Warning});
    // In a list run the target log must not be opened yet: it would replace the recurring log in
    // m_log, and the remaining numbers would be looked up in the wrong log. transferList opens it
    // after the last one.
    if (!ask)
        return;
    MessageBoxPort::information(window(), q(number + " copied to " + result.targetLog.filename().string()
                                            + " as\n\rInvoice " + result.newNumber + "."));
    openTransferTarget();
}

void InvoiceListPage::transferList()
{
    if (!m_log.isRecurring())
        return;
    if (MessageBoxPort::show(window(), {QStringLiteral("Information"), transferListQuestion, QMessageBox::Information,
                                        QMessageBox::Ok | QMessageBox::Cancel})
        != QMessageBox::Ok)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Copied, so that the loop does not depend on the list inside m_log while the transfers work
    // with that log.
    const std::vector<std::string> numbers = m_log.numbers();
    for (const std::string& number : numbers) {
        // transferChosen takes its number from here, not from the combo box, whose selection does
        // not move during the run.
        m_selectedNumber = number;
        transferChosen(false);
    }
    QApplication::restoreOverrideCursor();
    openTransferTarget();
}

void InvoiceListPage::openTransferTarget()
{
    // The log written, wherever the program folder is.
    setLogName(q(InvoiceTransfer::TargetLogOf(Clock::now()).string()));
    emit showPage();
    // Opens the log named in the box, so the name has to be set before; from here on m_log holds
    // the target log.
    listAll();
}

bool InvoiceListPage::applyPayment()
{
    if (!m_log.isOpen())
        return false;
    // Taken from the combo box again, as a list transfer sets m_selectedNumber without moving the
    // selection.
    m_selectedNumber = a(cboxLoadedInvoice->currentText());
    const std::optional<LoadedInvoice> invoice = reload(m_selectedNumber);
    if (!invoice) {
        MessageBoxPort::error(window(), q("Invoice " + m_selectedNumber + " is no longer in the log."));
        return false;
    }
    PaymentEntry::Result result;
    try {
        result = PaymentEntry::apply(window(), m_log.model(), *invoice, m_dateFormat, m_runPaymentDialog);
    } catch (const std::exception& error) {
        MessageBoxPort::error(window(),
                              q("Could not apply a payment to invoice " + m_selectedNumber + ": " + error.what()));
        return false;
    }
    // The other outcomes leave the loaded invoice as it is, so there is nothing to load again.
    if (result.outcome != PaymentEntry::Outcome::Recorded && result.outcome != PaymentEntry::Outcome::Changed)
        return false;
    // What is shown or sent next is the invoice as it now stands.
    m_loaded = reload(m_selectedNumber);
    return result.showUpdated;
}

// Asks for a charge on the loaded invoice, tries it out, has it confirmed and adds it. True does
// not prove that a charge was added: it is also returned when the confirmation is declined or
// after an error has been reported.
bool InvoiceListPage::addLateCharge()
{
    if (!m_loaded)
        return false;
    if (m_log.isRecurring()) {
        MessageBoxPort::information(window(), QStringLiteral("Charges are added to the transferred invoices of this "
                                                             "month's log, not to a recurring log."));
        return false;
    }
    const std::string number = m_selectedNumber;
    TChargesForm form(window());
    form.setWindowTitle(q("Add Charge to Invoice " + number));
    try {
        // Loaded again rather than taken from m_loaded, so a percentage is worked out from the
        // balance now in the log.
        const std::optional<LoadedInvoice> invoice = reload(number);
        if (!invoice) {
            MessageBoxPort::error(window(), q("Invoice " + number + " is no longer in the log."));
            return false;
        }
        // The balance is read from the snapshot: only the charge itself needs the item file
        // open for writing.
        const Money balance = InvoiceTotalsOf(invoice->record, invoice->lines).due;
        if (m_runChargesDialog(form) != QDialog::Accepted)
            return false;
        const Money charge = form.GetChargeAmount(balance);
        const InvoiceItemRecord item =
            LateCharge::Item(number, form.GetChargeType(), form.GetDescription(), charge, Clock::now());
        // Tried before the confirmation, so the user is not asked to confirm a charge that would
        // be refused.
        if (!chargeIsComputable(item))
            return false;
        if (MessageBoxPort::show(window(), {QStringLiteral("Confirm"),
                                            q(LateCharge::ConfirmationText(form.GetChargeType(), form.GetDescription(),
                                                                           charge)),
                                            QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel})
            == QMessageBox::Ok)
            addCharge(*invoice, item);
    } catch (const std::exception& error) {
        MessageBoxPort::error(window(), q(std::string("Could not add the charge: ") + error.what()));
    }
    return true;
}

// Adds the charge to the invoice as it was when the dialog opened. LateCharge::Add gets that copy
// along with the open files, and an empty result is reported as an invoice changed in the
// meantime.
void InvoiceListPage::addCharge(const LoadedInvoice& shown, const InvoiceItemRecord& charge)
{
    std::optional<OperationJournal::Completion> added;
    {
        // Both files belong to this inner block and are released at its end, so they are not held
        // open while a message below waits for the user.
        const LogFile log(m_log.model().logPath(), LogFile::Access::ReadOnly);
        ItemFile items = OpenItemFile(m_log.model().itemPath());
        added = LateCharge::Add(log, items, shown, charge);
    }
    if (!added)
        MessageBoxPort::error(window(), TInvoiceStatusForm::changedMeanwhileText);
    else if (!added->flushed())
        MessageBoxPort::show(window(), {QStringLiteral("Warning"), q(added->told("The charge was added")),
                                        QMessageBox::Warning});
}

// Tries the charge on a copy of the invoice in memory: the item is appended, the body is rendered
// and the result thrown away. Nothing is written to the log, and an exception from the rendering
// means the charge is refused.
bool InvoiceListPage::chargeIsComputable(const InvoiceItemRecord& charge)
{
    std::optional<LoadedInvoice> charged = reload(m_selectedNumber);
    if (!charged)
        return false;
    charged->lines.push_back(charge);
    try {
        // The View Invoice page uses the same renderer, so a charge that fails here would leave an
        // invoice which that page can no longer show.
        InvoiceBodyRenderer::FromSettings(m_settings).render(*charged);
    } catch (const std::exception& error) {
        MessageBoxPort::error(window(), q("The charge is not added: invoice " + m_selectedNumber
                                          + " could not be computed with it (" + error.what() + ")."));
        return false;
    }
    return true;
}

} // namespace bexa

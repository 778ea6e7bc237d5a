/*
 * Drives the invoice wizard from the choice of data files to the filed invoice. WizardLink1 holds
 * the step number; its OnStep signals run the WizardLink1StepNN handlers, which prepare a step,
 * and OnChange sets what is visible and enabled. The step objects share m_draft, which fileInvoice
 * turns into a filing request at the end. Steps 1 to 4 also share the name box, the Browse button
 * and the memo, so their handlers first ask CurrentStep() whom to call. Starting anew and closing
 * both pass through canLeave, which guards an unsaved invoice.
 */
#include "wizard/TMainForm.h"

#include "widgets/TRotate3DLabel.h"
#include "platform/core/AnsiPath.h"
#include "platform/core/Clock.h"
#include "platform/core/IoError.h"
#include "platform/core/OperationJournal.h"
#include "platform/core/ProgramFolder.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/SettingsWriteGuard.h"
#include "platform/gui/UnstorableLetters.h"
#include "platform/gui/WindowStateStore.h"
#include "records/RecentFileList.h"
#include "records/StepHints.h"
#include "records/StepTexts.h"
#include "records/StringHelpers.h"
#include "records/TextFile.h"
#include "records/TextList.h"
#include "wizard/FieldLimit.h"
#include "wizard/HintHidePause.h"
#include "wizard/InvoiceNumbering.h"
#include "records/LogNumberIndex.h"
#include "wizard/MailerHandOff.h"
#include "wizard/TInstructForm.h"
#include "wizard/TOptionsForm.h"
#include "wizard/TSaveForm.h"
#include "widgets/TWizardLink.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace bexa {

namespace {

constexpr int maxSteps = StepRouter::stepCount;
constexpr int hintHidePauseMs = 7500;
constexpr int finishedCaptionPoints = 10;

QString qs(std::string_view text)
{
    return AnsiText::toQString(text);
}

std::string ansi(const QString& text)
{
    return AnsiText::fromQString(text);
}

} // namespace

// The order matters: setupUi makes the widgets that the picture and the steps are given, and
// buildSteps makes the steps that the handlers connected afterwards call.
TMainForm::TMainForm(QWidget* parent)
    : QWidget(parent)
    , m_settings(IniFile(SettingsCatalogue::defaultFileName()), SettingsReader::Wizard)
    , m_draft(m_settings)
    , m_help(HelpOpener::suiteHelp())
    , m_reporter(this)
{
    setWindowTitle(idleCaption);
    new HintHidePause(hintHidePauseMs, this);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    m_instructions = new TInstructForm(this);
    setupUi(this);
    m_picture = new StepPicture(Image1, Timer1, [this] { return CurrentStep(); }, this);
    buildSteps();
    connect(WizardLink1, &TWizardLink::OnStep01, this, &TMainForm::WizardLink1Step01);
    connect(WizardLink1, &TWizardLink::OnStep02, this, &TMainForm::WizardLink1Step02);
    connect(WizardLink1, &TWizardLink::OnStep03, this, &TMainForm::WizardLink1Step03);
    connect(WizardLink1, &TWizardLink::OnStep04, this, &TMainForm::WizardLink1Step04);
    connect(WizardLink1, &TWizardLink::OnStep05, this, &TMainForm::WizardLink1Step05);
    connect(WizardLink1, &TWizardLink::OnStep06, this, &TMainForm::WizardLink1Step06);
    connect(WizardLink1, &TWizardLink::OnStep07, this, &TMainForm::WizardLink1Step07);
    connect(WizardLink1, &TWizardLink::OnStep08, this, &TMainForm::WizardLink1Step08);
    connect(WizardLink1, &TWizardLink::OnStep09, this, &TMainForm::WizardLink1Step09);
    connect(WizardLink1, &TWizardLink::OnStep10, this, [this] { enterStep(10); });
    connect(WizardLink1, &TWizardLink::OnChange, this, &TMainForm::WizardLink1Change);

    connect(btnNext, &QPushButton::clicked, this, &TMainForm::btnNextClick);
    connect(btnBack, &QPushButton::clicked, this, &TMainForm::btnBackClick);
    connect(btnNew, &QPushButton::clicked, this, &TMainForm::btnNewClick);
    connect(btnExit, &QPushButton::clicked, this, &TMainForm::btnExitClick);
    connect(btnOptions, &QPushButton::clicked, this, &TMainForm::btnOptionsClick);
    connect(btnHelp, &QPushButton::clicked, this, &TMainForm::btnHelpClick);
    connect(btnBrowse, &QPushButton::clicked, this, &TMainForm::btnBrowseClick);
    // textEdited reports typing only, not text set by the program, so a step that fills the box
    // does not set off its own edit handler.
    connect(comboSelectFiles->lineEdit(), &QLineEdit::textEdited, this,
            &TMainForm::comboSelectFilesEdited);
    connect(comboSelectFiles, &QComboBox::activated, this, &TMainForm::comboSelectFilesActivated);
    connect(comboSelectFiles->lineEdit(), &QLineEdit::editingFinished, this,
            &TMainForm::comboSelectFilesExit);
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TMainForm::Memo1Change);
    // Entering the address selects it; entering the file name at step 1 shows its instructions.
    // The box itself takes the focus and hands it to its line by a direct call, which no
    // filter on the line sees.
    Memo1->installEventFilter(this);
    comboSelectFiles->installEventFilter(this);

    auto* help = new QAction(QStringLiteral("&Help"), this);
    connect(help, &QAction::triggered, this, &TMainForm::btnHelpClick);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addAction(help);

    WindowStateStore(WindowStateStore::wizardApplication, QStringLiteral("WizardForm")).restoreOrCentre(*this);

    // A program folder that cannot be written to is reported; the wizard goes on without the lists.
    for (const RecentFileList& recent : {RecentFileList::customerFiles(), RecentFileList::productFiles()})
        m_reporter.attempt(ProgramFolder::resolve(recent.file()), [&] { recent.createIfMissing(); });
    // Comes last because resetInvoice uses the steps, the picture and the connections made above.
    btnNewClick();
}

TMainForm::~TMainForm()
{
    // Children report focus and text changes while they are destroyed; this form and its
    // steps no longer listen by then.
    const QList<WizardStep*> steps = findChildren<WizardStep*>();
    // QWidget's destructor deletes the children after the members of this class are gone, so a
    // late signal would reach handlers that use a destroyed m_draft or m_router.
    for (QObject* child : findChildren<QObject*>()) {
        QObject::disconnect(child, nullptr, this, nullptr);
        for (WizardStep* step : steps)
            QObject::disconnect(child, nullptr, step, nullptr);
    }
}

int TMainForm::CurrentStep() const
{
    return WizardLink1->Step();
}

// Makes the step objects in order of need: the picker works on the customer file step, both
// address steps work on the picker, and m_writeBacks and m_stepSettings take references to steps
// made before them. Moving one up would pass on a pointer or reference that is not set yet.
void TMainForm::buildSteps()
{
    customerFileStep = new CustomerFileStep(comboSelectFiles, btnBrowse, m_reporter, this);
    productFileStep = new ProductFileStep(comboSelectFiles, btnBrowse, m_reporter, this);
    m_customerPicker = std::make_unique<CustomerPicker>(*customerFileStep, comboSelectFiles, Memo1, this);
    customerStep = new AddressStep(AddressStep::Block::Customer, m_draft, *m_customerPicker, comboSelectFiles,
                                   btnBrowse, Memo1, this);
    billToStep = new AddressStep(AddressStep::Block::BillTo, m_draft, *m_customerPicker, comboSelectFiles,
                                 btnBrowse, Memo1, this);
    finishStep = new FinishStep(m_draft, m_settings, m_router, Rotate3DLabelInvoiceFinished, this);
    m_writeBacks = std::make_unique<WriteBackQuestions>(*customerFileStep, *m_customerPicker, *productFileStep, this);
    addItemsStep = new AddItemsStep(m_draft, productFileStep->products(), productFileStep->fileName(),
                                    [this](int tax) { return StepSettings::taxCaption(m_settings, tax); }, this);
    itemListStep = new ItemListStep(m_draft, this);
    invoiceTypeStep = new InvoiceTypeStep(m_draft, m_reporter, this);
    creditsStep = new CreditsStep(m_draft, this);
    userInfoStep = new UserInfoStep(m_draft, this);
    for (QWidget* panel : {addItemsStep->Page(), itemListStep->Page(), invoiceTypeStep->Page(), creditsStep->Page(),
                           userInfoStep->Page()}) {
        // The five pages lie on the same area; WizardLink1Change shows the one that belongs to the
        // current step.
        panel->setGeometry(stepArea);
        panel->hide();
    }
    // The document type chosen at step 7 shows up elsewhere: in the caption of the last step and
    // in the deposit date of the credits step.
    connect(invoiceTypeStep, &InvoiceTypeStep::typeShown, this, [this] {
        Rotate3DLabelInvoiceFinished->FitCaption(qs(m_draft.documentType()) + QStringLiteral(" Completed..."),
                                                 finishedCaptionPoints);
        creditsStep->showDepositDate();
    });
    connect(invoiceTypeStep, &InvoiceTypeStep::creditsChanged, creditsStep, &CreditsStep::showCredits);
    for (WizardStep* step : std::initializer_list<WizardStep*>{dataFileStep(1), dataFileStep(2), customerStep, billToStep})
        connect(step, &WizardStep::changed, this, &TMainForm::updateNextEnabled);
    connect(addItemsStep, &AddItemsStep::itemsChanged, itemListStep, &ItemListStep::refreshGrid);
    // Next is shut off while an item is being edited; the step's changed signal, connected below,
    // lets updateNextEnabled judge it again.
    connect(addItemsStep, &AddItemsStep::itemEdited, this, [this] { btnNext->setEnabled(false); });
    connect(addItemsStep, &AddItemsStep::changed, this, &TMainForm::updateNextEnabled);
    connect(userInfoStep, &UserInfoStep::numberChanged, this, &TMainForm::UpdateCaption);
    connect(userInfoStep, &UserInfoStep::changed, this, &TMainForm::updateNextEnabled);
    connect(btnFinish, &QPushButton::clicked, finishStep, &FinishStep::btnFinishClick);
    m_stepSettings = std::make_unique<StepSettings>(m_settings, m_draft, m_router, m_reporter,
                                                    StepSettings::Steps{*addItemsStep, *itemListStep,
                                                                        *invoiceTypeStep, *creditsStep},
                                                    *Rotate3DLabelNewInvoice, this);
}

// Only watches: every event still goes on to the widget it was meant for.
bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // Only the user entering the field: a focus given back after a window closes is none.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        const bool entered = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason
                             || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
        // The selection waits for the event loop, because the mouse press that gives the focus
        // goes on to place the text cursor and would clear a selection made now.
        if (entered && watched == Memo1)
            QTimer::singleShot(0, Memo1, &QPlainTextEdit::selectAll);
        else if (entered && watched == comboSelectFiles && CurrentStep() == 1)
            m_instructions->ShowInstructions(StepTexts::instructionsFile(1).string());
    }
    return QWidget::eventFilter(watched, event);
}

bool TMainForm::event(QEvent* event)
{
    // Put off by a zero timer so that FormActivate, which may open windows, runs after the
    // activation event has been dealt with.
    if (event->type() == QEvent::WindowActivate)
        QTimer::singleShot(0, this, &TMainForm::FormActivate);
    return QWidget::event(event);
}

// Runs at each activation of the window, so also when a dialog closes and the focus returns, and
// directly after the options are accepted. It must therefore stand being repeated. While the gate
// answers false no settings are applied.
void TMainForm::FormActivate()
{
    if (!m_gate.Run(this))
        return;
    // The lists first: defaults chosen in the options may name entries added there.
    m_stepSettings->ApplyHeadings();
    m_stepSettings->ApplyDefaults();
    m_stepSettings->LoadSkippedSteps();
    update();
}

void TMainForm::btnNewClick()
{
    if (canLeave())
        resetInvoice();
}

// Starts an empty invoice without asking; btnNewClick asks first. The draft is reset before the
// steps, because they and the item grid show what it holds. GotoStep follows once all steps are
// reset, so that step 1 opens on the new state.
void TMainForm::resetInvoice()
{
    m_draft.reset();
    customerFileStep->reset(m_settings.customerFile());
    productFileStep->reset(m_settings.productFile());
    const QString title = qs(m_settings.newStatementTitle());
    const bool purchaseOrder = title.contains(QStringLiteral("New Purchase Order"));
    Rotate3DLabelNewInvoice->FitCaption(title, purchaseOrder ? 12 : 15);
    if (purchaseOrder) {
        std::vector<std::string> types = m_draft.documentTypes;
        // Only position 0 counts: if the entry is missing or stands further down, it is inserted
        // at the front, so a purchase order title has PURCHASE ORDER as its first type.
        if (TextList::indexOf(types, "PURCHASE ORDER") != 0) {
            types.insert(types.begin(), "PURCHASE ORDER");
            m_draft.setDocumentTypes(std::move(types));
        }
    }
    btnBrowse->setText(QStringLiteral("Browse..."));
    userInfoStep->reset();
    m_customerPicker->reset();
    addItemsStep->reset();
    itemListStep->refreshGrid();
    // The options may have chosen another date format since the last invoice.
    creditsStep->reset(m_settings.dateFormat());
    Rotate3DLabelNewInvoice->show();
    m_stepSettings->ApplyHeadings();
    WizardLink1->GotoStep(1);
    UpdateCaption();
    m_picture->showStart();
    update();
}

// False also means that no invoice is in progress, so a caller must test inProgress() itself, as
// canLeave does, before reading false as a refusal.
bool TMainForm::ConfirmDiscard()
{
    if (!m_draft.inProgress())
        return false;
    const QMessageBox::StandardButton answer = MessageBoxPort::show(
        this, {QStringLiteral("Warning"),
               QStringLiteral("All information for ") + GetInvoiceNumber()
                   + QStringLiteral("\n\rwill be discarded."),
               QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel});
    return answer == QMessageBox::Ok;
}

// Tells whether the current invoice may be dropped. An empty or saved draft may. Otherwise filing
// is tried first: a finished invoice brings up the save dialog, and if that is declined, or the
// invoice is unfinished, the user is asked whether to discard it. A failed filing always keeps the
// invoice.
bool TMainForm::canLeave()
{
    if (!m_draft.inProgress() || m_draft.saved)
        return true;
    switch (fileInvoice()) {
    case FilingOutcome::Filed:
        return true;
    case FilingOutcome::Failed:
        // The invoice stays in the wizard to be mended and filed.
        return false;
    case FilingOutcome::NotFiled:
        break;
    }
    return ConfirmDiscard();
}

void TMainForm::btnExitClick()
{
    close();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Once approved, a further close event does not ask about the invoice again.
    if (!m_closeApproved && !canLeave()) {
        event->ignore();
        return;
    }
    m_closeApproved = true;
    // File names that cannot be stored do not hold up closing, as the result is not used.
    SettingsWriteGuard::attempt(this, [this] {
        m_settings.setCustomerFile(customerFileStep->fileName());
        m_settings.setProductFile(productFileStep->fileName());
    });
    WindowStateStore(WindowStateStore::wizardApplication, QStringLiteral("WizardForm")).save(*this);
    FormClose();
    event->accept();
}

// Offers to mail the invoice just filed. It needs the log name that fileInvoice left in
// m_monthlyLogName and the number still in the draft, so it runs before anything is reset.
void TMainForm::FormClose()
{
    if (!m_draft.saved || !MailerHandOff::available())
        return;
    const QMessageBox::StandardButton answer = MessageBoxPort::show(
        this, {QStringLiteral("Confirm"),
               QStringLiteral("Open BexaMailer and send Invoice \r\n") + qs(m_draft.number)
                   + QStringLiteral(" by email?"),
               QMessageBox::Question, QMessageBox::Yes | QMessageBox::No});
    if (answer != QMessageBox::Yes)
        return;
    // Kept apart from the result of attempt, as there are two ways to fail: settings that could
    // not be written, where the function returns, and a mailer that did not start, which gets its
    // own message.
    bool started = false;
    // Settings that cannot be written are reported; the mailer would not find the invoice then.
    if (!SettingsWriteGuard::attempt(this, [&] {
            started = MailerHandOff::handOff(m_settings, m_monthlyLogName.string(), m_draft.number);
        }))
        return;
    if (!started)
        MessageBoxPort::error(this, QStringLiteral("BexaMailer could not be started. Start it from "
                                                   "the toolbar: it opens invoice ")
                                        + qs(m_draft.number) + QStringLiteral(" by itself."));
}

void TMainForm::btnHelpClick()
{
    // Help topics follow the steps at a fixed distance: step 1 opens topic 10, step 5 topic 14.
    m_help.showTopic(9 + CurrentStep(), this);
}

void TMainForm::btnOptionsClick()
{
    TOptionsForm options(this);
    // Accepted options are applied at once instead of at the next activation.
    if (options.exec() == QDialog::Accepted)
        FormActivate();
}

void TMainForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    m_instructions->ShowInstructions(StepTexts::instructionsFile(CurrentStep()).string());
}

void TMainForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        btnHelpClick();
        return;
    }
    // Escape drops the item being entered, but only at step 5 and while its cancel button is
    // enabled; at other times it is passed on like any key.
    if (event->key() == Qt::Key_Escape && CurrentStep() == 5 && addItemsStep->CancelAddItem1->isEnabled()) {
        addItemsStep->CancelAddItem1Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString TMainForm::GetInvoiceNumber()
{
    return qs(m_draft.invoiceNumber());
}

void TMainForm::UpdateCaption()
{
    const QString number = GetInvoiceNumber();
    // The number leads the title only while an invoice is in progress and has a number; otherwise
    // the idle caption stands alone.
    setWindowTitle(m_draft.inProgress() && !number.isEmpty() ? number + QStringLiteral(" - ") + idleCaption
                                                            : idleCaption);
}

// Walks one step at a time up to the next step that is not skipped, so the handlers of skipped
// steps run too and can do their part. From step 3 with step 4 skipped, the target is 5: the loop
// passes through 4 and ends on 5.
void TMainForm::btnNextClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Rotate3DLabelNewInvoice->hide();
    const int target = m_router.nextActive(CurrentStep());
    while (CurrentStep() < target && CurrentStep() < maxSteps) {
        // Checked before leaveStep, so a refusal leaves the user on this step with nothing put
        // away. The letters are asked about first, the data file is opened after that.
        if (!lettersKept(CurrentStep()) || !fileReadyToLeave(CurrentStep()))
            break;
        leaveStep(CurrentStep());
        // True only for the last move. From 3 to target 5, 3 + 1 is not 5, so step 4 opens no
        // instructions; 4 + 1 is, so step 5 may.
        m_showingInstructions = CurrentStep() + 1 == target;
        WizardLink1->NextStep();
    }
    // Set back so that steps reached by other ways, such as GotoStep, may show their instructions.
    m_showingInstructions = true;
    QApplication::restoreOverrideCursor();
}

// The mirror of btnNextClick, but without its checks: going back never asks about letters or opens
// a data file first.
void TMainForm::btnBackClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int target = m_router.priorActive(CurrentStep());
    // Never goes below step 1, even if the router gives a smaller number because no earlier step
    // is active.
    while (CurrentStep() > std::max(target, 1)) {
        leaveStep(CurrentStep());
        m_showingInstructions = CurrentStep() - 1 == target;
        WizardLink1->PriorStep();
    }
    m_showingInstructions = true;
    QApplication::restoreOverrideCursor();
}

// Must be called while the step is still the current one, before WizardLink1 moves. Only the
// address steps and the item step have something to do on leaving.
void TMainForm::leaveStep(int step)
{
    if (step == 3 || step == 4)
        addressStep(step)->leave();
    if (step == 5)
        addItemsStep->leave();
}

DataFileStep* TMainForm::dataFileStep(int step) const
{
    // Any step other than 1 gives the product file, so callers test for steps 1 and 2 first. The
    // cast gives both branches one common type.
    return step == 1 ? static_cast<DataFileStep*>(customerFileStep) : productFileStep;
}

// Only steps 1 and 2 have a file to open. When it does not open, the wizard is sent to that same
// step and false ends the loop in btnNextClick.
bool TMainForm::fileReadyToLeave(int step)
{
    if (step != 1 && step != 2)
        return true;
    if (dataFileStep(step)->openChecked())
        return true;
    WizardLink1->GotoStep(step);
    return false;
}

// Steps 1 to 4 and 9 answer for their own fields; for the rest the check is run on the whole form.
bool TMainForm::lettersKept(int step)
{
    if (step == 1 || step == 2)
        return dataFileStep(step)->readyToLeave();
    if (step == 9)
        return userInfoStep->readyToLeave();
    if (step == 3 || step == 4)
        return addressStep(step)->readyToLeave();
    return UnstorableLetters().confirmed(this);
}

// The part that every step handler runs first: length limit, hints, side text and instructions. It
// replaces the whole side text, so the closing lines that WizardLink1Change appends must come
// after it.
void TMainForm::enterStep(int step)
{
    // Before the step fills the name box: a file path is never cut to a contact name's length.
    FieldLimit::apply(comboSelectFiles->lineEdit(), step == 3 || step == 4 ? CustomerRecord::NameLength : 32767);
    btnBack->setToolTip(qs(m_router.backHint(step)));
    btnNext->setToolTip(qs(m_router.nextHint(step)));
    comboSelectFiles->setToolTip(qs(StepHints::entryField(step)));
    Memo1->setToolTip(qs(StepHints::addressMemo(step)));
    std::string text;
    // If the text file cannot be read, the text stays empty and the step opens all the same.
    m_reporter.attempt(StepTexts::sideTextFile(step), [&] { text = StepTexts::sideText(step); });
    // Steps 3 and 5 follow the loading of a file and say so: step 3 names the customer file and
    // step 5 the product file, as in "3) <name> LOADED".
    if (step == 3 || step == 5) {
        text = std::to_string(step) + ") " + dataFileStep(step == 3 ? 1 : 2)->shortName() + " LOADED\r\n" + text;
    }
    RichEdit1->setPlainText(qs(text));
    // isVisible() keeps the window from opening during construction, when resetInvoice goes to
    // step 1 before the form is shown.
    if (m_showingInstructions && isVisible() && !m_router.isSkipped(step))
        m_instructions->ShowInstructions(StepTexts::instructionsFile(step).string());
}

// Sets what is shown and enabled from the step number alone, so it gives the same result whether
// the step was reached by Next, Back or GotoStep.
void TMainForm::WizardLink1Change()
{
    const int step = CurrentStep();
    Rotate3DLabelInvoiceFinished->setVisible(step == maxSteps);
    const QString typeText = qs(m_draft.documentType());
    RichEdit1->append(QString());
    if (step == maxSteps)
        RichEdit1->append(QStringLiteral("Click 'Finish' to generate the ") + typeText + QStringLiteral("."));
    else
        RichEdit1->append(QStringLiteral("Once this has been done, click\nthe 'Next >' button to "
                                         "proceed to\nthe next step."));
    btnFinish->setEnabled(step == maxSteps);
    btnBrowse->setEnabled(step <= 4);
    btnBack->setEnabled(step >= 2);
    // The initials come from the second bill-to line, index 1; with fewer than two lines
    // MakeInitials gets an empty string.
    if (step == 5)
        m_draft.initials = MakeInitials(m_draft.billToLines.size() > 1 ? m_draft.billToLines[1] : std::string());
    comboSelectFiles->setEnabled(step <= 4);
    comboSelectFiles->setVisible(step <= 4);
    // From step 5 on this box stands in for the hidden name box and shows the same text.
    simpleNameBox->setText(comboSelectFiles->currentText());
    simpleNameBox->setVisible(step > 4);
    m_picture->showStep(step);
    Memo1->setVisible(step == 3 || step == 4);
    Memo1->setReadOnly(step != 3 && step != 4);
    addItemsStep->Page()->setVisible(step == 5);
    itemListStep->Page()->setVisible(step == 6);
    invoiceTypeStep->Page()->setVisible(step == 7);
    creditsStep->Page()->setVisible(step == 8);
    userInfoStep->Page()->setVisible(step == 9);
    const bool namesStep = step == 3 || step == 4;
    comboSelectFiles->lineEdit()->setPlaceholderText(namesStep ? customerPrompt : QString());
    if (step <= 4)
        labelOnTop->setText(qs(m_settings.labelOnTop(step)));
    else
        labelOnTop->setText(QString());
    // Before updateNextEnabled, so that Next is judged with the defaults already in place.
    m_stepSettings->ApplyDefaults();
    updateNextEnabled();
}

// Each step decides for itself whether the user may go on; this only asks the current one. The
// last step has no case and falls to default, which leaves Next off.
void TMainForm::updateNextEnabled()
{
    const int step = CurrentStep();
    bool enabled = false;
    switch (step) {
    case 1:
        enabled = customerFileStep->nextAllowed();
        break;
    case 2:
        enabled = productFileStep->nextAllowed();
        break;
    case 3:
    case 4:
        enabled = addressStep(step)->nextAllowed();
        break;
    case 5:
        enabled = addItemsStep->nextAllowed();
        break;
    case 6:
        enabled = itemListStep->nextAllowed();
        break;
    case 7:
        enabled = invoiceTypeStep->nextAllowed();
        break;
    case 8:
        enabled = creditsStep->nextAllowed();
        break;
    case 9:
        enabled = userInfoStep->nextAllowed();
        break;
    default:
        break;
    }
    btnNext->setEnabled(enabled && step < maxSteps);
}

void TMainForm::WizardLink1Step01()
{
    enterStep(1);
    customerFileStep->enter();
}

void TMainForm::WizardLink1Step02()
{
    enterStep(2);
    // The customer file is noted as recent here, after step 1, when it has been chosen, and not
    // while its name is still being typed.
    customerFileStep->rememberRecent();
    productFileStep->enter();
}

void TMainForm::WizardLink1Step03()
{
    enterStep(3);
    // Only on the way forward: coming back from step 4 keeps the customer list as it was filled.
    if (WizardLink1->PreviousStep() < 3) {
        productFileStep->rememberRecent();
        m_customerPicker->FillCustomerCombo();
    }
    customerStep->offerSearch();
    SettingsWriteGuard::attempt(this, [this] { m_settings.setCustomerFile(customerFileStep->fileName()); });
    customerStep->enter(false);
}

void TMainForm::WizardLink1Step04()
{
    enterStep(4);
    billToStep->offerSearch();
    // The argument tells the step that the user comes straight from the customer address and not
    // back from step 5.
    billToStep->enter(WizardLink1->PreviousStep() == 3);
}

void TMainForm::WizardLink1Step05()
{
    enterStep(5);
    // Asked before the step is entered, while the draft still shows whether this invoice is only
    // beginning.
    if (!m_draft.inProgress())
        preloadMonthlyLog();
    addItemsStep->enter();
    SettingsWriteGuard::attempt(this, [this] { m_settings.setProductFile(productFileStep->fileName()); });
    // Holds back the box's own signals while the program, not the user, puts the bill-to name in.
    const QSignalBlocker text(comboSelectFiles);
    comboSelectFiles->setEditText(qs(m_draft.billToName));
}

// Reads the monthly log on another thread while the items are typed, so that its numbers can be at
// hand later. Waiting zero seconds only asks whether the last read is done, without holding up the
// window.
void TMainForm::preloadMonthlyLog()
{
    // One read at a time: a read still running when the next invoice starts covers it.
    if (m_logPreload.valid() && m_logPreload.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    // The future has to be kept: one from std::async waits for its thread when destroyed, so
    // dropping it here would make the read block the form. The log path is copied into the task,
    // which touches nothing of the form.
    m_logPreload = std::async(std::launch::async, [log = InvoiceFiler::monthlyLog(Clock::now())] {
        LogNumberIndex::shared().preload(log);
    });
}

void TMainForm::WizardLink1Step06()
{
    enterStep(6);
    addItemsStep->currentRowToLast();
    itemListStep->enter(GetInvoiceNumber());
    // The title is refreshed here because the items entered at step 5 can have put the invoice in
    // progress.
    UpdateCaption();
}

void TMainForm::WizardLink1Step07()
{
    enterStep(7);
    invoiceTypeStep->showTypeAndTerms();
}

void TMainForm::WizardLink1Step08()
{
    enterStep(8);
    creditsStep->enter();
}

void TMainForm::WizardLink1Step09()
{
    enterStep(9);
    userInfoStep->enter();
}

AddressStep* TMainForm::addressStep(int step) const
{
    // Any step other than 3 gives the bill-to step, so callers first make sure of 3 or 4.
    return step == 3 ? customerStep : billToStep;
}

// Sends typing in the shared box to the step that owns it now. The address steps return early,
// because their changed signal already leads to updateNextEnabled.
void TMainForm::comboSelectFilesEdited(const QString& text)
{
    const int step = CurrentStep();
    if (step == 3 || step == 4) {
        addressStep(step)->nameEdited(text);
        return;
    }
    if (step == 1 || step == 2)
        dataFileStep(step)->nameEdited(text);
    updateNextEnabled();
}

void TMainForm::comboSelectFilesActivated(int index)
{
    const int step = CurrentStep();
    const QString text = comboSelectFiles->itemText(index);
    // At steps 1 and 2 a picked file counts as a typed one; at 3 and 4 picking a name has a
    // handler of its own, since it means a customer was chosen.
    if (step <= 2)
        comboSelectFilesEdited(text);
    else if (step <= 4)
        addressStep(step)->nameActivated(text);
}

void TMainForm::comboSelectFilesExit()
{
    const int step = CurrentStep();
    if (step == 3 || step == 4)
        addressStep(step)->nameExit();
}

// Also called when the program fills the memo, as textChanged does not tell the two apart.
void TMainForm::Memo1Change()
{
    const int step = CurrentStep();
    if (step == 3 || step == 4)
        addressStep(step)->Memo1Change();
}

void TMainForm::btnBrowseClick()
{
    const int step = CurrentStep();
    if (step == 1 || step == 2) {
        dataFileStep(step)->btnBrowseClick();
        return;
    }
    if (step == 3 || step == 4)
        addressStep(step)->btnBrowseClick();
}

bool TMainForm::SaveInvoiceToLog()
{
    // A declined save and a failed one both come back as false.
    return fileInvoice() == FilingOutcome::Filed;
}

// Files a finished invoice in one request that holds the log entry, the customer and product
// write-backs and the number to note. NotFiled means it was unfinished or the user declined,
// Failed that the filing threw; canLeave treats the two differently. Only Filed marks the draft as
// saved.
TMainForm::FilingOutcome TMainForm::fileInvoice()
{
    if (!m_draft.isFinished())
        return FilingOutcome::NotFiled;
    TSaveForm save(this);
    save.setWindowTitle(QStringLiteral("Save Invoice ") + GetInvoiceNumber() + QStringLiteral(" to Log"));
    if (save.exec() != QDialog::Accepted) {
        m_draft.saved = false;
        return FilingOutcome::NotFiled;
    }
    FilingRequest request = m_draft.filingRequest(finishStep->GetCompanyLines(), finishStep->invoiceDate(),
                                                  save.AnnualLog(), save.RecurringLogFile());
    request.customerFile = AnsiPath::toPath(customerFileStep->fileName());
    // Treats the customer and the bill-to block alike: each adds at most one write, and none when
    // no write is planned.
    for (const auto& [changed, lines] : {std::pair{m_draft.customerChanged, m_draft.customerLines},
                                         std::pair{m_draft.billToChanged, m_draft.billToLines}}) {
        if (std::optional<DataWriteBack> write = m_writeBacks->planCustomerWriteBack(changed, lines))
            request.customerWrites.push_back(std::move(*write));
    }
    request.productFile = AnsiPath::toPath(productFileStep->fileName());
    std::vector<std::string> headings;
    // Column 3 is left out. Each heading gets ": " added, so "Price" would become "Price: ".
    for (const int column : {0, 1, 2, 4, 5, 6, 7})
        headings.push_back(ansi(itemListStep->StringGrid1->horizontalHeaderItem(column)->text()) + ": ");
    request.productWrites = m_writeBacks->planProductWriteBacks(m_draft.items, headings);
    request.settingsFile = m_settings.file().fileName();
    // Handed over as a function for the filer to call, not run here, so building the request does
    // not yet note the number.
    request.noteNumber = [this] { InvoiceNumbering::noteFiled(m_settings, m_draft.number); };
    // Each way out below restores the cursor before its message box opens, or the box would show
    // the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    InvoiceFiler::Filed filed;
    try {
        filed = InvoiceFiler::file(request);
        // Kept beyond this call: FormClose passes it to the mailer.
        m_monthlyLogName = filed.log;
    } catch (const DuplicateInvoiceNumber& duplicate) {
        QApplication::restoreOverrideCursor();
        MessageBoxPort::error(this, QString::fromStdString(duplicate.what())
                                        + QStringLiteral(". Nothing was filed: go back to step 9 and "
                                                         "give this invoice a number of its own."));
        return FilingOutcome::Failed;
    } catch (const NotPutBack& error) {
        // Handlers are tried from top to bottom, so this one and the one above stand before
        // std::exception; their messages differ because the state of the files does.
        QApplication::restoreOverrideCursor();
        MessageBoxPort::error(this, QString::fromStdString(error.what())
                                        + QStringLiteral("\nThe invoice was not filed, but its files could not all "
                                                         "be put back yet: the next program that opens them puts "
                                                         "them back."));
        return FilingOutcome::Failed;
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        MessageBoxPort::error(this, QString::fromStdString(error.what())
                                        + QStringLiteral("\nNothing was filed; every file is as it was."));
        return FilingOutcome::Failed;
    }
    QApplication::restoreOverrideCursor();
    // Customer changes are announced only if that file was really written. A write with an index
    // replaced a record, one without added a new one.
    if (filed.wroteBack(request.customerFile)) {
        for (const DataWriteBack& write : request.customerWrites)
            MessageBoxPort::information(this, (write.index ? QStringLiteral("Edited customer record: ") : QStringLiteral("Added new customer: "))
                                  + qs(write.lines.front()));
    }
    MessageBoxPort::information(this, QStringLiteral("Invoice ") + qs(m_draft.number) + QStringLiteral(" saved\n\rto log file ")
                          + QString::fromStdString(m_monthlyLogName.string()) + QStringLiteral("."));
    if (!filed.completion.flushed())
        MessageBoxPort::show(this, {QStringLiteral("Warning"),
                                    qs(filed.completion.told("Invoice " + m_draft.number + " was saved")),
                                    QMessageBox::Warning});
    // The invoice is filed even if a data file could not be updated; each such file gets its own
    // warning and the result stays Filed.
    for (const InvoiceFiler::WriteBackFailure& failure : filed.notWrittenBack)
        MessageBoxPort::show(this, {QStringLiteral("Warning"),
                                    QStringLiteral("Invoice ") + qs(m_draft.number) + QStringLiteral(" was saved, but ")
                                        + QString::fromStdString(failure.file.string())
                                        + QStringLiteral(" was not written back: ") + QString::fromStdString(failure.why),
                                    QMessageBox::Warning});
    m_draft.saved = true;
    // The write-backs may have changed both data files, so the steps open them again before they
    // are used further.
    customerFileStep->reopen();
    productFileStep->reopen();
    return FilingOutcome::Filed;
}

} // namespace bexa

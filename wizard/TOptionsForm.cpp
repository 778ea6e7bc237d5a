/*
 * Builds the eight-page options dialog from the stored settings and puts the user's changes back
 * by two routes. Headings, statement type, the three format choices, the password and the mark
 * that defaults were changed are stored as soon as they are made, so Cancel does not undo them.
 * The other fields stay in their widgets until OK, which checks the shipping cost, writes the
 * settings, saves the terms and carrier lists and only then closes. The pages are built once, in
 * the constructor, and their order matters because the Wizard page reads lists that the Selections
 * page loads.
 */
#include "wizard/TOptionsForm.h"

#include "options/ShippingCostCheck.h"
#include "options/StartingNumberCheck.h"
#include "options/TSelectionListEditor.h"
#include "platform/core/Clock.h"
#include "platform/core/Formatting.h"
#include "platform/core/IoError.h"
#include "platform/core/ProgramFolder.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/SettingsWriteGuard.h"
#include "records/BusinessTypePresets.h"
#include "records/TextList.h"
#include "widgets/TRotate3DLabel.h"
#include "wizard/TRadioGroup.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>

namespace bexa {

namespace {

// Settings and lists hold ANSI text while the widgets hold QString; this and ansi() are the two
// directions of that conversion.
QString qs(std::string_view text)
{
    return AnsiText::toQString(text);
}

std::string ansi(const QLineEdit* edit)
{
    return AnsiText::fromQString(edit->text());
}

// The position in this table is also the index into companyEdits, both when the page is filled and
// when OK writes it back, so the two must keep the same order.
constexpr std::array<HeaderLine, 6> headerLines{HeaderLine::Company,  HeaderLine::Address1,
                                                HeaderLine::Address2, HeaderLine::Address3,
                                                HeaderLine::Address4, HeaderLine::Address5};
// Shares its order with headingEdits, with the captions on the Headings page and with the texts
// BusinessTypePresets returns; they are matched purely by index.
constexpr std::array<Heading, 6> headings{Heading::Qty,         Heading::PartNumber, Heading::ProductName,
                                          Heading::Description, Heading::UnitCost,   Heading::Total};
// Matched by index with the captions on the Special page and with translationEdits, so a word
// added here needs its caption at the same position.
constexpr std::array<TranslatedWord, 10> translatedWords{
    TranslatedWord::Number,  TranslatedWord::Date,    TranslatedWord::Terms,    TranslatedWord::Subtotal,
    TranslatedWord::Credit,  TranslatedWord::Account, TranslatedWord::Balance,  TranslatedWord::Estimate,
    TranslatedWord::Total,   TranslatedWord::Shipping};

// A list that is missing or cannot be read is reported by its file and stays empty.
void loadList(SelectionList& list)
{
    try {
        // A missing file is turned into the same IoError as a failed read, so both end in the one
        // handler below, and the message names the file.
        const std::filesystem::path file = ProgramFolder::resolve(list.fileName());
        if (!std::filesystem::exists(file))
            throw IoError("Cannot open", file, ENOENT);
        list.load();
    } catch (const IoError& error) {
        // The message has no parent window because lists are loaded while the dialog is still
        // being constructed.
        MessageBoxPort::error(nullptr, QString::fromStdString(error.what()));
    }
}

// A captioned group holding labelled fields, added to a page.
QFormLayout* groupForm(QBoxLayout* page, const QString& caption)
{
    // Created without a parent: adding it to the page's layout makes the page its owner.
    auto* group = new QGroupBox(caption);
    page->addWidget(group);
    return new QFormLayout(group);
}

QLineEdit* addEdit(QFormLayout* form, const QString& label, std::string_view text)
{
    // The text goes in through the constructor, before a caller can connect a signal, so filling a
    // field from the settings never counts as an edit.
    auto* edit = new QLineEdit(qs(text));
    form->addRow(label, edit);
    return edit;
}

} // namespace

TOptionsForm::TOptionsForm(QWidget* parent)
    : QDialog(parent)
    , m_settings(IniFile(SettingsCatalogue::defaultFileName()), SettingsReader::Options)
    , m_companyModified(m_settings.companyModified())
    , m_dueItems(TextList::dueItemsFile)
    , m_shipItems(TextList::shipItemsFile)
    , m_help(HelpOpener::suiteHelp())
{
    setWindowTitle(QStringLiteral("BexaWiz Options"));
    PageControl1 = new QTabWidget(this);
    // Without scroll arrows the dialog's size hint takes in every tab, so all eight show.
    PageControl1->setUsesScrollButtons(false);
    // Each call builds its page at once. selectionsPage must run before wizardPage, whose Terms
    // and Ship Via boxes are filled from the lists loaded there. The tab order also has to match
    // the topic table in PageControl1Change.
    PageControl1->addTab(userDataPage(), QStringLiteral("User Data"));
    PageControl1->addTab(invoiceFormPage(), QStringLiteral("Invoice Form"));
    PageControl1->addTab(securityPage(), QStringLiteral("Security"));
    PageControl1->addTab(headingsPage(), QStringLiteral("Headings"));
    PageControl1->addTab(selectionsPage(), QStringLiteral("Selections"));
    PageControl1->addTab(formatsPage(), QStringLiteral("Formats"));
    PageControl1->addTab(wizardPage(), QStringLiteral("Wizard"));
    PageControl1->addTab(specialPage(), QStringLiteral("Special"));
    // Connected after the tabs are in place, because adding the first tab already changes the
    // current index. PageControl2 exists only once wizardPage has run.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TOptionsForm::PageControl1Change);
    connect(PageControl2, &QTabWidget::currentChanged, this, &TOptionsForm::PageControl1Change);

    banner = new TRotate3DLabel(this);
    banner->SetCaption(QStringLiteral("BexaWiz 98 Configuration"));
    // Turned by 90 degrees the caption runs along the dialog's height, so the fixed width of 40
    // only has to hold the height of the letters.
    banner->LabelStyle()->SetAngle(90);
    banner->LabelStyle()->SetAStyle3D(T3DEffectShort::A3dShadowed);
    banner->SetColor(QColor(20, 40, 110));
    QFont bannerFont(QStringLiteral("Times New Roman"), 16);
    bannerFont.setBold(true);
    banner->setFont(bannerFont);
    banner->setFixedWidth(40);

    auto* help = new QAction(QStringLiteral("&Help"), this);
    connect(help, &QAction::triggered, this, &TOptionsForm::Help1Click);
    // With this policy Qt shows the widget's own actions as its context menu, which is how the
    // Help action becomes reachable by right click.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addAction(help);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    // OK goes through bbtnOKClick and not straight to accept, so that a refused cost or a failed
    // write can keep the dialog open.
    connect(ok, &QPushButton::clicked, this, &TOptionsForm::bbtnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* pages = new QHBoxLayout;
    pages->addWidget(banner);
    pages->addWidget(PageControl1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pages);
    layout->addLayout(buttons);
}

void TOptionsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The quantity heading has the focus when its page is shown.
    if (!m_shown)
        headingEdits[0]->setFocus();
    // Later show events, such as the window coming back after being hidden, leave the focus where
    // the user had it.
    m_shown = true;
}

void TOptionsForm::PageControl1Change()
{
    // By page: User Data, Invoice Form, Security, Headings, Selections, Formats, Wizard,
    // Special; the Wizard page has the topic of its sub-page.
    constexpr std::array<int, 8> pageTopics{25, 55, 23, 21, 24, 20, 0, 56};
    constexpr std::array<int, 2> wizardTopics{57, 22};
    const int page = PageControl1->currentIndex();
    // A tab widget reports -1 while it has no current page; the topic then stays as it was.
    if (page < 0)
        return;
    // Page 3 gives topic 21. Page 6 is PageControl2 itself, so its entry 0 in the first table is
    // not read: sub-page 1 gives 22 from the second table. The max turns a missing sub-page, -1,
    // into the first one before the index is made unsigned.
    m_helpTopic = PageControl1->widget(page) == PageControl2
        ? wizardTopics.at(static_cast<std::size_t>(std::max(PageControl2->currentIndex(), 0)))
        : pageTopics.at(static_cast<std::size_t>(page));
}

void TOptionsForm::Help1Click()
{
    m_help.showTopic(m_helpTopic, this);
}

void TOptionsForm::keyPressEvent(QKeyEvent* event)
{
    // F1 ends here; other keys go on to QDialog, which handles Escape and Enter.
    if (event->key() == Qt::Key_F1) {
        Help1Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

QWidget* TOptionsForm::userDataPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    QFormLayout* form = groupForm(layout, QStringLiteral(" My Company Information "));
    layout->addStretch();
    // Row 0 is the company and rows 1 to 5 become "Address 1" to "Address 5", so the loop index
    // doubles as the address number.
    for (std::size_t i = 0; i < headerLines.size(); ++i)
        companyEdits[i] = addEdit(form, i == 0 ? QStringLiteral("Company") : QStringLiteral("Address %1").arg(i),
                                  m_settings.headerText(headerLines[i]));
    // textEdited reports only what the user types, not text set by code. Typing a name sets the
    // flag and emptying the box clears it; it reaches the settings with OK.
    connect(companyEdits[0], &QLineEdit::textEdited, this,
            [this](const QString& text) { m_companyModified = !text.isEmpty(); });
    return page;
}

QWidget* TOptionsForm::invoiceFormPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    QFormLayout* form = groupForm(layout, QStringLiteral(" Invoice Defaults "));
    QFormLayout* aliases = groupForm(layout, QStringLiteral(" Print Aliases "));
    const std::array<QString, 4> labels{QStringLiteral("Shipping"), QStringLiteral("Credits"),
                                        QStringLiteral("Tax 1"), QStringLiteral("Tax 2")};
    const std::array<bool, 4> values{m_settings.showShipping(), m_settings.showCredits(), m_settings.showTax1(),
                                     m_settings.showTax2()};
    // Index 0 stands for false and 1 for true. writeOkSettings reads the boxes back by position:
    // shipping, credits, tax 1, tax 2.
    for (std::size_t i = 0; i < showCombos.size(); ++i) {
        showCombos[i] = new QComboBox;
        showCombos[i]->addItems({QStringLiteral("When Non-Zero"), QStringLiteral("Always")});
        showCombos[i]->setCurrentIndex(values[i] ? 1 : 0);
        form->addRow(labels[i], showCombos[i]);
    }
    aliasEdits[0] = addEdit(aliases, QStringLiteral("Customer"), m_settings.customerAlias());
    aliasEdits[1] = addEdit(aliases, QStringLiteral("Shipped"), m_settings.shippedAlias());
    aliasEdits[2] = addEdit(aliases, QStringLiteral("Terms"), m_settings.termsAlias());
    return page;
}

// This page works apart from OK: its changes take effect through the Accept button alone, and OK
// writes nothing from it.
QWidget* TOptionsForm::securityPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    QFormLayout* form = groupForm(layout, QStringLiteral(" Password Security Modifications "));
    editCurrentPassword = new QLineEdit;
    editNewPassword = new QLineEdit;
    editRetypePassword = new QLineEdit;
    for (QLineEdit* edit : {editCurrentPassword, editNewPassword, editRetypePassword})
        edit->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Current Password"), editCurrentPassword);
    form->addRow(QStringLiteral("New Password"), editNewPassword);
    form->addRow(QStringLiteral("Retype Password"), editRetypePassword);
    radiogroupPassword = new TRadioGroup(QStringLiteral(" BexaWiz Password Protection "));
    radiogroupPassword->SetItems({"Protection ON", "Protection OFF"});
    // Item 0 is protection on and item 1 is off. bbtnAcceptClick relies on this, passing the index
    // itself on as the "password off" setting.
    radiogroupPassword->SetItemIndex(m_lock.IsPasswordSet() ? 0 : 1);
    form->addRow(radiogroupPassword);
    bbtnAccept = new QPushButton(QStringLiteral("&Accept Changes"));
    bbtnAccept->setEnabled(false);
    form->addRow(bbtnAccept);
    // Where a password is set, Accept becomes available once something is typed as the current
    // one; whether it is right is checked only on the click.
    connect(editCurrentPassword, &QLineEdit::textChanged, this,
            [this](const QString& text) { bbtnAccept->setEnabled(!text.isEmpty()); });
    connect(radiogroupPassword, &TRadioGroup::Click, this, &TOptionsForm::radiogroupPasswordClick);
    connect(bbtnAccept, &QPushButton::clicked, this, &TOptionsForm::bbtnAcceptClick);
    return page;
}

void TOptionsForm::radiogroupPasswordClick(int index)
{
    // New passwords can be typed only while protection is to be on.
    editNewPassword->setEnabled(index == 0);
    editRetypePassword->setEnabled(index == 0);
    // Without a stored password there is no current one to type, so the choice itself has to
    // enable Accept.
    if (!m_lock.IsPasswordSet()) {
        bbtnAccept->setEnabled(true);
        editNewPassword->setFocus();
    }
}

// Runs in a fixed order: check the current password, change the lock, record the on or off
// setting, then confirm. Every refusal or failure returns early with the dialog open, and the new
// password is neither compared nor stored before the current one is verified.
void TOptionsForm::bbtnAcceptClick()
{
    const int choice = radiogroupPassword->ItemIndex();
    // Taken at the start because it opens both the failure and the success message.
    const QString entry = radiogroupPassword->itemText(choice);
    if (m_lock.IsPasswordSet() && !m_lock.Verify(editCurrentPassword->text())) {
        MessageBoxPort::error(this, QStringLiteral("Current password not correct."));
        // After a wrong password the choice goes back to protection on, which is the state still
        // in force, and the two boxes are enabled to agree with it.
        radiogroupPassword->SetItemIndex(0);
        editNewPassword->setEnabled(true);
        editRetypePassword->setEnabled(true);
        return;
    }
    try {
        if (choice == 1) {
            m_lock.Clear();
        } else {
            // Length is tested before the comparison, so a short password is reported as short
            // even when the retyped one differs too.
            if (editNewPassword->text().size() < PasswordLock::MinimumLength) {
                MessageBoxPort::error(this, QStringLiteral("\"New Password\" must have at least 6 digits."));
                return;
            }
            if (editNewPassword->text() != editRetypePassword->text()) {
                MessageBoxPort::error(this, QStringLiteral("\"New Password\" and \"Retype Password\" do not match."));
                return;
            }
            m_lock.Store(editNewPassword->text());
        }
    } catch (const std::exception& error) {
        // Clearing and storing share this handler. A failure in either returns before the setting
        // below is touched.
        MessageBoxPort::error(this, entry + QStringLiteral(": The password could not be stored (")
                                        + QString::fromStdString(error.what()) + QStringLiteral(")."));
        return;
    }
    if (!SettingsWriteGuard::attempt(this, [&] { m_settings.setPasswordOff(choice); }))
        return;
    MessageBoxPort::information(this, entry + QStringLiteral(": Password has been changed."));
    // The change is stored; the dialog stays open, so OK or Cancel still decide about what
    // was typed on the other pages.
    for (QLineEdit* edit : {editCurrentPassword, editNewPassword, editRetypePassword})
        edit->clear();
    // Needed besides the clear() calls: clearing an already empty box emits no textChanged. When
    // the first password has just been set, the current password box was empty all along, and
    // Accept would otherwise stay enabled.
    bbtnAccept->setEnabled(false);
}

QWidget* TOptionsForm::headingsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    QFormLayout* form = groupForm(layout, QStringLiteral(" Product (Service) Aliases "));
    const std::array<QString, 6> labels{QStringLiteral("Quantity"), QStringLiteral("Part No."),
                                        QStringLiteral("Product"),  QStringLiteral("Description"),
                                        QStringLiteral("Unit Price"), QStringLiteral("Total")};
    for (std::size_t i = 0; i < headings.size(); ++i) {
        headingEdits[i] = addEdit(form, labels[i], m_settings.headingText(headings[i]));
        // textChanged, unlike textEdited, also fires for setText, so the headings that a statement
        // type fills in below are stored by this same handler. It writes on every keystroke.
        connect(headingEdits[i], &QLineEdit::textChanged, this, [this, i](const QString& text) {
            SettingsWriteGuard::attempt(
                this, [&] { m_settings.setHeadingText(headings[i], AnsiText::fromQString(text)); });
        });
    }
    radiogroupBusinessType = new TRadioGroup(QStringLiteral(" Statement Type "));
    radiogroupBusinessType->SetItems({"Product  Invoice", "Service Invoice", "Purchase Order"});
    radiogroupBusinessType->SetItemIndex(m_settings.businessType());
    form->addRow(radiogroupBusinessType);
    connect(radiogroupBusinessType, &TRadioGroup::Click, this, [this](int index) {
        // The type already chosen keeps the settings and headings as they are.
        if (index == m_settings.businessType())
            return;
        // The item order has to follow the values of BusinessType, since the index is cast
        // directly.
        const auto type = static_cast<BusinessType>(index);
        if (!SettingsWriteGuard::attempt(
                this, [&] { BusinessTypePresets::apply(m_settings.file(), type, SettingsDialog::Options); }))
            return;
        // Reached only when the preset has been written. Each setText that changes a box runs its
        // handler above and stores the heading.
        const BusinessTypePresets::Headings texts = BusinessTypePresets::headings(type);
        for (std::size_t i = 0; i < headingEdits.size(); ++i)
            headingEdits[i]->setText(qs(texts[i]));
    });
    return page;
}

QWidget* TOptionsForm::selectionsPage()
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    dueItems = new TSelectionListEditor(QStringLiteral(" Invoice Terms "), m_dueItems,
                                        SettingsDialog::Options, {"PAID", "NONE"});
    shipItems = new TSelectionListEditor(QStringLiteral(" Ship Via"), m_shipItems, SettingsDialog::Options, {});
    // Loading comes before ShowEntries so that the editors have entries to show. A list that fails
    // to load is reported and the page is still built.
    for (SelectionList* list : {&m_dueItems, &m_shipItems})
        loadList(*list);
    dueItems->ShowEntries();
    shipItems->ShowEntries();
    layout->addWidget(dueItems);
    layout->addWidget(shipItems);
    return page;
}

QWidget* TOptionsForm::formatsPage()
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    radiogroupDateFormat = new TRadioGroup(QStringLiteral(" Date  Format "));
    radiogroupDateFormat->SetItems(SettingsCatalogue::dateFormatSamples(Clock::today()));
    // The stored format is looked up in the table that the click handler indexes, so
    // dateFormatSamples has to return its samples in the same order.
    const auto stored = std::find(SettingsCatalogue::dateFormats.begin(), SettingsCatalogue::dateFormats.end(),
                                  m_settings.dateFormat());
    radiogroupDateFormat->SetItemIndex(static_cast<int>(stored - SettingsCatalogue::dateFormats.begin()));
    connect(radiogroupDateFormat, &TRadioGroup::Click, this, [this](int index) {
        SettingsWriteGuard::attempt(this, [&] {
            m_settings.setDateFormat(SettingsCatalogue::dateFormats.at(static_cast<std::size_t>(index)));
        });
    });
    radiogroupCustomerFormat = new TRadioGroup(QStringLiteral(" Customer ID Format "));
    radiogroupCustomerFormat->SetItems({SettingsCatalogue::customerIdFormats.begin(),
                                        SettingsCatalogue::customerIdFormats.end()});
    radiogroupCustomerFormat->SetItemIndex(m_settings.customerIdFormat());
    connect(radiogroupCustomerFormat, &TRadioGroup::Click, this,
            [this](int index) { SettingsWriteGuard::attempt(this, [&] { m_settings.setCustomerIdFormat(index); }); });
    radiogroupUnitCostFormat = new TRadioGroup(
        QStringLiteral(" Unit Cost Format (for costs less than ")
        + qs(Format::formatMoney(0.01L)) + QStringLiteral(") "));
    std::vector<std::string> costs;
    // One amount is shown with 2, 3, 4 and 5 decimals, so item 0 means two decimals. A stored 3
    // selects item 1, and clicking item 1 stores 1 + 2 = 3. Stored values below 2 are shown as two
    // decimals, which also keeps the index from going negative.
    for (int decimals = 2; decimals <= 5; ++decimals)
        costs.push_back(Format::formatMoney(0.00765L, decimals));
    radiogroupUnitCostFormat->SetItems(costs);
    radiogroupUnitCostFormat->SetItemIndex(std::max(m_settings.unitCostDecimals(), 2) - 2);
    connect(radiogroupUnitCostFormat, &TRadioGroup::Click, this,
            [this](int index) { SettingsWriteGuard::attempt(this, [&] { m_settings.setUnitCostDecimals(index + 2); }); });
    auto* serial = new QGroupBox(QStringLiteral(" Use Serial Invoice Number Format "));
    auto* serialForm = new QFormLayout(serial);
    auto* serialChoice = new QHBoxLayout;
    auto* noSerial = new QRadioButton(QStringLiteral("No"));
    radiobtnSerialInvoices = new QRadioButton(QStringLiteral("Yes"));
    serialChoice->addWidget(noSerial);
    serialChoice->addWidget(radiobtnSerialInvoices);
    (m_settings.serialInvoices() ? radiobtnSerialInvoices : noSerial)->setChecked(true);
    editStartingInvoiceNumber = new QLineEdit(qs(m_settings.startingInvoiceText()));
    serialForm->addRow(serialChoice);
    serialForm->addRow(QStringLiteral("Starting Invoice Number"), editStartingInvoiceNumber);
    // The starting number and its caption are there only while serial numbering is chosen.
    const auto showStartingNumber = [serialForm, this](bool serialNumbers) {
        serialForm->setRowVisible(editStartingInvoiceNumber, serialNumbers);
    };
    // The button was checked before the signal is connected, so the first state has to be applied
    // by hand. The row must already be in the form, as setRowVisible finds it by its field.
    showStartingNumber(radiobtnSerialInvoices->isChecked());
    // Watching "Yes" alone is enough: both buttons have the group box as parent, so choosing "No"
    // unchecks "Yes" and toggles it.
    connect(radiobtnSerialInvoices, &QRadioButton::toggled, this, showStartingNumber);
    connect(editStartingInvoiceNumber, &QLineEdit::editingFinished, this,
            &TOptionsForm::editStartingInvoiceNumberExit);
    layout->addWidget(radiogroupDateFormat);
    auto* right = new QVBoxLayout;
    right->addWidget(radiogroupCustomerFormat);
    right->addWidget(radiogroupUnitCostFormat);
    right->addWidget(serial);
    layout->addLayout(right);
    return page;
}

void TOptionsForm::editStartingInvoiceNumberExit()
{
    // An empty result means the number is accepted. Otherwise the check supplies both the message
    // and the text that replaces the entry.
    if (const std::optional<StartingNumberCheck::Refusal> refusal =
            StartingNumberCheck::refusal(ansi(editStartingInvoiceNumber), m_settings)) {
        MessageBoxPort::error(this, qs(refusal->message));
        editStartingInvoiceNumber->setText(qs(refusal->replacement));
    }
}

QWidget* TOptionsForm::wizardPage()
{
    // Kept as a member and returned as the page itself, which lets PageControl1Change recognise
    // the Wizard page by comparing pointers.
    PageControl2 = new QTabWidget;
    auto* steps = new QWidget;
    auto* stepPage = new QVBoxLayout(steps);
    auto* replaced = new QGroupBox(QStringLiteral(" Replace Wizard Step With Default "));
    auto* stepLayout = new QVBoxLayout(replaced);
    stepPage->addWidget(replaced);
    // A doubled "&&" shows as one "&"; a single one would mark a keyboard shortcut. The captions
    // follow the order of SettingsCatalogue::replaceableSteps.
    const std::array<QString, 7> captions{
        QStringLiteral("Automatically Open Last Used Customer File"), QStringLiteral("Automatically Open Last Used Product File"),
        QStringLiteral("Bill-To Name Same as Customer Name"),       QStringLiteral("Skip Viewing Invoice Items"),
        QStringLiteral("Use the Default Invoice Statement Settings"), QStringLiteral("Use the Default Shipping && Credits"),
        QStringLiteral("Use the Default User Defined Invoice Messages")};
    for (std::size_t i = 0; i < stepBoxes.size(); ++i) {
        // The box index is not the step number; the table translates it, here for the state shown
        // and again when OK writes the boxes back.
        const int step = SettingsCatalogue::replaceableSteps[i];
        stepBoxes[i] = new QCheckBox(captions[i]);
        stepBoxes[i]->setChecked(m_settings.isStepReplaced(step));
        stepLayout->addWidget(stepBoxes[i]);
        // clicked comes only from the user, so boxes ticked from the settings give no warning. The
        // step is captured by value because it is local to the loop. Nothing is stored here; OK
        // does that.
        connect(stepBoxes[i], &QCheckBox::clicked, this, [this, step](bool checked) {
            if (checked)
                MessageBoxPort::show(this, {QStringLiteral("Warning"),
                                            QStringLiteral("This will remove Step %1 from the invoicing\n\rsequence. Default Values will be used.").arg(step),
                                            QMessageBox::Warning, QMessageBox::Ok});
        });
    }
    cbStepbyStep = new QCheckBox(QStringLiteral("Show Step-by-Step Instructions to User?"));
    cbStepbyStep->setChecked(m_settings.showInstructions());
    stepPage->addWidget(cbStepbyStep);
    auto* defaults = new QWidget;
    auto* defaultsLayout = new QVBoxLayout(defaults);
    QFormLayout* messages = groupForm(defaultsLayout, QStringLiteral(" Messages "));
    QFormLayout* taxes = groupForm(defaultsLayout, QStringLiteral(" Tax (or Interest) Names "));
    QFormLayout* form = groupForm(defaultsLayout, QStringLiteral(" Select Lists "));
    QFormLayout* costs = groupForm(defaultsLayout, QStringLiteral(" Standard Costs "));
    editNotations = addEdit(messages, QStringLiteral("Notes"), m_settings.notation());
    editStatement = addEdit(messages, QStringLiteral("Statement"), m_settings.statementMessage());
    taxNames[0] = addEdit(taxes, QStringLiteral("Tax 1 Name"), m_settings.taxName(1));
    taxNames[1] = addEdit(taxes, QStringLiteral("Tax 2 Name"), m_settings.taxName(2));
    // Adds a labelled box to the Select Lists group and selects the stored value in it. The outer
    // lambda may capture locals by reference, as it is used only inside this method; the connected
    // one outlives the method and takes just this.
    const auto combo = [&](const QString& label, const std::vector<std::string>& items, const std::string& current) {
        auto* box = new QComboBox;
        for (const std::string& item : items)
            box->addItem(qs(item));
        // A stored value that is not among the items gives -1, and the box then shows no
        // selection.
        box->setCurrentIndex(box->findText(qs(current)));
        form->addRow(label, box);
        // activated is sent for the user's choices only, so selecting the stored value above does
        // not mark the defaults as modified.
        connect(box, &QComboBox::activated, this, [this] { noteDefaultsModified(); });
        return box;
    };
    comboInvoiceType = combo(QStringLiteral("Invoice Type"),
                             {"INVOICE", "ESTIMATE", "RECEIPT", "QUOTE", "STATEMENT", "NOT A BILL"},
                             m_settings.defaultInvoiceType());
    // Needs the entries that selectionsPage has loaded; after a failed load the box is empty.
    comboDueItems = combo(QStringLiteral("Terms"), m_dueItems.entries(), m_settings.defaultTerms());
    comboShipItems = combo(QStringLiteral("Ship Via"), m_shipItems.entries(), m_settings.defaultCarrier());
    editShipCosts = addEdit(costs, QStringLiteral("Shipping"), m_settings.defaultShipCost());
    editDeposit = new QDoubleSpinBox;
    // Set before the value: a new spin box ends at 99.99 and would cut a stored 100 down to that.
    editDeposit->setRange(0, 100);
    editDeposit->setDecimals(2);
    // Text that is no number counts as 0, and a number outside 0 to 100 is moved to the nearer
    // bound by the box.
    editDeposit->setValue(static_cast<double>(Format::tryStrToFloat(m_settings.defaultDepositText()).value_or(0)));
    costs->addRow(QStringLiteral("Deposit %"), editDeposit);
    for (QLineEdit* edit : {editNotations, editStatement, taxNames[0], taxNames[1], editShipCosts})
        connect(edit, &QLineEdit::textEdited, this, [this] { noteDefaultsModified(); });
    // Comes on top of the handler that marks the defaults. Changing either the cost or the carrier
    // alters which charge belongs to which carrier, so both set the flag that writeOkSettings
    // looks at.
    connect(editShipCosts, &QLineEdit::textEdited, this, [this] { m_standardShippingEdited = true; });
    connect(comboShipItems, &QComboBox::activated, this, [this] { m_standardShippingEdited = true; });
    // valueChanged also fires when code sets the value; the focus test lets only the user's own
    // changes mark the defaults.
    connect(editDeposit, &QDoubleSpinBox::valueChanged, this, [this] {
        if (editDeposit->hasFocus())
            noteDefaultsModified();
    });
    connect(editShipCosts, &QLineEdit::editingFinished, this, &TOptionsForm::editShipCostsExit);
    PageControl2->addTab(steps, QStringLiteral("Step Actions"));
    PageControl2->addTab(defaults, QStringLiteral("Default Values"));
    return PageControl2;
}

QWidget* TOptionsForm::specialPage()
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    radiogroupRegional = new TRadioGroup(QStringLiteral(" Regional Setting "));
    radiogroupRegional->SetItems({SettingsCatalogue::regions.begin(), SettingsCatalogue::regions.end()});
    // The selected item is the stored region's position in the same list that supplies the items.
    // OK writes back the item's text, not its index.
    const auto region = std::find(SettingsCatalogue::regions.begin(), SettingsCatalogue::regions.end(),
                                  m_settings.region());
    radiogroupRegional->SetItemIndex(static_cast<int>(region - SettingsCatalogue::regions.begin()));
    auto* words = new QGroupBox(QStringLiteral(" Translate Strings to Customer's Language "));
    auto* form = new QFormLayout(words);
    const std::array<QString, 10> labels{QStringLiteral("Number"), QStringLiteral("Date"), QStringLiteral("Terms"),
                                         QStringLiteral("Subtotal"), QStringLiteral("Credit"), QStringLiteral("Account"),
                                         QStringLiteral("Balance"), QStringLiteral("Estimate"), QStringLiteral("Total Due"),
                                         QStringLiteral("Shipping")};
    // Each box is tied to its word by index alone, the same way writeOkSettings reads it back.
    for (std::size_t i = 0; i < translatedWords.size(); ++i)
        translationEdits[i] = addEdit(form, labels[i], m_settings.translation(translatedWords[i]));
    layout->addWidget(radiogroupRegional);
    layout->addWidget(words);
    return page;
}

bool TOptionsForm::editShipCostsExit()
{
    // An empty result means the cost is accepted. The method returns true for that and false for a
    // refusal; the editingFinished signal ignores the value, while bbtnOKClick stops on false.
    const std::optional<std::string> refusal = ShippingCostCheck::refusal(ansi(editShipCosts));
    if (refusal) {
        // Set before the box takes the focus, which finishes the edit once more.
        editShipCosts->setText(QStringLiteral("0.00"));
        MessageBoxPort::error(this, qs(*refusal));
    }
    return !refusal;
}

// The order is cost, settings, lists, close. A refusal ends this click although the cost box then
// already holds "0.00"; pressing OK again checks that text.
void TOptionsForm::bbtnOKClick()
{
    // OK may come before the cost's field is left: a refused cost is shown first.
    if (!editShipCostsExit())
        return;
    // A setting that cannot be written is reported and the dialog stays open.
    if (!SettingsWriteGuard::attempt(this, [this] { writeOkSettings(); }))
        return;
    // Saved after the settings, so by the time a list fails the settings are already written. If
    // the first list throws, the second is not tried. The dialog stays open, and another OK writes
    // settings and lists again.
    try {
        m_dueItems.save();
        m_shipItems.save();
    } catch (const IoError& error) {
        MessageBoxPort::error(this, QString::fromStdString(error.what()));
        return;
    }
    accept();
}

void TOptionsForm::noteDefaultsModified()
{
    // Stored with the edit itself and not left to OK; a failed write is handled by the guard and
    // does not interrupt the typing.
    SettingsWriteGuard::attempt(this, [this] { m_settings.setDefaultsModified(true); });
}

// Writes what the pages have been holding since they were built. bbtnOKClick runs it inside the
// write guard and only after the shipping cost has been accepted. What is stored at once
// elsewhere, such as headings and formats, is not repeated here.
void TOptionsForm::writeOkSettings()
{
    for (std::size_t i = 0; i < headerLines.size(); ++i)
        m_settings.setHeaderText(headerLines[i], ansi(companyEdits[i]));
    // Index 1 is "Always"; the box positions are those given in invoiceFormPage.
    m_settings.setShowShipping(showCombos[0]->currentIndex() == 1);
    m_settings.setShowCredits(showCombos[1]->currentIndex() == 1);
    m_settings.setShowTax1(showCombos[2]->currentIndex() == 1);
    m_settings.setShowTax2(showCombos[3]->currentIndex() == 1);
    m_settings.setCustomerAlias(ansi(aliasEdits[0]));
    m_settings.setShippedAlias(ansi(aliasEdits[1]));
    m_settings.setTermsAlias(ansi(aliasEdits[2]));
    m_settings.setSerialInvoices(radiobtnSerialInvoices->isChecked());
    // Written whether or not serial numbering is chosen: hiding the row keeps its text, so the
    // number is there again when the user switches back.
    m_settings.setStartingInvoice(ansi(editStartingInvoiceNumber));
    for (std::size_t i = 0; i < stepBoxes.size(); ++i)
        m_settings.setStepReplaced(SettingsCatalogue::replaceableSteps[i], stepBoxes[i]->isChecked());
    m_settings.setShowInstructions(cbStepbyStep->isChecked());
    m_settings.setNotation(ansi(editNotations));
    m_settings.setStatementMessage(ansi(editStatement));
    m_settings.setTaxName(1, ansi(taxNames[0]));
    m_settings.setTaxName(2, ansi(taxNames[1]));
    m_settings.setDefaultInvoiceType(AnsiText::fromQString(comboInvoiceType->currentText()));
    m_settings.setDefaultTerms(AnsiText::fromQString(comboDueItems->currentText()));
    m_settings.setDefaultCarrier(AnsiText::fromQString(comboShipItems->currentText()));
    // The default cost is written on each OK, but the charge kept for the carrier only when the
    // cost or the carrier was changed in this dialog. Otherwise pressing OK would replace a charge
    // recorded for that carrier with an unchanged default.
    m_settings.setDefaultShipCost(ansi(editShipCosts));
    // The standard cost set here is the charge last entered for the standard carrier, which
    // the wizard offers when that carrier is chosen.
    if (m_standardShippingEdited)
        m_settings.setShippingCharge(AnsiText::fromQString(comboShipItems->currentText()), ansi(editShipCosts));
    m_settings.setDefaultDeposit(Format::floatToStr(static_cast<long double>(editDeposit->value())));
    // ItemIndex() is negative when nothing is selected; the stored region then stays as it is.
    if (radiogroupRegional->ItemIndex() >= 0)
        m_settings.setRegion(AnsiText::fromQString(radiogroupRegional->itemText(radiogroupRegional->ItemIndex())));
    for (std::size_t i = 0; i < translatedWords.size(); ++i)
        m_settings.setTranslation(translatedWords[i], ansi(translationEdits[i]));
    // Carries the value read at construction unless the company box was edited since, so an
    // untouched name leaves the setting unchanged.
    m_settings.setCompanyModified(m_companyModified);
}

} // namespace bexa

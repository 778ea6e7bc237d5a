/*
 * Runs a paged setup dialog over a settings model, a password lock and a mail server store. The
 * constructor builds the pages and calls FormCreate, which fills most fields from m_model.read();
 * the first showEvent then loads the two lists, the column headings and the unit cost choice.
 * Headings, business type, date and unit cost formats and the password go out through write() as
 * soon as the user changes or accepts them. The other settings stay in the widgets until Finish,
 * where collect() lays them over the values read and m_model.finish() takes the result. Mail
 * server fields go to their own store after that, and Not Now closes without calling finish().
 */
#include "toolbar/TInitializeForm.h"

#include "options/ShippingCostCheck.h"
#include "options/TSelectionListEditor.h"
#include "platform/core/Clock.h"
#include "platform/core/Formatting.h"
#include "platform/core/IoError.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/ScreenCentre.h"
#include "platform/gui/SettingsWriteGuard.h"
#include "platform/gui/UnstorableLetters.h"
#include "mail/MailSecurity.h"
#include "toolbar/FormFont.h"
#include "widgets/MailServerStore.h"
#include "widgets/TRotate3DLabel.h"
#include "widgets/TWizardLink.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <stdexcept>
#include <vector>

namespace bexa {
namespace {

// The model keeps narrow text while the widgets hold QString; this function and fromEdit are the
// two directions of that crossing.
QString ansi(std::string_view text)
{
    return AnsiText::toQString(text);
}

// The way back to narrow text. bbtnFinishClick runs UnstorableLetters over the name and message
// edits before collect() converts them here.
std::string fromEdit(const QLineEdit* edit)
{
    return AnsiText::fromQString(edit->text());
}

// The caption a form shows beside an edit.
QString fieldLabel(QLineEdit* edit)
{
    // The form must be the parent widget's own layout. One nested inside another layout fails the
    // cast, and the edit's object name is returned instead of a caption.
    const auto* form = qobject_cast<const QFormLayout*>(edit->parentWidget()->layout());
    const auto* label = form ? qobject_cast<const QLabel*>(form->labelForField(edit)) : nullptr;
    return label ? label->text() : edit->objectName();
}

// The edit starts without a parent. It is adopted by the widget the form lies on, or, where the
// form is placed later as in pageWizard, when addLayout attaches the form.
QLineEdit* addEdit(QFormLayout* form, const QString& label)
{
    auto* edit = new QLineEdit;
    form->addRow(label, edit);
    return edit;
}

// A titled group of radio items, numbered from 0, in the given number of columns.
QButtonGroup* radioItems(QGroupBox* box, const QStringList& items, int columns = 1)
{
    auto* group = new QButtonGroup(box);
    auto* grid = new QGridLayout(box);
    // Rounds up so that a last, shorter column still fits: 7 items in 2 columns give (7 + 1) / 2 =
    // 4 rows. An empty list gives 0 rows, but then the loop that divides by it does not run.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], box);
        // The id is the item's position, so checkedId() and idClicked can be used directly as an
        // item number.
        group->addButton(radio, i);
        // Fills downwards, column by column: with 4 rows, item 5 lands in row 1 of column 1.
        grid->addWidget(radio, i % rows, i / rows);
    }
    return group;
}

// Checks the item without running its click handler; -1 clears the choice.
void selectItem(QButtonGroup* group, int item)
{
    const QSignalBlocker blocker(group);
    // An exclusive group refuses to uncheck its checked button, so exclusiveness is lifted while
    // -1 clears the choice. For a real item it stays on, and checking the new button releases the
    // old one.
    group->setExclusive(item >= 0);
    for (QAbstractButton* button : group->buttons())
        button->setChecked(group->id(button) == item);
    group->setExclusive(true);
}

QString currency(long double value, int decimals)
{
    return ansi(Format::formatMoney(value, decimals));
}

// First wording of the four check boxes. editTaxNameExit later puts the user's own tax names into
// the two tax captions.
QString alwaysShownCaption(const QString& item)
{
    return QStringLiteral("The \"%1\" should always be shown, even if zero").arg(item);
}

// A text that is not in the box gives index -1, which leaves nothing chosen; collect() then keeps
// the value that was read.
void selectText(QComboBox* box, std::string_view text)
{
    box->setCurrentIndex(box->findText(ansi(text)));
}

} // namespace

// The model is built before the body runs because pageSelections hands its lists to the editors.
// The model and the lock both get the same default settings file name.
TInitializeForm::TInitializeForm(QWidget* parent)
    : QDialog(parent)
    , m_model(IniFile(SettingsCatalogue::defaultFileName()))
    , m_lock(SettingsCatalogue::defaultFileName())
{
    setWindowTitle(QStringLiteral("BexaWiz Setup"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(formFont());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* header = new QFrame;
    header->setFrameStyle(QFrame::Panel | QFrame::Raised);
    header->setFixedHeight(44);
    header->setStyleSheet(QStringLiteral("QFrame { background: navy; }"));
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(4, 2, 4, 2);
    Rotate3DLabel1 = new TRotate3DLabel;
    Rotate3DLabel1->SetCaption(QStringLiteral("BexaWiz 98 First-Time Setup"));
    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(22);
    title.setBold(true);
    Rotate3DLabel1->setFont(title);
    Rotate3DLabel1->SetColor(Qt::white);
    headerLayout->addWidget(Rotate3DLabel1, 1);
    auto* picture = new QLabel;
    picture->setPixmap(QPixmap(QStringLiteral(":/toolbar/pictures/setup.jpg")).scaled(38, 38));
    headerLayout->addWidget(picture);
    layout->addWidget(header);

    PageControl1 = new QStackedWidget;
    // A page's place in this list is its index, and WizardLink1Change shows index step - 1. Step 3
    // therefore shows pageInvoiceForm, a link that WizardLink1Change relies on; moving a page
    // means adjusting that test too.
    for (QWidget* page : {pageUserData(), pageTaxes(), pageInvoiceForm(), pageSelections(),
                          pageHeadings(), pageWizard(), pageFormats(), pageSecurity(), pageSpecial()})
        PageControl1->addWidget(page);
    layout->addWidget(PageControl1, 1);
    // The default term and carrier offer what the lists hold now, edits on earlier pages
    // included.
    connect(PageControl1, &QStackedWidget::currentChanged, this, [this] {
        // Connected after the pages were added, so adding the first page does not run this. Both
        // combo boxes already exist, as pageWizard has made them.
        fillDefaults(m_model.terms(), comboDueItems);
        fillDefaults(m_model.carriers(), comboShipItems);
    });

    auto* buttons = new QHBoxLayout;
    btnBack = new QPushButton(QStringLiteral("< Back"));
    btnNext = new QPushButton(QStringLiteral("Next > "));
    bbtnFinish = new QPushButton(QStringLiteral("Finish"));
    BitBtn2 = new QPushButton(QStringLiteral("Not Now"));
    BitBtn2->setToolTip(notNowText);
    for (QPushButton* button : {btnBack, btnNext, bbtnFinish, BitBtn2}) {
        // Push buttons in a QDialog are auto-default, so Enter in an edit could press one of these
        // and turn the page or finish. With this off, Enter just ends the editing of the field.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    // State for the first step; from then on WizardLink1Change sets these buttons.
    btnBack->setEnabled(false);
    bbtnFinish->setEnabled(false);

    WizardLink1 = new TWizardLink(this);
    WizardLink1->SetMaxSteps(10);
    WizardLink1->SetButtonBack(btnBack);
    WizardLink1->SetButtonNext(btnNext);
    // The Back and Next handlers only ask the link for another step. The page and the button
    // states follow from this signal, so they have one place to be set.
    connect(WizardLink1, &TWizardLink::OnChange, this, &TInitializeForm::WizardLink1Change);
    connect(btnBack, &QPushButton::clicked, this, &TInitializeForm::btnBackClick);
    connect(btnNext, &QPushButton::clicked, this, &TInitializeForm::btnNextClick);
    connect(bbtnFinish, &QPushButton::clicked, this, &TInitializeForm::bbtnFinishClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TInitializeForm::BitBtn2Click);

    // The form's own size, or larger where a page holds more than it has room for: a fixed
    // size smaller than the layout's minimum would squeeze the fields and cut their text.
    setFixedSize(QSize(471, 355).expandedTo(minimumSizeHint()));
    // Comes last because it fills widgets that the page builders create. It also shows its message
    // from here, so the user sees that before the dialog itself.
    FormCreate();
}

TInitializeForm::~TInitializeForm() = default;

// Like the other page builders, it returns a widget without a parent; adding it to PageControl1
// passes the ownership on.
QWidget* TInitializeForm::pageUserData()
{
    auto* group = new QGroupBox(QStringLiteral(" Please Enter Your Company  Data Below "));
    auto* form = new QFormLayout(group);
    editCompanyName = addEdit(form, QStringLiteral("Company Name"));
    // The captions count from 1 while the array counts from 0. In the stored header the company
    // name has place 0, so editAddress[i] belongs to header[i + 1].
    for (std::size_t i = 0; i < editAddress.size(); ++i)
        editAddress[i] = addEdit(form, QStringLiteral("Address%1").arg(i + 1));
    auto* mail = new QGroupBox(QStringLiteral(" Mail Server for Invoices "));
    auto* mailForm = new QFormLayout(mail);
    editMailServer = addEdit(mailForm, QStringLiteral("SMTP Server"));
    editMailServer->setPlaceholderText(QStringLiteral("smtp.example.com"));
    cboxMailSecurity = new QComboBox;
    // The item text doubles as the value: cboxMailSecurityChange parses it back, and Finish stores
    // it as it stands.
    for (std::string_view name : MailSecurity::names)
        cboxMailSecurity->addItem(ansi(name));
    mailForm->addRow(QStringLiteral("Security"), cboxMailSecurity);
    editMailPort = addEdit(mailForm, QStringLiteral("Port"));
    editMailUser = addEdit(mailForm, QStringLiteral("User"));
    // The activated signal comes only from a user's choice. FormCreate can therefore select the
    // stored security without this handler replacing the stored port.
    connect(cboxMailSecurity, &QComboBox::activated, this, &TInitializeForm::cboxMailSecurityChange);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(group);
    column->addWidget(mail);
    return page;
}

QWidget* TInitializeForm::pageTaxes()
{
    auto* group = new QGroupBox(QStringLiteral(" Taxes, Discounts && Credits "));
    auto* form = new QFormLayout(group);
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    editTax1Name = addEdit(form, QStringLiteral("The name of the primary tax (or discount) is..."));
    editTax2Name = addEdit(form, QStringLiteral("The name of the secondary tax (or discount) is..."));
    editShipCosts = addEdit(form, QStringLiteral("The shipping charge for the most common order is..."));
    editDeposit = new QSpinBox;
    // From 0, as the options dialog: a range from 1 would turn a stored 0 into a credit.
    editDeposit->setRange(0, 100);
    form->addRow(QStringLiteral("If a deposit is required on an order, the amount is likely to be [xx]%"), editDeposit);
    for (QLineEdit* edit : {editTax1Name, editTax2Name}) {
        connect(edit, &QLineEdit::editingFinished, this, &TInitializeForm::editTaxNameExit);
        // textEdited is not sent by setText, so filling the fields in FormCreate does not mark the
        // defaults as modified.
        connect(edit, &QLineEdit::textEdited, this, &TInitializeForm::ValuesModified);
    }
    connect(editShipCosts, &QLineEdit::textEdited, this, &TInitializeForm::ValuesModified);
    connect(editShipCosts, &QLineEdit::editingFinished, this, &TInitializeForm::editShipCostsExit);
    // A spin box reports setValue and the user's changes through the same signal. The focus tells
    // them apart: FormCreate sets the stored deposit before the dialog is shown, when the box has
    // no focus.
    connect(editDeposit, &QSpinBox::valueChanged, this, [this] {
        if (editDeposit->hasFocus())
            ValuesModified();
    });
    return group;
}

QWidget* TInitializeForm::pageInvoiceForm()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* aliases = new QGroupBox(QStringLiteral(" Invoice Print Aliases  "));
    auto* form = new QFormLayout(aliases);
    editCustomerAlias = addEdit(form, QStringLiteral("The \"Customer\" field will be identified as:"));
    editShipAlias = addEdit(form, QStringLiteral("The \"Shipping\" field will be identified using the term:"));
    editTermsAlias = addEdit(form, QStringLiteral("The \"(Invoice) Terms\" field will be referred to as:"));
    layout->addWidget(aliases);
    auto* defaults = new QGroupBox(QStringLiteral(" Invoice Defaults "));
    auto* boxes = new QVBoxLayout(defaults);
    cboxShowShipping = new QCheckBox(alwaysShownCaption(QStringLiteral("Shipping Costs")));
    cboxShowCredits = new QCheckBox(alwaysShownCaption(QStringLiteral("Applied Credits")));
    cboxShowTax1 = new QCheckBox(alwaysShownCaption(QStringLiteral("First Tax")));
    cboxShowTax2 = new QCheckBox(alwaysShownCaption(QStringLiteral("Second Tax")));
    for (QCheckBox* box : {cboxShowShipping, cboxShowCredits, cboxShowTax1, cboxShowTax2})
        boxes->addWidget(box);
    layout->addWidget(defaults);
    return page;
}

QWidget* TInitializeForm::pageSelections()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(QStringLiteral(
        "Edit the lists below to reflect your invoicing terms and shipping methods available"));
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* row = new QHBoxLayout;
    // The editors work on the model's own lists, which are still unloaded here. FormActivate loads
    // them later and has the editors show the entries. The terms come with a set of protected
    // entries, the carriers with none.
    dueItems = new TSelectionListEditor(QStringLiteral(" Invoice Terms "), m_model.terms(), SettingsDialog::Setup,
                                        {FirstTimeSetup::protectedTerms.begin(), FirstTimeSetup::protectedTerms.end()});
    shipItems = new TSelectionListEditor(QStringLiteral(" Ship Via"), m_model.carriers(), SettingsDialog::Setup, {});
    row->addWidget(dueItems);
    row->addWidget(shipItems);
    layout->addLayout(row);
    return page;
}

QWidget* TInitializeForm::pageHeadings()
{
    auto* group = new QGroupBox(QStringLiteral(
        " Select the type of invoice and set the column names that will appear on printed invoices "));
    auto* form = new QFormLayout(group);
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    comboboxInvoiceType = new QComboBox;
    // The order is part of the data: FormCreate selects by the stored number, and
    // radiogroupBusinessTypeChange casts the index to BusinessType. New items must keep to the
    // order of that enumeration.
    comboboxInvoiceType->addItems({QStringLiteral("Set BexaWiz to Create Product-Oriented Invoices"),
                                   QStringLiteral("Set BexaWiz to Create Service-Oriented Invoices"),
                                   QStringLiteral("Set BexaWiz to Create Purchase Orders")});
    form->addRow(comboboxInvoiceType);
    editQty = addEdit(form, QStringLiteral("Column name for the amount (quantity) of product or service"));
    editPartNumber = addEdit(form, QStringLiteral("Column name for the unique identifier for the product or service"));
    editProductName = addEdit(form, QStringLiteral("Column name for the product or service name"));
    editDescription = addEdit(form, QStringLiteral("Column name for the description of the product or service"));
    editUnitCost = addEdit(form, QStringLiteral("Column name for the unit pricing for  the product or service"));
    editTotal = addEdit(form, QStringLiteral("Column name for the total product or service charges"));
    // Each keystroke goes to the model at once, without waiting for Finish. The setText calls in
    // fillHeadings do not send textEdited, so showing a heading does not write it back.
    for (const auto& [edit, heading] : headingEdits()) {
        // The captures are given names of their own because structured bindings cannot be captured
        // directly before C++20.
        connect(edit, &QLineEdit::textEdited, this, [this, edit = edit, heading = heading] {
            write([&] { m_model.setHeading(heading, fromEdit(edit)); });
        });
    }
    connect(comboboxInvoiceType, &QComboBox::activated, this, &TInitializeForm::radiogroupBusinessTypeChange);
    return group;
}

QWidget* TInitializeForm::pageWizard()
{
    auto* group = new QGroupBox(QStringLiteral(" Default Actions "));
    auto* layout = new QVBoxLayout(group);
    // Caption i belongs to SettingsCatalogue::replaceableSteps[i], so the two must be kept in the
    // same order and length.
    const std::array<QString, 7> captions{
        QStringLiteral("Automatically Open Last Used Customer File"),
        QStringLiteral("Automatically Open Last Used Product File"),
        QStringLiteral("Bill-To Name Same as Customer Name"),
        QStringLiteral("Skip Viewing Invoice Items"),
        QStringLiteral("Use the Default Invoice Statement Settings"),
        QStringLiteral("Use the Default Shipping && Credits"),
        QStringLiteral("Use these Default User-Defined Invoice Messages")};
    layout->setSpacing(2);
    for (std::size_t i = 0; i < cbStep.size(); ++i) {
        cbStep[i] = new QCheckBox(captions[i]);
        // The name carries the step's number from the catalogue, not the position of the box in
        // cbStep.
        cbStep[i]->setObjectName(QStringLiteral("cbStep%1").arg(SettingsCatalogue::replaceableSteps[i]));
        layout->addWidget(cbStep[i]);
        // clicked comes from the user, not from setChecked, so the message in cbStepClick cannot
        // be set off while FormCreate fills the page.
        connect(cbStep[i], &QCheckBox::clicked, this, [this, i] { cbStepClick(i, true); });
    }
    auto* combos = new QHBoxLayout;
    comboInvoiceType = new QComboBox;
    for (std::string_view type : FirstTimeSetup::invoiceTypes)
        comboInvoiceType->addItem(ansi(type));
    comboDueItems = new QComboBox;
    // The two list boxes stay empty until FormActivate has loaded the terms and carriers.
    comboShipItems = new QComboBox;
    for (QComboBox* box : {comboInvoiceType, comboDueItems, comboShipItems}) {
        combos->addWidget(box);
        connect(box, &QComboBox::activated, this, &TInitializeForm::ValuesModified);
    }
    layout->addLayout(combos);
    auto* form = new QFormLayout;
    editNotations = addEdit(form, QStringLiteral("Notes"));
    editStatement = addEdit(form, QStringLiteral("Statement"));
    for (QLineEdit* edit : {editNotations, editStatement})
        connect(edit, &QLineEdit::textEdited, this, &TInitializeForm::ValuesModified);
    layout->addLayout(form);
    cbStepbyStep = new QCheckBox(QStringLiteral("Show Step-by-Step Instructions to User?"));
    layout->addWidget(cbStepbyStep);
    return group;
}

QWidget* TInitializeForm::pageFormats()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    radiogroupDateFormat = new QGroupBox(QStringLiteral(" BexaWiz will use the format selected below on all dates "));
    QStringList dates;
    // The captions show today's date in each format. Their position is what chooseDateFormat takes
    // and dateFormatItem returns, so the samples must not be sorted or filtered here.
    for (const std::string& sample : SettingsCatalogue::dateFormatSamples(Clock::today()))
        dates << ansi(sample);
    dateFormatItems = radioItems(radiogroupDateFormat, dates, 2);
    layout->addWidget(radiogroupDateFormat);
    auto* bottom = new QHBoxLayout;
    radiogroupUnitCostFormat = new QGroupBox(
        QStringLiteral(" Unit Cost Format (for costs less than %1) ").arg(currency(0.01L, 2)));
    // The captions are left blank until showEvent writes the sample prices. There must be at least
    // FirstTimeSetup::unitCostItems buttons, since that loop fetches a button for each number
    // below it.
    unitCostItems = radioItems(radiogroupUnitCostFormat, {QString(), QString(), QString(), QString()}, 2);
    bottom->addWidget(radiogroupUnitCostFormat, 3);
    auto* serial = new QVBoxLayout;
    cboxSerialInvoices = new QCheckBox(QStringLiteral("Serial Invoice Numbers"));
    editStartingInvoiceNumber = new QLineEdit;
    // The box holds the last number used: the next invoice is one more.
    auto* lastNumber = new QLabel(QStringLiteral("&Last Invoice Number Used"));
    lastNumber->setBuddy(editStartingInvoiceNumber);
    serial->addWidget(cboxSerialInvoices);
    serial->addWidget(lastNumber);
    serial->addWidget(editStartingInvoiceNumber);
    serial->addStretch();
    bottom->addLayout(serial, 2);
    layout->addLayout(bottom);
    // idClicked is sent for the user's clicks and not by selectItem, so showing the stored format
    // does not store it again.
    connect(dateFormatItems, &QButtonGroup::idClicked, this, [this](int item) {
        write([&] { m_model.chooseDateFormat(static_cast<std::size_t>(item)); });
    });
    connect(unitCostItems, &QButtonGroup::idClicked, this, [this](int item) {
        write([&] { m_model.chooseUnitCost(item); });
    });
    // Follows toggled, so the edit also reacts when the box is set from code.
    connect(cboxSerialInvoices, &QCheckBox::toggled, editStartingInvoiceNumber, &QLineEdit::setEnabled);
    connect(editStartingInvoiceNumber, &QLineEdit::editingFinished, this,
            &TInitializeForm::editStartingInvoiceNumberExit);
    return page;
}

QWidget* TInitializeForm::pageSecurity()
{
    auto* group = new QGroupBox(QStringLiteral(" Set the Password Protection "));
    auto* layout = new QHBoxLayout(group);
    auto* protection = new QGroupBox(QStringLiteral(" BexaWiz Password Protection "));
    // Item 0 is ON and item 1 is OFF. The password methods compare with 0, and bbtnAcceptClick
    // passes the number on to setPasswordOff, so the order must not change.
    radiogroupPassword = radioItems(protection, {QStringLiteral("Protection ON"), QStringLiteral("Protection OFF")});
    layout->addWidget(protection);
    auto* change = new QGroupBox(QStringLiteral(" Add or Edit Password "));
    auto* form = new QFormLayout(change);
    editCurrentPassword = addEdit(form, QStringLiteral("Current Password"));
    editNewPassword = addEdit(form, QStringLiteral("New Password"));
    editRetypePassword = addEdit(form, QStringLiteral("Retype Password"));
    for (QLineEdit* edit : {editCurrentPassword, editNewPassword, editRetypePassword})
        edit->setEchoMode(QLineEdit::Password);
    bbtnAccept = new QPushButton(QStringLiteral("&Accept Changes"));
    bbtnAccept->setAutoDefault(false);
    bbtnAccept->setEnabled(false);
    form->addRow(bbtnAccept);
    layout->addWidget(change);
    connect(radiogroupPassword, &QButtonGroup::idClicked, this, &TInitializeForm::radiogroupPasswordClick);
    // textChanged, unlike textEdited, also reports clear(), so emptying the field after a change
    // updates the Accept button as well.
    connect(editCurrentPassword, &QLineEdit::textChanged, this, &TInitializeForm::updatePasswordControls);
    connect(bbtnAccept, &QPushButton::clicked, this, &TInitializeForm::bbtnAcceptClick);
    return group;
}

QWidget* TInitializeForm::pageSpecial()
{
    auto* group = new QGroupBox(QStringLiteral(" Regional Setting "));
    QStringList regions;
    for (std::string_view region : SettingsCatalogue::regions)
        regions << ansi(region);
    // collect() reads the chosen button's text back as the region to store. The captions must
    // therefore remain the catalogue's names; a translated caption would be stored as the value.
    radiogroupRegional = radioItems(group, regions);
    return group;
}

// Sets the port to suit the chosen security. PortAfterChoice gets the port now in the field, or no
// value when the text is not a port number. Also called by bbtnFinishClick to replace such a text.
void TInitializeForm::cboxMailSecurityChange()
{
    const TSecurity chosen = MailSecurity::Parse(cboxMailSecurity->currentText().toStdString())
                                 .value_or(TSecurity::secSTARTTLS);
    editMailPort->setText(
        QString::number(MailSecurity::PortAfterChoice(chosen, MailSecurity::ParsePort(fromEdit(editMailPort)))));
}

// Fills the widgets that need neither the loaded lists nor the column headings; those wait for the
// first show. The signals wired for user edits mostly stay silent here, so steps that depend on
// them are called by hand.
void TInitializeForm::FormCreate()
{
    QApplication::beep();
    MessageBoxPort::show(this, {QStringLiteral("FIRST TIME USE"), pleaseSetupText, QMessageBox::Warning});
    PageControl1->setCurrentIndex(0);
    selectItem(radiogroupPassword, m_lock.IsPasswordSet() ? 0 : 1);
    updatePasswordControls();

    // Kept for the life of the dialog: FormActivate takes the default term and carrier from it,
    // and collect() uses it as the base of what Finish stores.
    m_read = m_model.read();
    cboxShowCredits->setChecked(m_read.showCredits);
    cboxShowTax1->setChecked(m_read.showTax1);
    cboxShowTax2->setChecked(m_read.showTax2);
    cboxShowShipping->setChecked(m_read.showShipping);
    comboboxInvoiceType->setCurrentIndex(m_read.businessType);
    const auto& regions = SettingsCatalogue::regions;
    const auto region = std::find(regions.begin(), regions.end(), m_read.region);
    // The distance from the start is the button's id, so the third region gives 2. An unknown
    // region gives -1 and leaves all buttons unchecked.
    selectItem(radiogroupRegional, region == regions.end() ? -1 : static_cast<int>(region - regions.begin()));
    cboxSerialInvoices->setChecked(m_read.serialInvoices);
    // Needed besides the toggled connection: a new box is already unchecked, so setting it to
    // false sends no signal and would leave the edit enabled.
    editStartingInvoiceNumber->setEnabled(m_read.serialInvoices);
    editNotations->setText(ansi(m_read.notation));
    editStatement->setText(ansi(m_read.statement));
    editTax1Name->setText(ansi(m_read.tax1Name));
    editTax2Name->setText(ansi(m_read.tax2Name));
    editCompanyName->setText(ansi(m_read.header[0]));
    for (std::size_t i = 0; i < editAddress.size(); ++i)
        editAddress[i]->setText(ansi(m_read.header[i + 1]));
    editCustomerAlias->setText(ansi(m_read.customerAlias));
    editShipAlias->setText(ansi(m_read.shippedAlias));
    editTermsAlias->setText(ansi(m_read.termsAlias));
    editShipCosts->setText(ansi(m_read.shipCost));
    editStartingInvoiceNumber->setText(ansi(m_read.startingInvoice));
    editDeposit->setValue(m_read.deposit);
    for (std::size_t i = 0; i < cbStep.size(); ++i) {
        cbStep[i]->setChecked(m_read.stepsReplaced[i]);
        // setChecked does not send clicked, so the combo boxes that depend on this tick are
        // enabled or disabled by hand. The false keeps the explaining message back.
        cbStepClick(i, false);
    }
    cbStepbyStep->setChecked(m_read.instructions);
    selectText(comboInvoiceType, m_read.invoiceType);
    // A stored format that matches none of the samples has no item, and no button is checked.
    const std::optional<std::size_t> date = m_model.dateFormatItem();
    selectItem(dateFormatItems, date ? static_cast<int>(*date) : -1);
    // setText does not send editingFinished, so the tax captions are brought up to date here.
    editTaxNameExit();
    const MailServerFields mail = MailServerStore::read();
    editMailServer->setText(mail.server);
    // A name that is not in the box leaves the current item as it is.
    cboxMailSecurity->setCurrentText(mail.security);
    editMailPort->setText(mail.port);
    editMailUser->setText(mail.user);
}

// The first show completes the filling. Later show events only reach the base class, so the user's
// choices are not overwritten with the values in m_read.
void TInitializeForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_activated)
        return;
    m_activated = true;
    ScreenCentre::place(*this);
    for (int item = 0; item < FirstTimeSetup::unitCostItems; ++item)
        unitCostItems->button(item)->setText(currency(0.00765L, item + 2));
    const int unitCost = m_model.unitCostItem();
    selectItem(unitCostItems, unitCost);
    // selectItem runs no click handler, so the item found is handed to the model here just as a
    // click would do.
    write([&] { m_model.chooseUnitCost(unitCost); });
    FormActivate();
}

void TInitializeForm::FormActivate()
{
    // Loaded once, so returning to the window keeps the user's unsaved list edits.
    loadList(m_model.terms(), dueItems, comboDueItems);
    loadList(m_model.carriers(), shipItems, comboShipItems);
    // Must follow loadList: selectText can find an entry only once the box holds it.
    selectText(comboDueItems, m_read.dueItems);
    selectText(comboShipItems, m_read.shipItems);
    fillHeadings();
    if (editQty->isVisible())
        editQty->setFocus();
}

// Loads one list and shows it in both its editor and its combo box. A failed load is reported and
// the setup goes on with the entries the list then holds.
void TInitializeForm::loadList(SelectionList& list, TSelectionListEditor* editor, QComboBox* defaults)
{
    try {
        list.load();
    } catch (const std::exception& error) {
        // The exception's text is taken to be in the system's own 8-bit encoding, not in the
        // form's ANSI conversion.
        MessageBoxPort::error(this, QString::fromLocal8Bit(error.what()));
    }
    editor->ShowEntries();
    fillDefaults(list, defaults);
}

// Refills the box without losing the user's choice, which is remembered as text because an entry's
// index may move when the list is edited.
void TInitializeForm::fillDefaults(const SelectionList& list, QComboBox* defaults)
{
    const QString chosen = defaults->currentText();
    defaults->clear();
    for (const std::string& entry : list.entries())
        defaults->addItem(ansi(entry));
    // Needed even when nothing was chosen: an empty combo box selects the first item added to it.
    // An entry since deleted gives -1, so no other entry silently takes its place.
    defaults->setCurrentIndex(defaults->findText(chosen));
}

// The single pairing of edits and headings, used both to store typed text and to show stored text.
// It copies the pointers, so it may be called only after pageHeadings has created the edits.
std::array<std::pair<QLineEdit*, Heading>, 6> TInitializeForm::headingEdits() const
{
    return {{{editQty, Heading::Qty},
             {editPartNumber, Heading::PartNumber},
             {editProductName, Heading::ProductName},
             {editDescription, Heading::Description},
             {editUnitCost, Heading::UnitCost},
             {editTotal, Heading::Total}}};
}

void TInitializeForm::fillHeadings()
{
    for (const auto& [edit, heading] : headingEdits())
        edit->setText(ansi(m_model.heading(heading)));
}

void TInitializeForm::btnBackClick()
{
    WizardLink1->PriorStep();
}

void TInitializeForm::btnNextClick()
{
    WizardLink1->NextStep();
}

// Brings the page and the buttons in line with the link's step. Steps count from 1 and pages from
// 0, hence step - 1.
void TInitializeForm::WizardLink1Change()
{
    const int step = WizardLink1->Step();
    PageControl1->setCurrentIndex(step - 1);
    // Finish is open at this one step, and Next is closed exactly there, so the two are not
    // offered together.
    bbtnFinish->setEnabled(step == pageCount - 1);
    btnNext->setEnabled(!bbtnFinish->isEnabled());
    btnBack->setEnabled(step > 1);
    // Step 3 shows the check boxes that quote the tax names, so the captions are renewed on
    // arrival.
    if (step == 3)
        editTaxNameExit();
}

// Passes changes to the settings through one guard. False means the action did not go through;
// bbtnAcceptClick and bbtnFinishClick then stop, while the handlers of single fields ignore it.
bool TInitializeForm::write(const std::function<void()>& action)
{
    return SettingsWriteGuard::attempt(this, action);
}

// Sets just the flag, and does so at once; the changed values themselves wait for Finish.
void TInitializeForm::ValuesModified()
{
    write([&] { m_model.settings().setDefaultsModified(true); });
}

// The index is the box's place in cbStep, while the tests below use the step number found for it
// in the catalogue. Steps other than 7 and 8 have no combo boxes to switch.
void TInitializeForm::cbStepClick(std::size_t index, bool byUser)
{
    const int step = SettingsCatalogue::replaceableSteps[index];
    const bool ticked = cbStep[index]->isChecked();
    if (step == 8) {
        comboDueItems->setEnabled(ticked);
        comboShipItems->setEnabled(ticked);
    } else if (step == 7) {
        comboInvoiceType->setEnabled(ticked);
    }
    // Said once: a box for each tick would stand in the way of the next clicks and keys.
    if (byUser && ticked && !m_killStepExplained) {
        m_killStepExplained = true;
        MessageBoxPort::show(this, {QStringLiteral("Kill Step"), killStepText, QMessageBox::Question});
    }
}

// Puts the typed tax names into the captions on the invoice page. An empty name leaves the caption
// as it was, so the general wording, or the last name given, stays.
void TInitializeForm::editTaxNameExit()
{
    const std::array<std::pair<QLineEdit*, QCheckBox*>, 2> taxes{{{editTax1Name, cboxShowTax1},
                                                                  {editTax2Name, cboxShowTax2}}};
    for (const auto& [edit, box] : taxes) {
        if (!edit->text().isEmpty())
            box->setText(QStringLiteral("The amount for \"%1\" should always be shown, even if zero").arg(edit->text()));
    }
}

// Returns whether the cost may be stored. A refused text is reported and replaced by 0.00, and the
// result is still false: Finish stops once to let the user see the new value, and a second press
// goes on.
bool TInitializeForm::editShipCostsExit()
{
    // The message box takes the focus from the edit, which sends editingFinished again. Without
    // this flag the same refused text would be reported a second time from inside the first call.
    if (m_checking)
        return true;
    const std::optional<std::string> error = ShippingCostCheck::refusal(fromEdit(editShipCosts));
    if (error) {
        m_checking = true;
        MessageBoxPort::error(this, ansi(*error));
        editShipCosts->setText(QStringLiteral("0.00"));
        m_checking = false;
    }
    return !error;
}

void TInitializeForm::editStartingInvoiceNumberExit()
{
    if (m_checking)
        return;
    // The model supplies both the message and the number to put back. m_checking guards against
    // the focus change here as it does for the shipping cost.
    if (const auto rejection = m_model.checkStartingNumber(fromEdit(editStartingInvoiceNumber))) {
        m_checking = true;
        MessageBoxPort::error(this, ansi(rejection->message));
        editStartingInvoiceNumber->setText(ansi(rejection->replacement));
        m_checking = false;
    }
}

void TInitializeForm::radiogroupBusinessTypeChange(int index)
{
    write([&] { m_model.chooseBusinessType(static_cast<BusinessType>(index)); });
    // The headings are read again because they may differ for the new type. After a failed write
    // this shows what the model holds.
    fillHeadings();
}

// A click here changes the controls only; the lock and the setting wait for Accept.
void TInitializeForm::radiogroupPasswordClick()
{
    updatePasswordControls();
    if (!m_lock.IsPasswordSet() && radiogroupPassword->checkedId() == 0)
        editNewPassword->setFocus();
}

void TInitializeForm::updatePasswordControls()
{
    // A current password is asked only when there is one; a change needs it, and without
    // one only turning protection on changes anything.
    const bool set = m_lock.IsPasswordSet();
    const bool on = radiogroupPassword->checkedId() == 0;
    editCurrentPassword->setEnabled(set);
    editNewPassword->setEnabled(on);
    editRetypePassword->setEnabled(on);
    // With a password set, Accept opens once the current one is typed, whether ON or OFF is
    // chosen. With none set, ON opens it at once, and OFF keeps it closed.
    bbtnAccept->setEnabled(set ? !editCurrentPassword->text().isEmpty() : on);
}

// Checks the current password first, then the new one, and clears the fields only after the change
// has gone through, so a refused attempt can be corrected and repeated.
void TInitializeForm::bbtnAcceptClick()
{
    if (m_lock.IsPasswordSet() && !m_lock.Verify(editCurrentPassword->text())) {
        QApplication::beep();
        MessageBoxPort::error(this, QStringLiteral("Current password not correct."));
        // A password is still set at this point, so the choice goes back to ON to match the lock.
        selectItem(radiogroupPassword, 0);
        updatePasswordControls();
        return;
    }
    const int position = radiogroupPassword->checkedId();
    const bool on = position == 0;
    // The new password is checked only when protection is turned on; turning it off needs none.
    // The length is that of the QString, counted in UTF-16 units.
    if (on && editNewPassword->text().size() < PasswordLock::MinimumLength) {
        MessageBoxPort::error(this, QStringLiteral("\"New Password\" must have at least %1 digits.")
                                        .arg(PasswordLock::MinimumLength));
        return;
    }
    if (on && editNewPassword->text() != editRetypePassword->text()) {
        MessageBoxPort::error(this, QStringLiteral("\"New Password\" and \"Retype Password\" do not match."));
        return;
    }
    // The lock changes before the setting, so an exception from Store or Clear leaves
    // setPasswordOff uncalled. It receives 0 for ON and 1 for OFF.
    const bool changed = write([&] {
        if (on)
            m_lock.Store(editNewPassword->text());
        else
            m_lock.Clear();
        m_model.settings().setPasswordOff(position);
    });
    if (!changed)
        return;
    for (QLineEdit* edit : {editCurrentPassword, editNewPassword, editRetypePassword})
        edit->clear();
    // Whether a password is set may have changed, so the fields and the button are worked out
    // anew.
    updatePasswordControls();
    MessageBoxPort::information(this, radiogroupPassword->button(position)->text()
                                          + QStringLiteral(": Password has been changed."));
    // The setup stays open, so Finish still writes the other pages.
}

// Starts from a copy of the values read, so that a choice left empty below keeps its former value.
// It stores nothing itself.
SetupValues TInitializeForm::collect() const
{
    SetupValues values = m_read;
    values.showCredits = cboxShowCredits->isChecked();
    values.showTax1 = cboxShowTax1->isChecked();
    values.showTax2 = cboxShowTax2->isChecked();
    values.showShipping = cboxShowShipping->isChecked();
    values.notation = fromEdit(editNotations);
    values.statement = fromEdit(editStatement);
    values.tax1Name = fromEdit(editTax1Name);
    values.tax2Name = fromEdit(editTax2Name);
    values.header[0] = fromEdit(editCompanyName);
    for (std::size_t i = 0; i < editAddress.size(); ++i)
        values.header[i + 1] = fromEdit(editAddress[i]);
    values.customerAlias = fromEdit(editCustomerAlias);
    values.shippedAlias = fromEdit(editShipAlias);
    values.termsAlias = fromEdit(editTermsAlias);
    for (std::size_t i = 0; i < cbStep.size(); ++i)
        values.stepsReplaced[i] = cbStep[i]->isChecked();
    values.startingInvoice = fromEdit(editStartingInvoiceNumber);
    // A stored region that is not one of the five stays as it is.
    if (const QAbstractButton* region = radiogroupRegional->checkedButton())
        values.region = AnsiText::fromQString(region->text());
    values.serialInvoices = cboxSerialInvoices->isChecked();
    // A box with nothing chosen keeps the value read.
    for (const auto& [box, value] : {std::pair{comboInvoiceType, &values.invoiceType},
                                     std::pair{comboDueItems, &values.dueItems},
                                     std::pair{comboShipItems, &values.shipItems}}) {
        if (box->currentIndex() >= 0)
            *value = AnsiText::fromQString(box->currentText());
    }
    // Taken as typed, so editShipCostsExit must have accepted the cost first, as bbtnFinishClick
    // makes sure.
    values.shipCost = fromEdit(editShipCosts);
    values.deposit = editDeposit->value();
    values.instructions = cbStepbyStep->isChecked();
    return values;
}

// Stores the setup in steps that can each stop it: the shipping cost, the letters that cannot be
// stored, then the write. The dialog closes only after all of them, so the user's entries stay in
// view after a refusal.
void TInitializeForm::bbtnFinishClick()
{
    // Finish may come before the cost's field is left: a refused cost is shown first.
    if (!editShipCostsExit())
        return;
    UnstorableLetters letters;
    // These are the edits with free text that collect() converts to narrow text. A new text field
    // should be added here too, or its letters go unchecked.
    std::vector<QLineEdit*> edits{editCompanyName};
    edits.insert(edits.end(), editAddress.begin(), editAddress.end());
    edits.insert(edits.end(), {editTax1Name, editTax2Name, editCustomerAlias, editShipAlias, editTermsAlias,
                               editNotations, editStatement});
    for (QLineEdit* edit : edits)
        letters.check(fieldLabel(edit), edit->text());
    if (!letters.confirmed(this))
        return;
    const SetupValues values = collect();
    // After a failed write the dialog stays open and the mail fields are not stored either.
    if (!write([&] { m_model.finish(values); }))
        return;
    // A blank server name skips this part, so the mail settings already stored remain as they
    // were.
    if (!editMailServer->text().trimmed().isEmpty()) {
        // A port that is no port number becomes the usual one of the security.
        if (!MailSecurity::ParsePort(fromEdit(editMailPort)))
            cboxMailSecurityChange();
        MailServerStore::write({editMailServer->text().trimmed(), cboxMailSecurity->currentText(),
                                editMailPort->text().trimmed(), editMailUser->text().trimmed()});
    }
    accept();
}

// Closes only on Ok. It does not call finish(), but neither does it take back what was already
// passed on through write(), such as headings or a date format.
void TInitializeForm::BitBtn2Click()
{
    QApplication::beep();
    const auto answer = MessageBoxPort::show(
        this, {QStringLiteral("Maybe Later"), notNowText, QMessageBox::Critical,
               QMessageBox::Ok | QMessageBox::Cancel});
    if (answer == QMessageBox::Ok)
        reject();
}

void TInitializeForm::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject at once on Escape. Going through BitBtn2Click asks the user first, as
    // the Not Now button does.
    if (event->key() == Qt::Key_Escape) {
        BitBtn2Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace bexa

/*
 * Lets the user adjust how invoices and envelopes print, storing each change as it is made; there
 * is no OK step that commits them together. The build methods create the tab pages and connect the
 * controls, FormActivate loads the stored values, and the show methods refresh a group of controls
 * for the current selection. Change handlers work out the selected item from the radio buttons or
 * combo box and write through save. Loading must not look like user input, so code that fills a
 * control whose signal also fires on program changes blocks that signal first.
 */
#include "invoice/TReportCustomizeForm.h"

#include "invoice/FontColorDialog.h"
#include "invoice/SettingFont.h"
#include "platform/core/ProgramFolder.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/HelpOpener.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/SettingsWriteGuard.h"
#include "report/DeviceMode.h"
#include "report/MetafilePicture.h"
#include "report/TMPrinterInfo.h"
#include "widgets/TUpDown.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <initializer_list>

namespace bexa {

namespace {

using ContentSection = CustomizeModel::ContentSection;

// Help topics of the pages, in page order.
constexpr std::array<int, 6> kPageTopics{26, 27, 29, 28, 31, 30};

// Indexed by the HeaderLine value, and the combo box position is cast back to HeaderLine, so the
// order must match that enum.
const QStringList kHeaderNames{QStringLiteral("Company"),  QStringLiteral("Address1"),
                               QStringLiteral("Address2"), QStringLiteral("Address3"),
                               QStringLiteral("Address4"), QStringLiteral("Address5")};
// The position is the radio button id, which contentSection casts to ContentSection; reordering
// the captions alone would make a button edit another section.
const QStringList kSectionNames{QStringLiteral("Bill To"),   QStringLiteral("Ship To"),
                                QStringLiteral("Line Items"), QStringLiteral("Notations"),
                                QStringLiteral("Statement Message"),
                                QStringLiteral("No. and Date")};
// Runs parallel to CustomizeModel::Columns: the same button id picks the caption here and the
// Heading there.
const QStringList kColumnNames{QStringLiteral("Quantity"),     QStringLiteral("Product ID"),
                               QStringLiteral("Product Name"), QStringLiteral("Description"),
                               QStringLiteral("Unit Cost"),    QStringLiteral("Discount"),
                               QStringLiteral("Total")};
// Parallel to cbSuppress, whose index is cast to SuppressedItem when a box is loaded or saved.
const QStringList kSuppressionCaptions{
    QStringLiteral("Invoice Number"), QStringLiteral("Shipping Method"),
    QStringLiteral("Customer ID"), QStringLiteral("Payment Terms"),
    QStringLiteral("Envelope Return Address")};

QString text(const std::string& ansi)
{
    return AnsiText::toQString(ansi);
}

QComboBox* booleanCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    // False must stay at index 0 and True at 1: the handlers test for index 1 and the show methods
    // select by these numbers.
    combo->addItems({QStringLiteral("False"), QStringLiteral("True")});
    return combo;
}

QSpinBox* spinEdit(int minimum, int maximum, QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    // QSpinBox pulls a later setValue into this range, so a stored number outside it is shown as
    // the nearest bound.
    spin->setRange(minimum, maximum);
    return spin;
}

// A group of radio buttons whose ids are their positions.
QGroupBox* radioGroup(const QString& caption, const QStringList& items, QButtonGroup*& buttons,
                      QWidget* parent)
{
    auto* group = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(group);
    // Owned by the group box and handed back through the reference parameter, so the caller's
    // pointer is valid as long as the box lives.
    buttons = new QButtonGroup(group);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], group);
        buttons->addButton(radio, i);
        layout->addWidget(radio);
    }
    // One button is checked from the start, so checkedId does not return -1 when the form first
    // reads a selection. The item list must therefore not be empty.
    buttons->button(0)->setChecked(true);
    return group;
}

// The font and colour of a setting on a control that shows text.
void applyFont(QWidget* widget, const FontSetting& setting)
{
    // The widget itself holds the current font and colour: shownFont reads them back from here
    // when a font dialog needs its starting values.
    widget->setFont(SettingFont::fontOf(setting));
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Text, SettingFont::colorOf(setting.color));
    widget->setPalette(palette);
}

FontSetting shownFont(const QWidget* widget)
{
    // Reads the same palette role that applyFont sets; the two must change together.
    return SettingFont::settingOf(widget->font(), widget->palette().color(QPalette::Text));
}

} // namespace

TReportCustomizeForm::TReportCustomizeForm(QWidget* parent)
    : QDialog(parent)
    , m_model(IniFile(SettingsCatalogue::defaultFileName()))
{
    setWindowTitle(QStringLiteral("Customize Invoice"));

    // Tabs are added in the order of the Page enum. ShowPage, the hiding of the contents tab and
    // kPageTopics all use the tab's position as the page number.
    PageControl1 = new QTabWidget(this);
    PageControl1->addTab(buildHeaderPage(), QStringLiteral("Invoice Header"));
    PageControl1->addTab(buildLogoPage(), QStringLiteral("Logo Graphic"));
    PageControl1->addTab(buildContentsPage(), QStringLiteral("Invoice Contents"));
    PageControl1->addTab(buildItemsPage(), QStringLiteral("Item Properties"));
    PageControl1->addTab(buildPrintPage(), QStringLiteral("Print Specifications"));
    PageControl1->addTab(buildEnvelopesPage(), QStringLiteral("Envelopes"));
    // Connected after the tabs exist, because adding the first tab already emits currentChanged.
    connect(PageControl1, &QTabWidget::currentChanged, this,
            &TReportCustomizeForm::PageControl1Change);

    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setDefault(true);
    // Closing needs no saving, since the handlers have already written each change.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    PopupMenu1 = new QMenu(this);
    connect(PopupMenu1->addAction(QStringLiteral("? &Help")), &QAction::triggered, this,
            &TReportCustomizeForm::showHelp);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives a position relative to the form, while popup expects screen coordinates.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &TReportCustomizeForm::showHelp);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);

    // The first tab is already current, so this call emits no currentChanged, and the help topic
    // has to be set by hand below.
    ShowPage(Page::InvoiceHeader);
    m_helpTopic = kPageTopics[0];
}

// ---- pages ----

QWidget* TReportCustomizeForm::buildHeaderPage()
{
    // Created without a parent; addTab takes ownership of the returned page.
    auto* page = new QWidget;
    auto* group = new QGroupBox(QStringLiteral(" Company Information Header "), page);
    cboxHeaderName = new QComboBox(group);
    cboxHeaderName->addItems(kHeaderNames);
    Edit1 = new QLineEdit(group);
    labelHeaderValue = new QLabel(group);
    SpinEdit1 = spinEdit(0, 720, group);
    SpinEdit2 = spinEdit(0, 10, group);
    cboxInvoiceVisible = booleanCombo(group);
    cboxEnvelopeVisible = booleanCombo(group);
    BitBtn1 = new QPushButton(group);

    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("Header Name"), cboxHeaderName);
    form->addRow(labelHeaderValue, Edit1);
    form->addRow(QStringLiteral("Tab Position"), SpinEdit1);
    form->addRow(QStringLiteral("Line Feeds"), SpinEdit2);
    form->addRow(QStringLiteral("Visible on Invoice"), cboxInvoiceVisible);
    form->addRow(QStringLiteral("Visible on Envelope"), cboxEnvelopeVisible);
    form->addRow(BitBtn1);
    (new QVBoxLayout(page))->addWidget(group);

    // activated and textEdited fire only on user input, whereas valueChanged also fires on
    // setValue. That is why showHeaderLine can set the combo boxes freely but must block the two
    // spin boxes.
    connect(cboxHeaderName, &QComboBox::activated, this,
            &TReportCustomizeForm::cboxHeaderNameChange);
    connect(Edit1, &QLineEdit::textEdited, this, &TReportCustomizeForm::Edit1Change);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TReportCustomizeForm::SpinEdit1Change);
    connect(SpinEdit2, &QSpinBox::valueChanged, this, &TReportCustomizeForm::SpinEdit2Change);
    connect(cboxInvoiceVisible, &QComboBox::activated, this,
            &TReportCustomizeForm::cboxInvoiceVisibleChange);
    connect(cboxEnvelopeVisible, &QComboBox::activated, this,
            &TReportCustomizeForm::cboxEnvelopeVisibleChange);
    connect(BitBtn1, &QPushButton::clicked, this, &TReportCustomizeForm::BitBtn1Click);
    return page;
}

QWidget* TReportCustomizeForm::buildLogoPage()
{
    auto* page = new QWidget;
    Image1 = new QLabel(page);
    // loadLogoPicture scales pictures to this size, so the preview box sets how large a logo is
    // shown.
    Image1->setFixedSize(200, 150);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::StyledPanel);
    editImageFileName = new QLineEdit(page);
    // Read-only because the name changes through chooseLogo, which first checks that the picture
    // loads. The visibility handlers store this text again, so it has to hold a usable name.
    editImageFileName->setReadOnly(true);
    BitBtn2 = new QPushButton(QStringLiteral("Browse for Image..."), page);
    SpinEdit3 = spinEdit(0, 1000, page);
    SpinEdit4 = spinEdit(0, 1000, page);
    cboxLogoInvoiceVisible = booleanCombo(page);
    cboxLogoEnvelopeVisible = booleanCombo(page);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Image File"), editImageFileName);
    form->addRow(BitBtn2);
    form->addRow(QStringLiteral("Top Position"), SpinEdit3);
    form->addRow(QStringLiteral("Left Position"), SpinEdit4);
    form->addRow(QStringLiteral("Visible on Invoice"), cboxLogoInvoiceVisible);
    form->addRow(QStringLiteral("Visible on Envelope"), cboxLogoEnvelopeVisible);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(Image1, 0, Qt::AlignTop);
    layout->addLayout(form);

    connect(BitBtn2, &QPushButton::clicked, this, &TReportCustomizeForm::BitBtn2Click);
    connect(SpinEdit3, &QSpinBox::valueChanged, this, &TReportCustomizeForm::SpinEdit3Change);
    connect(SpinEdit4, &QSpinBox::valueChanged, this, &TReportCustomizeForm::SpinEdit4Change);
    connect(cboxLogoInvoiceVisible, &QComboBox::activated, this,
            &TReportCustomizeForm::cboxLogoInvoiceVisibleChange);
    connect(cboxLogoEnvelopeVisible, &QComboBox::activated, this,
            &TReportCustomizeForm::cboxLogoEnvelopeVisibleChange);
    return page;
}

QWidget* TReportCustomizeForm::buildContentsPage()
{
    auto* page = new QWidget;
    auto* sections = new QGroupBox(QStringLiteral(" Invoice Sections "), page);
    radiogroupInvContents = radioGroup(QStringLiteral(" Section Name "), kSectionNames,
                                       invContentsButtons, sections);
    auto* valueGroup = new QGroupBox(QStringLiteral(" Section Value "), sections);
    RichEdit1 = new QTextEdit(valueGroup);
    // Only a preview of the section's text in its font; BitBtn4 and SpinEdit5 change how it
    // prints.
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    (new QVBoxLayout(valueGroup))->addWidget(RichEdit1);
    gboxTabPosition = new QGroupBox(sections);
    SpinEdit5 = spinEdit(0, 24, gboxTabPosition);
    (new QVBoxLayout(gboxTabPosition))->addWidget(SpinEdit5);
    BitBtn4 = new QPushButton(QStringLiteral("Select Font..."), sections);

    auto* right = new QVBoxLayout;
    right->addWidget(valueGroup);
    right->addWidget(gboxTabPosition);
    right->addWidget(BitBtn4);
    auto* layout = new QHBoxLayout(sections);
    layout->addWidget(radiogroupInvContents);
    layout->addLayout(right);
    (new QVBoxLayout(page))->addWidget(sections);

    // idClicked comes from user clicks and not from setChecked, so the initial selection made in
    // radioGroup does not reach showSection before the form is loaded.
    connect(invContentsButtons, &QButtonGroup::idClicked, this, [this] { showSection(); });
    connect(SpinEdit5, &QSpinBox::valueChanged, this, &TReportCustomizeForm::SpinEdit5Change);
    connect(BitBtn4, &QPushButton::clicked, this, &TReportCustomizeForm::BitBtn4Click);
    return page;
}

QWidget* TReportCustomizeForm::buildItemsPage()
{
    auto* page = new QWidget;
    auto* columns = new QGroupBox(QStringLiteral(" Columns "), page);
    radiogroupColumnNames = radioGroup(QStringLiteral(" Column Name "), kColumnNames,
                                       columnButtons, columns);
    gboxColumnAlias = new QGroupBox(columns);
    editColumnAlias = new QLineEdit(gboxColumnAlias);
    (new QVBoxLayout(gboxColumnAlias))->addWidget(editColumnAlias);
    gboxColumnWidth = new QGroupBox(columns);
    Edit3 = new QLineEdit(gboxColumnWidth);
    // The width can change by typing in Edit3 or by stepping UpDown1; besideEdit ties the two
    // together.
    UpDown1 = new TUpDown(0, 100, 1, gboxColumnWidth);
    (new QVBoxLayout(gboxColumnWidth))->addWidget(TUpDown::besideEdit(Edit3, UpDown1, gboxColumnWidth));
    auto* columnRight = new QVBoxLayout;
    columnRight->addWidget(gboxColumnAlias);
    columnRight->addWidget(gboxColumnWidth);
    columnRight->addStretch();
    auto* columnLayout = new QHBoxLayout(columns);
    columnLayout->addWidget(radiogroupColumnNames);
    columnLayout->addLayout(columnRight);

    auto* headings = new QGroupBox(QStringLiteral(" Headings "), page);
    radiogroupHeadings = radioGroup(QString(), {QStringLiteral("Bill To"), QStringLiteral("Ship To")},
                                    headingButtons, headings);
    editHeadingAlias = new QLineEdit(headings);
    auto* headingLayout = new QVBoxLayout(headings);
    headingLayout->addWidget(radiogroupHeadings);
    headingLayout->addWidget(editHeadingAlias);

    BitBtn5 = new QPushButton(QStringLiteral("Select Font(s)..."), page);

    auto* margins = new QGroupBox(QStringLiteral(" Page Margins "), page);
    radiobtnTop = new QRadioButton(QStringLiteral("Top Margin"), margins);
    radiobtnBottom = new QRadioButton(QStringLiteral("Bottom Margin"), margins);
    // margin() treats anything but a checked bottom button as the top margin, and this makes the
    // buttons agree with that from the start.
    radiobtnTop->setChecked(true);
    SpinEdit6 = spinEdit(0, 500, margins);
    auto* marginLayout = new QVBoxLayout(margins);
    marginLayout->addWidget(radiobtnTop);
    marginLayout->addWidget(radiobtnBottom);
    marginLayout->addWidget(SpinEdit6);

    auto* right = new QVBoxLayout;
    right->addWidget(headings);
    right->addWidget(BitBtn5);
    right->addWidget(margins);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(columns);
    layout->addLayout(right);

    connect(columnButtons, &QButtonGroup::idClicked, this, [this] { showColumn(); });
    connect(editColumnAlias, &QLineEdit::textEdited, this,
            &TReportCustomizeForm::editColumnAliasChange);
    // textChanged, unlike textEdited, also reports text set by UpDown1, so stepping and typing
    // take the same path. In return, code that sets the position must block Edit3 first.
    connect(Edit3, &QLineEdit::textChanged, this, &TReportCustomizeForm::Edit3Change);
    connect(headingButtons, &QButtonGroup::idClicked, this, [this] { showHeading(); });
    connect(editHeadingAlias, &QLineEdit::textEdited, this,
            &TReportCustomizeForm::editHeadingAliasChange);
    connect(BitBtn5, &QPushButton::clicked, this, &TReportCustomizeForm::BitBtn5Click);
    connect(radiobtnTop, &QRadioButton::clicked, this, [this] { showMargin(); });
    connect(radiobtnBottom, &QRadioButton::clicked, this, [this] { showMargin(); });
    connect(SpinEdit6, &QSpinBox::valueChanged, this, &TReportCustomizeForm::SpinEdit6Change);
    return page;
}

QWidget* TReportCustomizeForm::buildPrintPage()
{
    auto* page = new QWidget;
    auto* suppression = new QGroupBox(QStringLiteral(" Suppress Printing of... "), page);
    auto* suppressionLayout = new QVBoxLayout(suppression);
    for (std::size_t i = 0; i < cbSuppress.size(); ++i) {
        cbSuppress[i] = new QCheckBox(kSuppressionCaptions[static_cast<int>(i)], suppression);
        suppressionLayout->addWidget(cbSuppress[i]);
        // i is captured by value because the loop is over when the click comes. The inner lambda
        // may use references, as save runs it within the handler.
        connect(cbSuppress[i], &QCheckBox::clicked, this, [this, i](bool checked) {
            save([&] { m_model.layout().setSuppressed(static_cast<SuppressedItem>(i), checked); });
        });
    }

    gboxReprint = new QGroupBox(QStringLiteral(" Reprinted Invoice (BexaViewer) "), page);
    Edit4 = new QLineEdit(gboxReprint);
    Edit5 = new QLineEdit(gboxReprint);
    Edit6 = new QLineEdit(gboxReprint);
    auto* reprint = new QFormLayout(gboxReprint);
    reprint->addRow(QStringLiteral("Notice"), Edit4);
    reprint->addRow(QStringLiteral("Message"), Edit5);
    reprint->addRow(QStringLiteral("Terms"), Edit6);
    // Pairs each edit with the setter that stores it, so the three fields share one handler.
    // Adding a field takes one more row here and one in FormActivate.
    const std::pair<QLineEdit*, void (LayoutSettings::*)(std::string_view)> reprintTexts[] = {
        {Edit4, &LayoutSettings::setReprintNotice},
        {Edit5, &LayoutSettings::setReprintMessage},
        {Edit6, &LayoutSettings::setReprintTerms}};
    for (const auto& [edit, setter] : reprintTexts) {
        // setter is copied into the lambda because the local table is gone by the time a signal
        // arrives.
        connect(edit, &QLineEdit::textEdited, this, [this, setter](const QString& value) {
            save([&] { (m_model.layout().*setter)(AnsiText::fromQString(value)); });
        });
    }

    auto* resolution = new QGroupBox(QStringLiteral(" Printer Resolution "), page);
    editDPI = new QLineEdit(resolution);
    editDPI->setReadOnly(true);
    UpDown3 = new TUpDown(75, 1800, 10, resolution);
    (new QVBoxLayout(resolution))->addWidget(TUpDown::besideEdit(editDPI, UpDown3, resolution));
    // The resolution is written on a click of UpDown3 and not on a text change, so the value
    // FormActivate shows, which may come from the printer, is not stored until the user steps it.
    connect(UpDown3, &TUpDown::OnClick, this, &TReportCustomizeForm::UpDown3Click);

    auto* right = new QVBoxLayout;
    right->addWidget(gboxReprint);
    right->addWidget(resolution);
    right->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(suppression);
    layout->addLayout(right);
    return page;
}

QWidget* TReportCustomizeForm::buildEnvelopesPage()
{
    auto* page = new QWidget;
    auto* address = new QGroupBox(QStringLiteral(" Customer Address "), page);
    // Radio buttons exclude each other among children of the same parent. The position pair and
    // the address pair need separate group boxes, or choosing one would clear the other.
    auto* position = new QGroupBox(QStringLiteral(" Position "), address);
    radiobtnLinesFromTop = new QRadioButton(QStringLiteral("Lines From Top"), position);
    radiobtnPositionFromLeft = new QRadioButton(QStringLiteral("% Width From Left "), position);
    Edit2 = new QLineEdit(position);
    UpDown2 = new TUpDown(0, 100, 1, position);
    auto* positionLayout = new QVBoxLayout(position);
    positionLayout->addWidget(radiobtnLinesFromTop);
    positionLayout->addWidget(radiobtnPositionFromLeft);
    positionLayout->addWidget(TUpDown::besideEdit(Edit2, UpDown2, position));

    auto* visible = new QGroupBox(QStringLiteral(" Visible on Envelope "), address);
    auto* visibleLayout = new QVBoxLayout(visible);
    for (std::size_t i = 0; i < cbEnvelopeLine.size(); ++i) {
        const QString caption = i == 0 ? QStringLiteral("Contact Name")
                                       : QStringLiteral("Address Line %1").arg(i);
        cbEnvelopeLine[i] = new QCheckBox(caption, visible);
        visibleLayout->addWidget(cbEnvelopeLine[i]);
        connect(cbEnvelopeLine[i], &QCheckBox::clicked, this, [this, i](bool checked) {
            if (i == 0)
                save([&] { m_model.layout().setEnvelopeContactName(checked); });
            else
                save([&] { m_model.layout().setEnvelopeAddressLine(static_cast<int>(i), checked); });
        });
    }

    auto* addressTo = new QGroupBox(QStringLiteral(" Address To "), address);
    radiobtnShippingAddress = new QRadioButton(QStringLiteral("Shipping Address"), addressTo);
    radiobtnBillingAddress = new QRadioButton(QStringLiteral("Billing Address"), addressTo);
    auto* addressToLayout = new QVBoxLayout(addressTo);
    addressToLayout->addWidget(radiobtnShippingAddress);
    addressToLayout->addWidget(radiobtnBillingAddress);

    auto* left = new QVBoxLayout;
    left->addWidget(position);
    left->addWidget(addressTo);
    auto* layout = new QHBoxLayout(address);
    layout->addLayout(left);
    layout->addWidget(visible);
    (new QVBoxLayout(page))->addWidget(address);

    connect(radiobtnLinesFromTop, &QRadioButton::clicked, this, [this] { showEnvelopePosition(); });
    connect(radiobtnPositionFromLeft, &QRadioButton::clicked, this,
            [this] { showEnvelopePosition(); });
    connect(Edit2, &QLineEdit::textChanged, this, &TReportCustomizeForm::Edit2Change);
    // Both buttons share one handler, because a single yes/no setting holds the choice. Exclusion
    // has been applied by the time clicked fires, so the billing button alone tells the new state.
    for (QRadioButton* radio : {radiobtnShippingAddress, radiobtnBillingAddress}) {
        connect(radio, &QRadioButton::clicked, this, [this] {
            save([&] {
                m_model.layout().setEnvelopeToBillingAddress(radiobtnBillingAddress->isChecked());
            });
        });
    }
    return page;
}

// ---- the caller's invoice ----

bool TReportCustomizeForm::save(const std::function<void()>& write)
{
    // The settings writes of this form go through here. The result tells whether the write
    // succeeded, which Edit3Change and Edit2Change need before they trust a value set inside the
    // lambda.
    return SettingsWriteGuard::attempt(this, write);
}

void TReportCustomizeForm::SetHeaderLines(const std::vector<std::string>& lines)
{
    auto& header = m_model.invoice().headerLines;
    // The header has a fixed number of lines: missing ones are emptied, so nothing remains from an
    // earlier invoice, and surplus ones are ignored.
    for (std::size_t i = 0; i < header.size(); ++i)
        header[i] = i < lines.size() ? lines[i] : std::string();
}

void TReportCustomizeForm::SetBillToLines(const std::vector<std::string>& lines)
{
    // Like the setters below, this fills the model without refreshing a control. Call them before
    // the form is shown, since FormActivate reads the model to fill the pages.
    m_model.invoice().billToLines = lines;
}

void TReportCustomizeForm::SetShipToLines(const std::vector<std::string>& lines)
{
    m_model.invoice().shipToLines = lines;
}

void TReportCustomizeForm::SetSampleLineItem(const ProductRecord& item)
{
    m_model.invoice().sampleItem = item;
}

void TReportCustomizeForm::SetNotations(const std::string& notations)
{
    m_model.invoice().notations = notations;
}

void TReportCustomizeForm::SetInvoiceNumber(const std::string& number)
{
    m_model.invoice().invoiceNumber = number;
}

void TReportCustomizeForm::SetInvoiceDate(const std::string& formattedDate)
{
    m_model.invoice().invoiceDate = formattedDate;
}

void TReportCustomizeForm::SetStatementMessage(const std::string& message)
{
    m_model.invoice().statementMessage = message;
}

void TReportCustomizeForm::SetEditable(bool editable)
{
    // Takes effect when showHeaderLine next runs, through lockFiledHeader.
    m_model.invoice().editable = editable;
}

void TReportCustomizeForm::SetDocumentMode(TDocumentMode mode)
{
    // FormActivate reads the mode to hide the contents tab and to enable the reprint group, so a
    // mode set later changes neither.
    m_model.invoice().documentMode = mode;
}

void TReportCustomizeForm::ShowPage(Page page)
{
    PageControl1->setCurrentIndex(static_cast<int>(page));
}

std::vector<std::string> TReportCustomizeForm::GetHeaderLines() const
{
    const auto& header = m_model.invoice().headerLines;
    // A copy of the whole array with its empty entries, so an index still tells which header line
    // it is.
    return {header.begin(), header.end()};
}

// ---- showing ----

void TReportCustomizeForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show event can come more than once. Loading again would throw the user back to the first
    // header line and the default radio buttons, so it happens once; an earlier direct call of
    // FormActivate counts too.
    if (!m_activated)
        FormActivate();
}

void TReportCustomizeForm::FormActivate()
{
    m_activated = true;
    LayoutSettings& layout = m_model.layout();
    // Done before showColumn, further down, asks the model for a width and whether it can be
    // edited.
    m_model.readWidthSet();

    for (std::size_t i = 0; i < cbSuppress.size(); ++i) {
        const QSignalBlocker blocker(cbSuppress[i]);
        cbSuppress[i]->setChecked(layout.suppressed(static_cast<SuppressedItem>(i)));
    }
    const bool billing = layout.envelopeToBillingAddress();
    // One of the two calls passes true, and exclusion then clears the other button. setChecked
    // does not emit clicked, so the setting is not written back.
    radiobtnBillingAddress->setChecked(billing);
    radiobtnShippingAddress->setChecked(!billing);
    for (std::size_t i = 0; i < cbEnvelopeLine.size(); ++i) {
        const QSignalBlocker blocker(cbEnvelopeLine[i]);
        cbEnvelopeLine[i]->setChecked(i == 0 ? layout.envelopeContactName()
                                             : layout.envelopeAddressLine(static_cast<int>(i)));
    }
    {
        const QSignalBlocker blocker(editDPI);
        const int stored = layout.printerDpiOr(0);
        // Without a positive stored resolution the printer's own is shown: stored 0 with a printer
        // at 300 shows 300, while stored 600 shows 600 whatever the printer says.
        UpDown3->SetPosition(stored > 0 ? stored : currentPrinterResolution());
    }
    for (auto [edit, value] : {std::pair{Edit4, layout.reprintNotice()},
                               std::pair{Edit5, layout.reprintMessage()},
                               std::pair{Edit6, layout.reprintTerms()}}) {
        const QSignalBlocker blocker(edit);
        edit->setText(text(value));
    }

    // The radio button is set before showMargin, which asks margin() which one is checked. The
    // header and envelope pairs below follow the same order.
    radiobtnTop->setChecked(true);
    showMargin();
    cboxHeaderName->setCurrentIndex(0);
    showHeaderLine();
    radiobtnPositionFromLeft->setChecked(true);
    showEnvelopePosition();

    const bool digest = m_model.invoice().documentMode == dmDigest;
    // The tab is hidden and not removed, so the positions of the pages behind it, and with them
    // their help topics, stay the same.
    PageControl1->setTabVisible(static_cast<int>(Page::InvoiceContents), !digest);
    gboxReprint->setEnabled(m_model.invoice().documentMode == dmReprint);
    showHeading();
    showColumn();
    showSection();
    showAliasFont();
}

int TReportCustomizeForm::currentPrinterResolution() const
{
    // Without a printer that says, the resolution the invoice form assumes.
    constexpr int fallback = 600;
    DeviceMode mode;
    TMPrinterInfo().GetDevMode(mode);
    // Windows also uses negative print qualities, which stand for grades such as draft and not for
    // dots per inch; these and 0 take the fallback.
    return mode.printQuality > 0 ? mode.printQuality : fallback;
}

HeaderLine TReportCustomizeForm::headerLine() const
{
    // An empty selection has index -1 and is read as the first header line, which keeps the cast
    // within the enum.
    return static_cast<HeaderLine>(std::max(0, cboxHeaderName->currentIndex()));
}

CustomizeModel::ContentSection TReportCustomizeForm::contentSection() const
{
    return static_cast<ContentSection>(std::max(0, invContentsButtons->checkedId()));
}

Heading TReportCustomizeForm::column() const
{
    // The button id is a position in Columns, not a Heading value, hence the lookup. at throws if
    // there are more buttons than columns.
    return CustomizeModel::Columns.at(
        static_cast<std::size_t>(std::max(0, columnButtons->checkedId())));
}

Heading TReportCustomizeForm::heading() const
{
    // Id 1 is the second caption, "Ship To"; anything else, including no selection, counts as Bill
    // To.
    return headingButtons->checkedId() == 1 ? Heading::ShipTo : Heading::BillTo;
}

CustomizeModel::Margin TReportCustomizeForm::margin() const
{
    return radiobtnBottom->isChecked() ? CustomizeModel::Margin::Bottom
                                       : CustomizeModel::Margin::Top;
}

CustomizeModel::EnvelopeAxis TReportCustomizeForm::envelopeAxis() const
{
    // With neither button checked, as before FormActivate, this gives FromLeft, the same axis
    // FormActivate selects.
    return radiobtnLinesFromTop->isChecked() ? CustomizeModel::EnvelopeAxis::FromTop
                                             : CustomizeModel::EnvelopeAxis::FromLeft;
}

void TReportCustomizeForm::showHeaderLine()
{
    const LayoutSettings& layout = m_model.layout();
    const HeaderLine line = headerLine();
    const QString name = kHeaderNames[static_cast<int>(line)];
    {
        // Blocked while the line's font and text are loaded, so that Edit1 sends nothing out
        // meanwhile.
        const QSignalBlocker blocker(Edit1);
        applyFont(Edit1, layout.headerFont(line));
        Edit1->setText(text(m_model.headerValue(line)));
    }
    const bool company = line == HeaderLine::Company;
    cboxInvoiceVisible->setEnabled(!company);
    // The company line is shown as True whatever is stored, with the box disabled above; the other
    // lines follow their setting.
    cboxInvoiceVisible->setCurrentIndex(company || layout.headerOnInvoice(line) ? 1 : 0);
    // The envelope setting is a number and not a bool: any value but 0 shows as True, and the
    // handler writes 1 or 0.
    cboxEnvelopeVisible->setCurrentIndex(layout.headerOnEnvelope(line) != 0 ? 1 : 0);
    // The logo page is loaded from here. FormActivate has no call of its own for it and depends on
    // this one.
    showLogo();
    {
        const QSignalBlocker tab(SpinEdit1);
        const QSignalBlocker feeds(SpinEdit2);
        SpinEdit1->setValue(layout.headerTabPosition(line));
        SpinEdit2->setValue(layout.headerLineFeeds(line));
    }
    BitBtn1->setText(QStringLiteral("Select %1 Font...").arg(name));
    labelHeaderValue->setText(name);
    // Has to come last: setEnabled above turns the invoice visibility box back on for lines other
    // than Company, which would undo the lock.
    lockFiledHeader();
}

// A filed invoice keeps the header it was printed with.
void TReportCustomizeForm::lockFiledHeader()
{
    if (m_model.invoice().editable)
        return;
    // The list type is spelled out because the controls are of different classes and no common
    // type could be deduced. Fonts, tab position and line feeds stay adjustable on a filed
    // invoice.
    for (QWidget* control : std::initializer_list<QWidget*>{Edit1, cboxInvoiceVisible,
                                                            cboxEnvelopeVisible, editImageFileName})
        control->setEnabled(false);
}

void TReportCustomizeForm::showLogo()
{
    const LayoutSettings& layout = m_model.layout();
    cboxLogoInvoiceVisible->setCurrentIndex(layout.logoOnInvoice() ? 1 : 0);
    cboxLogoEnvelopeVisible->setCurrentIndex(layout.logoOnEnvelope() ? 1 : 0);
    const QString name = text(layout.logoName());
    editImageFileName->setText(name);
    // Passing no error string means a missing or unreadable logo just leaves the preview empty,
    // without a message each time a header line is selected.
    loadLogoPicture(name, nullptr);
    // These two blockers last until the end of the method and so cover both setValue calls, which
    // would otherwise write the positions back.
    const QSignalBlocker top(SpinEdit3);
    const QSignalBlocker left(SpinEdit4);
    SpinEdit3->setValue(layout.logoTop());
    SpinEdit4->setValue(layout.logoLeft());
}

bool TReportCustomizeForm::loadLogoPicture(const QString& fileName, QString* error)
{
    const std::filesystem::path path = ProgramFolder::resolve(fileName.toStdString());
    // Metafiles are tried first because Qt's image readers do not handle EMF and WMF. A null
    // result means only that the file is no metafile, and it goes on to QImageReader.
    const MetafilePicture metafile = MetafilePicture::fromFile(path);
    if (!metafile.isNull()) {
        // Scaled to fit the preview box with its proportions kept: a 400 x 100 picture in the 200
        // x 150 box becomes 200 x 50.
        QPixmap shown(metafile.size().scaled(Image1->size(), Qt::KeepAspectRatio));
        // A new QPixmap has undefined content and a metafile draws only its own shapes, so the
        // background has to be filled.
        shown.fill(Qt::white);
        QPainter painter(&shown);
        metafile.render(painter, shown.rect());
        // Painting is ended explicitly, before the pixmap is handed to the label.
        painter.end();
        Image1->setPixmap(shown);
        return true;
    }
    QImageReader reader(QString::fromStdString(path.string()));
    const QImage picture = reader.read();
    if (picture.isNull()) {
        // The earlier picture is removed, so the box does not go on showing a logo that belongs to
        // another file name.
        Image1->clear();
        if (error)
            *error = reader.errorString();
        return false;
    }
    Image1->setPixmap(QPixmap::fromImage(
        picture.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return true;
}

void TReportCustomizeForm::showSection()
{
    const ContentSection section = contentSection();
    const auto index = static_cast<int>(section);
    // Content sections and font sections are different enums; fontSectionOf maps one to the other,
    // and BitBtn4Click uses the same mapping when it stores a font.
    applyFont(RichEdit1, m_model.layout().sectionFont(CustomizeModel::fontSectionOf(section)));
    QStringList lines;
    for (const std::string& line : m_model.sectionLines(section))
        lines.push_back(text(line));
    RichEdit1->setPlainText(lines.join(QLatin1Char('\n')));

    const bool tabbed = CustomizeModel::hasTabPosition(section);
    SpinEdit5->setEnabled(tabbed);
    const QSignalBlocker blocker(SpinEdit5);
    // A section without a tab position keeps the previous number in the disabled spin box and gets
    // a neutral title, so the number is not labelled as its own.
    if (tabbed) {
        SpinEdit5->setValue(m_model.tabPosition(section));
        gboxTabPosition->setTitle(kSectionNames[index] + QStringLiteral(" Tab Position"));
    } else {
        gboxTabPosition->setTitle(QStringLiteral("Selected Invoice Section Tab Position"));
    }
}

void TReportCustomizeForm::showColumn()
{
    const Heading current = column();
    const QString name = kColumnNames[columnButtons->checkedId()];
    {
        const QSignalBlocker blocker(editColumnAlias);
        editColumnAlias->setText(text(m_model.catalogue().headingText(current)));
    }
    // The model decides whether this column's width may be changed; Edit3Change asks again before
    // it writes.
    const bool editable = m_model.columnWidthEditable(current);
    Edit3->setEnabled(editable);
    UpDown1->setEnabled(editable);
    {
        // SetPosition changes the text of Edit3. Unblocked, merely selecting a column would run
        // Edit3Change and could rewrite widths.
        const QSignalBlocker blocker(Edit3);
        UpDown1->SetPosition(m_model.columnWidth(current));
    }
    gboxColumnAlias->setTitle(name + QStringLiteral(" Alias"));
    gboxColumnWidth->setTitle(name + QStringLiteral(" Width %"));
}

void TReportCustomizeForm::showHeading()
{
    const QSignalBlocker blocker(editHeadingAlias);
    editHeadingAlias->setText(text(m_model.catalogue().headingText(heading())));
}

void TReportCustomizeForm::showAliasFont()
{
    // Column and heading aliases share the line item header font, so both edits are set together
    // here and in BitBtn5Click.
    const FontSetting font = m_model.layout().sectionFont(TextSection::LineItemHeader);
    applyFont(editColumnAlias, font);
    applyFont(editHeadingAlias, font);
}

void TReportCustomizeForm::showMargin()
{
    const CustomizeModel::Margin chosen = margin();
    const QSignalBlocker blocker(SpinEdit6);
    // Set under the blocker, because valueChanged would store the margin just read. Switching
    // between top and bottom reuses this one spin box.
    SpinEdit6->setValue(m_model.margin(chosen));
    SpinEdit6->setEnabled(m_model.marginEditable(chosen));
}

void TReportCustomizeForm::showEnvelopePosition()
{
    Edit2->setEnabled(true);
    UpDown2->setEnabled(true);
    // Edit2Change listens to textChanged, so without this, switching the axis would apply the
    // displayed position as if it had been typed.
    const QSignalBlocker blocker(Edit2);
    UpDown2->SetPosition(m_model.envelopePosition(envelopeAxis()));
}

// ---- changes ----

void TReportCustomizeForm::cboxHeaderNameChange()
{
    showHeaderLine();
}

void TReportCustomizeForm::Edit1Change(const QString& value)
{
    // Runs on every keystroke, so half-typed text is stored too; the line written is the one
    // selected in the combo box.
    save([&] { m_model.setHeaderValue(headerLine(), AnsiText::fromQString(value)); });
}

void TReportCustomizeForm::SpinEdit1Change(int position)
{
    save([&] { m_model.layout().setHeaderTabPosition(headerLine(), position); });
}

void TReportCustomizeForm::SpinEdit2Change(int lineFeeds)
{
    save([&] { m_model.layout().setHeaderLineFeeds(headerLine(), lineFeeds); });
}

void TReportCustomizeForm::cboxInvoiceVisibleChange(int index)
{
    // The logo file name is stored in a save of its own, so a failure there does not keep the
    // visibility below from being written. The other three visibility handlers do the same.
    save([&] { m_model.layout().setLogoName(AnsiText::fromQString(editImageFileName->text())); });
    save([&] { m_model.layout().setHeaderOnInvoice(headerLine(), index == 1); });
}

void TReportCustomizeForm::cboxEnvelopeVisibleChange(int index)
{
    save([&] { m_model.layout().setLogoName(AnsiText::fromQString(editImageFileName->text())); });
    save([&] { m_model.layout().setHeaderOnEnvelope(headerLine(), index == 1 ? 1 : 0); });
}

void TReportCustomizeForm::cboxLogoInvoiceVisibleChange(int index)
{
    save([&] { m_model.layout().setLogoName(AnsiText::fromQString(editImageFileName->text())); });
    save([&] { m_model.layout().setLogoOnInvoice(index == 1); });
}

void TReportCustomizeForm::cboxLogoEnvelopeVisibleChange(int index)
{
    save([&] { m_model.layout().setLogoName(AnsiText::fromQString(editImageFileName->text())); });
    save([&] { m_model.layout().setLogoOnEnvelope(index == 1); });
}

void TReportCustomizeForm::BitBtn1Click()
{
    // The dialog starts from the font Edit1 shows now; an empty result leaves both the control and
    // the settings as they are.
    const std::optional<FontSetting> chosen = FontColorDialog::choose(this, shownFont(Edit1));
    if (!chosen)
        return;
    applyFont(Edit1, *chosen);
    save([&] { m_model.layout().setHeaderFont(headerLine(), *chosen); });
}

void TReportCustomizeForm::BitBtn2Click()
{
    const QString fileName = QFileDialog::getOpenFileName(
        this, QStringLiteral("Select Logo Graphic"),
        QString::fromStdString(ProgramFolder::path().string()),
        QStringLiteral("Pictures (*.jpg *.jpeg *.bmp *.ico *.emf *.wmf);;All files (*)"));
    // The file dialog returns an empty name when cancelled.
    if (!fileName.isEmpty())
        chooseLogo(fileName);
}

void TReportCustomizeForm::chooseLogo(const QString& fileName)
{
    QString error;
    // The picture is loaded before anything is stored, so a file that cannot be read is reported
    // and the stored name stays as it was.
    if (!loadLogoPicture(fileName, &error)) {
        MessageBoxPort::error(this, error);
        return;
    }
    save([&] { m_model.layout().setLogoName(AnsiText::fromQString(fileName)); });
    editImageFileName->setText(fileName);
}

void TReportCustomizeForm::SpinEdit3Change(int top)
{
    save([&] { m_model.layout().setLogoTop(top); });
}

void TReportCustomizeForm::SpinEdit4Change(int left)
{
    save([&] { m_model.layout().setLogoLeft(left); });
}

void TReportCustomizeForm::SpinEdit5Change(int quarterInches)
{
    // The spin box is disabled for sections without a tab position, so the section read here is
    // one that has it.
    save([&] { m_model.setTabPosition(contentSection(), quarterInches); });
}

void TReportCustomizeForm::BitBtn4Click()
{
    const std::optional<FontSetting> chosen = FontColorDialog::choose(this, shownFont(RichEdit1));
    if (!chosen)
        return;
    save([&] {
        m_model.layout().setSectionFont(CustomizeModel::fontSectionOf(contentSection()), *chosen);
    });
    // Loads the font back from the settings instead of applying the chosen one, so the preview
    // shows what is stored, even after a failed write.
    showSection();
}

void TReportCustomizeForm::editColumnAliasChange(const QString& value)
{
    save([&] { m_model.catalogue().setHeadingText(column(), AnsiText::fromQString(value)); });
}

void TReportCustomizeForm::Edit3Change(const QString& value)
{
    const Heading current = column();
    // Keeps a text change in a column with a fixed width from reaching the model.
    if (!m_model.columnWidthEditable(current))
        return;
    ColumnWidthRebalancer::Result result;
    // The lambda fills result by reference. If the write fails there is no outcome to act on, so
    // the typed text is left alone.
    if (!save([&] { result = m_model.applyColumnWidth(current, AnsiText::fromQString(value)); }))
        return;
    // Any outcome but Written puts the width the model reports back on display. Edit3 is blocked
    // meanwhile, or the correction would start this handler again.
    if (result.outcome != ColumnWidthRebalancer::Outcome::Written) {
        const QSignalBlocker blocker(Edit3);
        UpDown1->SetPosition(result.shownWidth);
    }
    // Only a width out of range brings up a message; other corrections are made silently.
    if (result.outcome == ColumnWidthRebalancer::Outcome::OutOfRange)
        MessageBoxPort::error(this, columnWidthError);
}

void TReportCustomizeForm::editHeadingAliasChange(const QString& value)
{
    save([&] { m_model.catalogue().setHeadingText(heading(), AnsiText::fromQString(value)); });
}

void TReportCustomizeForm::BitBtn5Click()
{
    const std::optional<FontSetting> chosen
        = FontColorDialog::choose(this, shownFont(editColumnAlias));
    if (!chosen)
        return;
    applyFont(editColumnAlias, *chosen);
    applyFont(editHeadingAlias, *chosen);
    // Stored once, since column and heading aliases read the same section font.
    save([&] { m_model.layout().setSectionFont(TextSection::LineItemHeader, *chosen); });
}

void TReportCustomizeForm::SpinEdit6Change(int value)
{
    const CustomizeModel::Margin chosen = margin();
    // The same condition that enables the spin box in showMargin, checked again before the write.
    if (m_model.marginEditable(chosen))
        save([&] { m_model.setMargin(chosen, value); });
}

void TReportCustomizeForm::UpDown3Click(int dpi)
{
    save([&] { m_model.layout().setPrinterDpi(dpi); });
}

void TReportCustomizeForm::Edit2Change(const QString& value)
{
    bool applied = false;
    const std::string text = AnsiText::fromQString(value);
    // save runs first, so applied is already set when it is tested. The method goes on only when
    // the write succeeded but the model refused the text.
    if (!save([&] { applied = m_model.applyEnvelopePosition(envelopeAxis(), text); }) || applied)
        return;
    {
        const QSignalBlocker blocker(Edit2);
        // The 0 is only displayed: with Edit2 blocked it is not applied, and the stored position
        // stays. The blocker's scope ends before the message opens.
        UpDown2->SetPosition(0);
    }
    MessageBoxPort::error(this, envelopePositionError);
}

void TReportCustomizeForm::PageControl1Change(int index)
{
    // QTabWidget reports -1 when it has no current tab, which would be no valid index into
    // kPageTopics.
    if (index < 0)
        return;
    m_helpTopic = kPageTopics.at(static_cast<std::size_t>(index));
    // The section preview is rebuilt whenever its page comes up, so it picks up changes made on
    // other pages. Before FormActivate there is nothing loaded to show.
    if (m_activated && index == static_cast<int>(Page::InvoiceContents))
        showSection();
}

void TReportCustomizeForm::showHelp()
{
    // PageControl1Change keeps the topic in step with the current tab, so the menu and the help
    // key both open the page's own topic.
    HelpOpener::suiteHelp().showTopic(m_helpTopic, this);
}

} // namespace bexa

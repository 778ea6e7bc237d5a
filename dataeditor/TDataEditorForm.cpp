/*
 * Runs the main window of the data editor, which holds one customer or product file open at a time
 * and shows it record by record. At most one of m_customers and m_products is filled:
 * OpenChosenFile empties both before it fills one, and the other methods tell the kind of file by
 * which one is set. Moving, saving and deleting go through withOpenEditor, which shows a failure
 * as a message and then redraws the record. Leaving a file takes ConfirmLeaveEdit first and
 * PackOpenFile second. SecurityCheck guards opening, backup and export, and once passed it is not
 * asked again in this window.
 */
#include "dataeditor/TDataEditorForm.h"

#include "dataeditor/CsvExchange.h"
#include "dataeditor/DataFileKind.h"
#include "dataeditor/DataFilePassword.h"
#include "dataeditor/DbfTable.h"
#include "dataeditor/EditorRules.h"
#include "dataeditor/EditorRefusal.h"
#include "dataeditor/ProductFields.h"
#include "dataeditor/TLabelForm.h"
#include "dataeditor/TOldPasswordForm.h"
#include "dataeditor/TProductForm.h"
#include "dataeditor/TaxFieldLabel.h"
#include "platform/core/IniFile.h"
#include "platform/core/OperationJournal.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/HelpOpener.h"
#include "platform/gui/Launcher.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/UnstorableLetters.h"
#include "platform/gui/ScreenCentre.h"
#include "platform/gui/WaitCursor.h"
#include "records/CustomerRoutines.h"
#include "records/GeneralSettingKeys.h"
#include "records/SettingsStore.h"
#include "records/StringHelpers.h"
#include "widgets/TRotate3DLabel.h"
#include "widgets/TSearchForm.h"
#include "widgets/TTransparentButton.h"

#include <algorithm>

#include <QApplication>
#include <QTextDocument>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace bexa {

namespace {

const QString openTitle = QStringLiteral("Open or Create BexaWiz Data File");
const QString openFilter = QStringLiteral("BexaWiz (*.bwc,*.bwp) or CSV Files (*.bwc *.bwp *.csv)");
// Colour of the panel titles and of the status bar texts; OpenChosenFile turns the file name black
// while a file is open and back to this colour when none is.
const QColor maroon(128, 0, 0);

// Paths are shown as they are: on this file system another case is another file.
QString shownPath(const std::filesystem::path& file)
{
    return QString::fromStdString(file.string());
}

QString shownName(const std::filesystem::path& file)
{
    return shownPath(file.filename());
}

// Gives a count with its noun, adding an "s" unless the count is exactly 1: "1 record", "2
// records", and "0 records" for none. The noun must therefore be one that takes a plain "s" at its
// end, as "missing number" does.
QString counted(std::size_t count, const QString& thing)
{
    return QString::number(count) + QLatin1Char(' ') + thing + (count == 1 ? QString() : QStringLiteral("s"));
}

// The findings of an import check, one a line.
QString notesText(const std::vector<std::string>& notes, std::size_t leftOut)
{
    // Each note starts with its own line break, so the result can be put straight behind a
    // sentence; with no notes and nothing left out it is empty and adds nothing to the message.
    QString text;
    for (const std::string& note : notes)
        text += QStringLiteral("\n\r") + AnsiText::toQString(note);
    if (leftOut != 0)
        text += QStringLiteral("\n\rand ") + QString::number(leftOut) + QStringLiteral(" more.");
    return text;
}

QString askPasswordInDialog(QWidget* parent)
{
    TOldPasswordForm form(parent);
    // The result of exec() is not looked at; whatever Entered() returns goes to the password check
    // in SecurityCheck.
    form.exec();
    return form.Entered();
}

QLabel* captionLabel(const QString& text, QWidget* parent, QRect place)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    return label;
}

QLineEdit* fieldEdit(QWidget* parent, QRect place)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(place);
    // Fields start disabled, because the window opens in browsing; SetEditMode(true) enables them
    // when adding or editing begins.
    edit->setEnabled(false);
    return edit;
}

// Builds the upright title at the left edge of a panel. It takes x from 4 to 44 (4 + 40), so the
// other controls of a panel have to start to the right of that; the record panels start theirs at
// x = 50.
TRotate3DLabel* panelTitle(const QString& text, QWidget* parent)
{
    auto* title = new TRotate3DLabel(parent);
    title->SetCaption(text);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, maroon);
    title->setPalette(palette);
    title->setGeometry(4, 4, 40, 250);
    QFont font(QStringLiteral("Arial"), 14, QFont::Bold);
    title->setFont(font);
    title->LabelStyle()->SetAngle(90);
    return title;
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order of this list.
// m_systemIni has to be declared before m_suiteFolder, and m_suiteFolder before m_suiteIni and
// m_lastFolder, since each is built from the one before. The dialogs and the modal runner are kept
// as callable members, so other code can put its own in their place, as setSaveQuestion does for
// three of them.
TDataEditorForm::TDataEditorForm(PasswordGate gate, QWidget* parent)
    : QMainWindow(parent)
    , m_gate(std::move(gate))
    , m_suiteFolder(m_systemIni.suiteFolder())
    , m_suiteIni(IniFile(m_suiteFolder / "bexawiz.ini"), SettingsReader::DataEditor)
    , m_lastFolder(m_suiteFolder)
    , m_askOpen(fileDialog(FileDialogKind::Open))
    , m_askSave(fileDialog(FileDialogKind::Save))
    , m_askBackup(fileDialog(FileDialogKind::Backup))
    , m_askTarget(fileDialog(FileDialogKind::Target))
    , m_askPassword(askPasswordInDialog)
    , m_runModal([](QDialog& window) { window.exec(); })
{
    setWindowTitle(caption);
    // A fixed frame: the system menu (with its close box) and a minimize box, no maximize.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // The order matters: readTaxNames writes into labels and UpdateToolbar switches buttons and
    // menu entries that exist only after buildControls. With no file open yet, UpdateToolbar
    // leaves Search, File Utils and Print disabled.
    buildControls();
    readTaxNames();
    UpdateToolbar();
}

TDataEditorForm::~TDataEditorForm() = default;

// Makes the function that asks for a path with a file dialog. It captures the window and not the
// folder, so a dialog opened later starts in the folder of the last accepted choice, whichever of
// the four dialogs made it. Nothing is returned when the user gives up.
TDataEditorForm::FileQuestion TDataEditorForm::fileDialog(FileDialogKind kind)
{
    return [this, kind](const QString& title, const QString& filter,
                        const std::filesystem::path& proposed) -> std::optional<std::filesystem::path> {
        // The proposed name is put behind the last folder: "/data" and "shop.bbk" give
        // "/data/shop.bbk". An empty proposal leaves just the folder, and the dialog opens without
        // a name filled in.
        QFileDialog dialog(this, title, shownPath(m_lastFolder / proposed), filter);
        dialog.setAcceptMode(kind == FileDialogKind::Open ? QFileDialog::AcceptOpen
                                                          : QFileDialog::AcceptSave);
        // Open also names a file to create; an import target is appended to, not replaced;
        // replacing a backup is confirmed by "Perform Backup Now?".
        dialog.setFileMode(QFileDialog::AnyFile);
        if (kind == FileDialogKind::Open)
            dialog.setDefaultSuffix(QStringLiteral("bwc"));
        // Export is the one kind that keeps the dialog's own question before replacing an existing
        // file.
        if (kind != FileDialogKind::Save)
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        const std::filesystem::path chosen = dialog.selectedFiles().front().toStdString();
        // Remembered only after a choice was accepted, so a cancelled dialog does not change where
        // the next one starts.
        m_lastFolder = chosen.parent_path();
        return chosen;
    };
}

// Replaces the dialogs that ask for a file to write: export, backup and import target. The
// question for opening a file stays as it was. The parameter is moved only in the last assignment,
// because the two before it still need to copy it.
void TDataEditorForm::setSaveQuestion(FileQuestion question)
{
    m_askSave = question;
    m_askBackup = question;
    m_askTarget = std::move(question);
}

// Makes one button of the toolbar. It is created as a child of the window and passes to the
// central widget when its layout takes it in.
TTransparentButton* TDataEditorForm::toolButton(const QString& text, const QString& hint,
                                                QStyle::StandardPixmap glyph)
{
    auto* button = new TTransparentButton(this);
    button->SetCaption(text);
    button->SetTextAlign(TTextAlign::ttaBottom);
    button->SetGlyph(style()->standardIcon(glyph).pixmap(24, 24).toImage());
    button->setToolTip(hint);
    button->setFixedSize(64, 52);
    return button;
}

// Builds the whole window once, from the constructor. The panels and menus have to exist before
// any code that refreshes the window runs, since SetEditMode and UpdateToolbar use their controls
// without checking for null.
void TDataEditorForm::buildControls()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* toolbar = new QHBoxLayout;
    tbtnOpenFile = toolButton(QStringLiteral("&Open..."),
                              QStringLiteral("Open or create a customer (*.bwc) or inventory "
                                             "(*.bwp) data file"),
                              QStyle::SP_DirOpenIcon);
    tbtnSearch = toolButton(QStringLiteral("&Search..."),
                            QStringLiteral("Find a customer or inventory item"),
                            QStyle::SP_FileDialogContentsView);
    tbtnBackup = toolButton(QStringLiteral("File &Utils"),
                            QStringLiteral("Backup or export the current open file."),
                            QStyle::SP_DriveHDIcon);
    tbtnPrint = toolButton(QStringLiteral("&Print"), QStringLiteral("Print Customer Labels"),
                           QStyle::SP_FileIcon);
    tbtnBexaWiz = toolButton(QStringLiteral("&Bexawiz"),
                             QStringLiteral("Close BexaData and open BexaWiz now"),
                             QStyle::SP_ComputerIcon);
    tbtnHelp = toolButton(QStringLiteral("&Help"), QStringLiteral("Open BexaData help topic"),
                          QStyle::SP_DialogHelpButton);
    tbtnExit = toolButton(QStringLiteral("E&xit"), QStringLiteral("Exit BexaData"),
                          QStyle::SP_DialogCloseButton);
    // Seven buttons of 64 and six gaps of 2 make 460 pixels, and the margins of 2 on both sides
    // bring that to 464, which fits the fixed width of 473. Another button of this size would not
    // fit.
    toolbar->setSpacing(2);
    for (TTransparentButton* button : {tbtnOpenFile, tbtnSearch, tbtnBackup, tbtnPrint, tbtnBexaWiz,
                                       tbtnHelp, tbtnExit})
        toolbar->addWidget(button);
    toolbar->addStretch();
    layout->addLayout(toolbar);

    panels = new QStackedWidget(central);
    pnlNone = buildStartPanel();
    pnlCustomer = buildCustomerPanel();
    pnlInventory = buildInventoryPanel();
    for (QWidget* panel : {pnlNone, pnlCustomer, pnlInventory})
        panels->addWidget(panel);
    layout->addWidget(panels);

    statusFile = new QLabel(noFileText, this);
    statusFile->setFixedWidth(270);
    statusRecord = new QLabel(QStringLiteral("No record"), this);
    statusRecord->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* panel : {statusFile, statusRecord}) {
        QPalette palette = panel->palette();
        palette.setColor(QPalette::WindowText, maroon);
        panel->setPalette(palette);
    }
    // The record panel takes the rest of the bar: it holds a name and the record's place.
    statusBar()->addWidget(statusFile);
    statusBar()->addWidget(statusRecord, 1);
    statusBar()->setSizeGripEnabled(false);

    // One progress display serves pack, merge, export and import, which get it as their
    // ProgressSink.
    ProgressControl1 = new TProgressControl(this);
    buildMenus();
    // Escape does what the Cancel buttons do, and drops typed text without a question. CancelEdit
    // returns at once while browsing, so the key has no effect then.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &TDataEditorForm::CancelEdit);

    connect(tbtnOpenFile, &TTransparentButton::OnClick, this, &TDataEditorForm::tbtnOpenFileClick);
    connect(tbtnSearch, &TTransparentButton::OnClick, this, &TDataEditorForm::tbtnSearchClick);
    connect(tbtnBackup, &TTransparentButton::OnClick, this, [this] { popUpBelow(popupUtil, tbtnBackup); });
    connect(tbtnPrint, &TTransparentButton::OnClick, this, [this] { popUpBelow(popupPrint, tbtnPrint); });
    connect(tbtnBexaWiz, &TTransparentButton::OnClick, this, &TDataEditorForm::tbtnBexaWizClick);
    connect(tbtnHelp, &TTransparentButton::OnClick, this, &TDataEditorForm::tbtnHelpClick);
    // Exit goes through close(), so closeEvent asks about an unsaved record here just as it does
    // for the close box.
    connect(tbtnExit, &TTransparentButton::OnClick, this, &QWidget::close);

    // The height of the status bar depends on the style and font, so it is added to the fixed 344.
    // The size is set before the window is placed, so that placing works with the final size.
    setFixedSize(473, 344 + statusBar()->sizeHint().height());
    ScreenCentre::place(*this);
}

QWidget* TDataEditorForm::buildStartPanel()
{
    auto* panel = new QWidget;
    panelTitle(QStringLiteral("BexaData 98"), panel);
    captionLabel(QStringLiteral("Add, delete, or edit BexaWiz Customer and Inventory Data"), panel,
                 QRect(60, 60, 390, 20));
    captionLabel(QStringLiteral("Requires BexaWiz 98 or BexaWiz 95 v. 1.51 or higher"), panel,
                 QRect(60, 90, 390, 20));
    captionLabel(QStringLiteral("November, 2001"), panel, QRect(60, 120, 390, 20));
    return panel;
}

// Builds the two tabs of buttons under a record panel. The arrays hold the addresses of the
// window's button members, and the buttons made here are stored through them; callers pass them in
// the order of the captions. handlers[i] belongs to modify[i], so both arrays have to be kept in
// step: Add, Delete, Edit, Save, Cancel.
QTabWidget* TDataEditorForm::buttonPages(QWidget* panel, const QString& navigateTitle,
                                         const std::array<QPushButton**, 5>& modify,
                                         const std::array<Handler, 5>& handlers,
                                         const std::array<QPushButton**, 4>& navigate)
{
    auto* pages = new QTabWidget(panel);
    pages->setTabPosition(QTabWidget::South);
    pages->setGeometry(50, 178, 410, 70);
    // Makes one tab and fills the members through their addresses. The number of captions drives
    // the loop, so there must be at least as many button addresses as captions: five on the first
    // tab, four on the second.
    const auto page = [&](const QString& title, const auto& captions, const auto& buttons) {
        auto* tab = new QWidget;
        auto* row = new QHBoxLayout(tab);
        for (std::size_t i = 0; i < captions.size(); ++i) {
            *buttons[i] = new QPushButton(captions[i], tab);
            row->addWidget(*buttons[i]);
        }
        pages->addTab(tab, title);
    };
    page(QStringLiteral("Modify Database"),
         std::array{QStringLiteral("&Add"), QStringLiteral("&Delete"), QStringLiteral("&Edit"),
                    QStringLiteral("Sa&ve"), QStringLiteral("&Cancel")},
         modify);
    page(navigateTitle,
         std::array{QStringLiteral("<< &First"), QStringLiteral("< &Prev"), QStringLiteral("&Next >"),
                    QStringLiteral("&Last >>")},
         navigate);
    (*modify[3])->setEnabled(false);
    (*modify[4])->setEnabled(false);
    for (std::size_t i = 0; i < modify.size(); ++i)
        connect(*modify[i], &QPushButton::clicked, this, handlers[i]);
    // The moves need no check for an open file or for the ends of it here: withOpenEditor does
    // nothing to a missing editor, and the buttons are disabled by canGoBack and canGoForward
    // after each redraw.
    connect(*navigate[0], &QPushButton::clicked, this,
            [this] { withOpenEditor([](auto& editor) { editor.first(); }); });
    connect(*navigate[1], &QPushButton::clicked, this,
            [this] { withOpenEditor([](auto& editor) { editor.prev(); }); });
    connect(*navigate[2], &QPushButton::clicked, this,
            [this] { withOpenEditor([](auto& editor) { editor.next(); }); });
    connect(*navigate[3], &QPushButton::clicked, this,
            [this] { withOpenEditor([](auto& editor) { editor.last(); }); });
    return pages;
}

// The name has its own field, while the address lines share one text box; ShowCustomer and
// bbtnCustSaveClick convert between that box and the lines of the record.
QWidget* TDataEditorForm::buildCustomerPanel()
{
    auto* panel = new QWidget;
    panelTitle(QStringLiteral("Customer Data"), panel);
    captionLabel(QStringLiteral("Customer Name"), panel, QRect(50, 4, 300, 16));
    editCustomerName = fieldEdit(panel, QRect(50, 20, 300, 22));
    captionLabel(QStringLiteral("Customer Address (6 Lines Max)"), panel, QRect(50, 46, 300, 16));
    Memo1 = new QPlainTextEdit(panel);
    Memo1->setGeometry(50, 62, 300, 112);
    Memo1->setEnabled(false);
    PageControlCustData = buttonPages(
        panel, QStringLiteral("Navigate Database"), {&bbtnCustAdd, &bbtnCustDelete, &bbtnEditCustomer, &bbtnCustSave, &bbtnCustCancel},
        {&TDataEditorForm::bbtnCustAddClick, &TDataEditorForm::bbtnCustDeleteClick,
         &TDataEditorForm::btnEditCustomerClick, &TDataEditorForm::bbtnCustSaveClick,
         &TDataEditorForm::CancelEdit},
        {&bbtnCustFirst, &bbtnCustPrev, &bbtnCustNext, &bbtnCustLast});
    return panel;
}

QWidget* TDataEditorForm::buildInventoryPanel()
{
    auto* panel = new QWidget;
    panelTitle(QStringLiteral("Inventory Data"), panel);
    captionLabel(QStringLiteral("Product No"), panel, QRect(50, 4, 130, 16));
    editProdNo = fieldEdit(panel, QRect(50, 20, 130, 22));
    captionLabel(QStringLiteral("Product Name"), panel, QRect(190, 4, 270, 16));
    editProductName = fieldEdit(panel, QRect(190, 20, 270, 22));
    captionLabel(QStringLiteral("Product Description"), panel, QRect(50, 46, 410, 16));
    editProductDesc = fieldEdit(panel, QRect(50, 62, 410, 22));
    captionLabel(QStringLiteral("Unit Cost"), panel, QRect(50, 90, 120, 16));
    editUCost = fieldEdit(panel, QRect(50, 106, 120, 22));
    // The captions of the two tax fields stay empty until readTaxNames fills them from the
    // settings.
    labTax1 = captionLabel(QString(), panel, QRect(190, 90, 120, 16));
    editTax1 = fieldEdit(panel, QRect(190, 106, 120, 22));
    labTax2 = captionLabel(QString(), panel, QRect(330, 90, 120, 16));
    editTax2 = fieldEdit(panel, QRect(330, 106, 120, 22));
    PageControlProductData = buttonPages(
        panel, QStringLiteral("Navigate Database"), {&bbtnProdAdd, &bbtnProdDelete, &btnEditProducts, &bbtnProdSave, &bbtnProdCancel},
        {&TDataEditorForm::bbtnProdAddClick, &TDataEditorForm::bbtnProdDeleteClick,
         &TDataEditorForm::btnEditCustomerClick, &TDataEditorForm::bbtnProdSaveClick,
         &TDataEditorForm::CancelEdit},
        {&bbtnInvFirst, &bbtnInvPrev, &bbtnInvNext, &bbtnInvLast});
    // These three stand in the order of the fields from ProductFields::UnitCost on, so i = 1 marks
    // the first tax and i = 2 the second. textEdited is sent for typing but not for setText, so
    // filling the fields from a record does not mark a number as edited.
    const std::array<QLineEdit*, 3> numbers{editUCost, editTax1, editTax2};
    for (int i = 0; i < 3; ++i) {
        connect(numbers[static_cast<std::size_t>(i)], &QLineEdit::textEdited, this,
                [this, i] { ProductNumberEdited(ProductFields::UnitCost + i); });
    }
    return panel;
}

void TDataEditorForm::buildMenus()
{
    popupUtil = new QMenu(this);
    menuBackup = popupUtil->addAction(QStringLiteral("&Backup..."));
    QMenu* exportMenu = popupUtil->addMenu(QStringLiteral("&Export Data As"));
    ExportCSV = exportMenu->addAction(QStringLiteral("Comma Separated (CSV)..."));
    dBaseIIIDBF1 = exportMenu->addAction(QStringLiteral("dBase III+ (DBF)..."));
    connect(ExportCSV, &QAction::triggered, this, &TDataEditorForm::ExportCSVFile);
    connect(dBaseIIIDBF1, &QAction::triggered, this, &TDataEditorForm::dBaseIIIDBF1Click);
    popupUtil->addSeparator();
    // Both entries lead to the same slot, which goes by the open file and not by the entry chosen.
    // UpdateToolbar enables just the entry that matches that file.
    QMenu* merge = popupUtil->addMenu(QStringLiteral("&Merge Files"));
    CustomerFile1 = merge->addAction(QStringLiteral("&Customer File..."));
    ProductFile1 = merge->addAction(QStringLiteral("&Product File..."));
    connect(menuBackup, &QAction::triggered, this, &TDataEditorForm::menuBackupClick);
    connect(CustomerFile1, &QAction::triggered, this, &TDataEditorForm::MergeFilesClick);
    connect(ProductFile1, &QAction::triggered, this, &TDataEditorForm::MergeFilesClick);

    popupPrint = new QMenu(this);
    menuCustomerLabels = popupPrint->addAction(QStringLiteral("&Customer Labels"));
    menuProductList = popupPrint->addAction(QStringLiteral("&Product List"));
    connect(menuCustomerLabels, &QAction::triggered, this, &TDataEditorForm::menuCustomerLabelsClick);
    connect(menuProductList, &QAction::triggered, this, &TDataEditorForm::menuProductListClick);
    // aboutToShow comes before the menu is drawn, so the entries are enabled to suit the open file
    // by the time the user sees them.
    connect(popupPrint, &QMenu::aboutToShow, this, &TDataEditorForm::popupPrintPopup);
}

void TDataEditorForm::popUpBelow(QMenu* menu, QWidget* button)
{
    // The corner of the menu goes to the middle of the button's lower edge: for a button of 64 by
    // 52 that is the point (32, 52), turned into screen coordinates. popup() returns at once and
    // does not wait for a choice.
    menu->popup(button->mapToGlobal(QPoint(button->width() / 2, button->height())));
}

// Captions the tax fields with the names set in the suite's settings. It is called once, from the
// constructor, so a name changed later shows up in the next window.
void TDataEditorForm::readTaxNames()
{
    const std::array<std::string, 2> labels = TaxFieldLabels(m_suiteIni.taxName(1), m_suiteIni.taxName(2));
    labTax1->setText(AnsiText::toQString(labels[0]));
    labTax2->setText(AnsiText::toQString(labels[1]));
}

// Runs the password gate the first time the window becomes active, after the base class has
// handled the event, so the gate has a live window as its parent.
bool TDataEditorForm::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        // Set before the gate runs: another activation that arrives while it is running would
        // otherwise start it a second time.
        m_activated = true;
        m_gate.Run(this);
    }
    return handled;
}

// Both the close box and close() end up here. An edit the user does not want to leave keeps the
// window open. A pack that fails is reported by PackOpenFile and does not hold the window back.
void TDataEditorForm::closeEvent(QCloseEvent* event)
{
    if (!ConfirmLeaveEdit()) {
        event->ignore();
        return;
    }
    PackOpenFile();
    event->accept();
}

// True while a record is being added or changed. At most one of the two editors exists, so at most
// one half of the test can apply.
bool TDataEditorForm::Editing() const
{
    return (m_customers && m_customers->mode() != CustomerEditor::Mode::Browse)
           || (m_products && m_products->mode() != ProductEditor::Mode::Browse);
}

// Tells whether the user changed a field since the edit began. It goes by the modified flags,
// which SetEditMode(true) resets on both panels, so the fields of the hidden panel do not count by
// mistake.
bool TDataEditorForm::Typed() const
{
    if (Memo1->document()->isModified())
        return true;
    return std::ranges::any_of(std::array{editCustomerName, editProdNo, editProductName, editProductDesc,
                                          editUCost, editTax1, editTax2},
                               [](const QLineEdit* edit) { return edit->isModified(); });
}

void TDataEditorForm::CancelEdit()
{
    if (!Editing())
        return;
    // Back in browsing, the editor still has its current record, and the redraw at the end of
    // withOpenEditor puts that record over the text typed.
    withOpenEditor([](auto& editor) { editor.cancelEdit(); });
}

// Settles an unfinished edit before the file or window is left, and returns whether the caller may
// go on. An edit in which nothing was typed is dropped without a question.
bool TDataEditorForm::ConfirmLeaveEdit()
{
    if (!Editing())
        return true;
    if (!Typed()) {
        CancelEdit();
        return true;
    }
    const bool adding = (m_customers && m_customers->mode() == CustomerEditor::Mode::Adding)
                        || (m_products && m_products->mode() == ProductEditor::Mode::Adding);
    const QString text = adding ? QStringLiteral("The new record has not been saved.\n\rSave it?")
                                : QStringLiteral("The changes to this record have not been saved.\n\rSave them?");
    const QMessageBox::StandardButton choice =
        MessageBoxPort::show(this, {QStringLiteral("Confirm"), text, QMessageBox::Question,
                                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel},
                             QMessageBox::Save);
    if (choice == QMessageBox::Discard)
        CancelEdit();
    else if (choice == QMessageBox::Save)
        m_customers ? bbtnCustSaveClick() : bbtnProdSaveClick();
    // Asks the editor instead of going by the button pressed. Cancel leaves the edit open, and so
    // does a Save that was stopped by a bad number, by letters that cannot be stored or by a
    // failed write; in these cases the caller must not go on.
    return !Editing();
}

// Runs work on the open editor and redraws the window. work is compiled for both editor types, so
// it has to be generic, and code that suits one type must sit behind if constexpr. With no file
// open only the redraw happens. Exceptions derived from std::exception end here as a message, so
// callers that need to know whether the work was done have to set a flag inside it.
template <class Work>
void TDataEditorForm::withOpenEditor(Work&& work)
{
    try {
        if (m_customers)
            work(*m_customers);
        else if (m_products)
            work(*m_products);
    } catch (const std::exception& error) {
        showError(error);
    }
    // Also done after a failure, because the editor may have moved or changed its mode before it
    // threw.
    ShowOpenRecord();
}

void TDataEditorForm::showError(const std::exception& error)
{
    MessageBoxPort::error(this, AnsiText::toQString(error.what()));
}

// Asks for the data file password when one is needed. A success is remembered in m_unlocked for as
// long as the window lives; a refusal is not, so the next guarded action asks again.
bool TDataEditorForm::SecurityCheck()
{
    if (m_unlocked)
        return true;
    SettingsStore store(IniFile(m_suiteIni.file().fileName()), SettingsReader::DataEditor);
    std::string verifier;
    try {
        verifier = m_systemIni.password();
    } catch (const std::exception& error) {
        showError(error);
        // A verifier that cannot be read counts as a refusal and does not pass for "no password
        // set".
        return false;
    }
    const DataFilePassword password(verifier, store.read(GeneralSettingKeys::defaultDataFilePassword));
    // The dialog comes up only when NeedsAsking() is true, since the second half is not evaluated
    // otherwise.
    m_unlocked = !password.NeedsAsking()
                 || password.Accepts(AnsiText::fromQString(m_askPassword(this)));
    return m_unlocked;
}

void TDataEditorForm::tbtnOpenFileClick()
{
    // An unsaved record has to be settled before the pack and before another file is opened,
    // because OpenChosenFile destroys the editor that holds the edit.
    if (!ConfirmLeaveEdit())
        return;
    PackOpenFile();
    if (!SecurityCheck()) {
        MessageBoxPort::error(this, wrongPasswordText);
        return;
    }
    const std::optional<std::filesystem::path> chosen =
        m_askOpen(openTitle, openFilter, std::filesystem::path());
    if (chosen)
        OpenChosenFile(*chosen);
}

// Asks before the end of a damaged file is cut off. No is the default button, so pressing Enter
// loses no bytes; the file then stays open for reading only.
bool TDataEditorForm::AllowRepair(const std::filesystem::path& file, std::size_t strayBytes)
{
    const QString text = shownName(file) + QStringLiteral(" is damaged: its last ")
                         + QString::number(strayBytes)
                         + QStringLiteral(" bytes are not a whole record.\n\rCut them off so the "
                                          "file can be changed? (No opens it for reading only.)");
    return MessageBoxPort::show(this, {QStringLiteral("Warning"), text, QMessageBox::Warning,
                                       QMessageBox::Yes | QMessageBox::No},
                                QMessageBox::No)
           == QMessageBox::Yes;
}

// Asks before a new file is made, so that a mistyped name does not quietly leave an empty file
// behind. The kind only picks the wording.
bool TDataEditorForm::AllowCreate(const std::filesystem::path& file, DataFileKind kind)
{
    const QString text = shownName(file) + QStringLiteral(" does not exist.\n\rCreate it as a new, empty ")
                         + (kind == DataFileKind::Customer ? QStringLiteral("customer") : QStringLiteral("product"))
                         + QStringLiteral(" file?");
    return MessageBoxPort::show(this, {QStringLiteral("Confirm"), text, QMessageBox::Question,
                                       QMessageBox::Yes | QMessageBox::No})
           == QMessageBox::Yes;
}

// Opens a named file in place of the one now open. A CSV file is first imported into a data file,
// and that file is opened instead. Up to the point where the editors are reset, each return leaves
// the old file open as it was; after that a failure leaves no file open and the start panel
// showing.
void TDataEditorForm::OpenChosenFile(const std::filesystem::path& named)
{
    std::filesystem::path chosen = named;
    // A name without an extension is taken as a customer file: "shop" becomes "shop.bwc". A name
    // with an extension of another kind is left as it is and refused further down.
    if (!chosen.has_extension())
        chosen += ".bwc";
    if (DataFileKindOf(chosen) == DataFileKind::Csv) {
        const std::optional<std::filesystem::path> target = ImportCsv(chosen);
        if (!target)
            return;
        chosen = *target;
    }
    // Worked out again here, because chosen may by now be the target of an import.
    const DataFileKind kind = DataFileKindOf(chosen);
    std::error_code ignored;
    // The question has to come before the editor is built, since building it creates a missing
    // file. When the path cannot be looked up, exists() reports false through the error code
    // instead of throwing, and the question comes up as well.
    if ((kind == DataFileKind::Customer || kind == DataFileKind::Product)
        && !std::filesystem::exists(chosen, ignored) && !AllowCreate(chosen, kind))
        return;
    // Taken before the editors are reset below, while the old path can still be read.
    const std::filesystem::path previous =
        m_customers ? m_customers->file() : m_products ? m_products->file() : std::filesystem::path();
    // Both panels go back to their first tab unless the new path contains the old file's name.
    // Opening the same file again keeps the tab the user was on.
    if (previous.empty() || !shownPath(chosen).toLower().contains(shownName(previous).toLower())) {
        PageControlCustData->setCurrentIndex(0);
        PageControlProductData->setCurrentIndex(0);
    }
    // The old editor is closed before the new one is built, which keeps at most one of the two
    // filled and lets the same file be opened afresh.
    m_customers.reset();
    m_products.reset();
    const QString name = QString::fromStdString(chosen.filename().string());
    try {
        if (kind == DataFileKind::Customer)
            m_customers.emplace(chosen);
        else if (kind == DataFileKind::Product)
            m_products.emplace(chosen);
        else
            MessageBoxPort::error(this, name + QStringLiteral(" is not an BexaWiz file type.\n\rTry ")
                                            + name + QStringLiteral(".bwc or ") + name
                                            + QStringLiteral(".bwp."));
    } catch (const std::exception& error) {
        showError(error);
    }
    // The test for a file that cannot be written comes first, because cutting bytes off such a
    // file could not work and the question would be pointless. A damaged file the user leaves
    // alone stays read-only through the editor's own readOnly().
    const auto repairIfAllowed = [this](auto& editor) {
        if (!editor.writable())
            MessageBoxPort::information(this, shownName(editor.file())
                                                  + QStringLiteral(" is read-only, so it is open for reading only: "
                                                                   "you can look at it, search it and export it."));
        else if (editor.strayBytes() != 0 && AllowRepair(editor.file(), editor.strayBytes()))
            editor.repair();
    };
    // Even when opening failed and there is no editor to repair, this call is needed: it redraws
    // the record line and the buttons for the new state.
    withOpenEditor(repairIfAllowed);
    panels->setCurrentWidget(m_customers ? pnlCustomer : m_products ? pnlInventory : pnlNone);
    const bool open = m_customers || m_products;
    statusFile->setText(open ? shownPath(chosen) : noFileText);
    QPalette palette = statusFile->palette();
    palette.setColor(QPalette::WindowText, open ? QColor(Qt::black) : maroon);
    statusFile->setPalette(palette);
    if (m_products)
        tbtnSearch->setToolTip(QStringLiteral("Search for an item in Product Database"));
    else if (m_customers)
        tbtnSearch->setToolTip(QStringLiteral("Search for a record in the Customer Database"));
    const QString kindText = m_products ? QStringLiteral("Product") : QStringLiteral("Customer");
    tbtnBackup->setToolTip(QStringLiteral("Backup, Export, or Merge ") + kindText
                           + QStringLiteral(" File \"") + shownName(chosen) + QStringLiteral("\""));
}

// Brings the window in line with the editor after something was done to it.
void TDataEditorForm::ShowOpenRecord()
{
    if (m_customers)
        ShowCustomer();
    else if (m_products)
        ShowProduct();
    else {
        statusRecord->setText(QStringLiteral("No record"));
        SetEditMode(false);
    }
    // Needed although SetEditMode calls it too: ShowCustomer and ShowProduct return before
    // SetEditMode while a record is being added or edited.
    UpdateToolbar();
}

void TDataEditorForm::ShowCustomer()
{
    const CustomerEditor& editor = *m_customers;
    // During an edit the fields hold what the user typed. Refilling them here would wipe that text
    // when a save fails and the editor stays in its mode.
    if (editor.mode() != CustomerEditor::Mode::Browse)
        return;
    const std::optional<CustomerRecord>& record = editor.current();
    // An empty file has no current record, so the name and the address are blanked; otherwise the
    // last record shown from another file would stay on screen.
    editCustomerName->setText(record ? AnsiText::toQString(record->Name) : QString());
    QStringList lines;
    if (record) {
        for (const std::string& line : record->Lines)
            lines << AnsiText::toQString(line);
    }
    // Empty address lines are kept by the join, so a line stays at its place in the address.
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    // The label comes from the field just filled. The third of 12 records reads as its name
    // followed by " [3 of 12]"; an empty file gives " [0 of 0]".
    statusRecord->setText(AnsiText::toQString(
        editor.statusText(AnsiText::fromQString(editCustomerName->text()))));
    SetEditMode(false);
    // SetEditMode(false) leaves the navigation buttons alone, so they are set here: back is off on
    // the first record, forward on the last, and both in an empty file.
    bbtnCustNext->setEnabled(editor.canGoForward());
    bbtnCustLast->setEnabled(editor.canGoForward());
    bbtnCustPrev->setEnabled(editor.canGoBack());
    bbtnCustFirst->setEnabled(editor.canGoBack());
}

void TDataEditorForm::ShowProduct()
{
    const ProductEditor& editor = *m_products;
    if (editor.mode() != ProductEditor::Mode::Browse)
        return;
    const std::optional<ProductRecord>& record = editor.current();
    const ProductFields fields = record ? ProductFields::Of(*record) : ProductFields{};
    // The order has to follow the indexes of ProductFields, as texts[i] goes into edits[i].
    // bbtnProdSaveClick keeps the same order to read the fields back.
    const std::array<QLineEdit*, ProductFields::FieldCount> edits{
        editProdNo, editProductName, editProductDesc, editUCost, editTax1, editTax2};
    for (std::size_t i = 0; i < edits.size(); ++i)
        edits[i]->setText(AnsiText::toQString(fields.texts[i]));
    // The numbers on screen now come from the record, so none of them counts as typed by the user.
    m_productEdited = {};
    statusRecord->setText(AnsiText::toQString(editor.statusText(fields.texts[ProductFields::Name])));
    SetEditMode(false);
    bbtnInvNext->setEnabled(editor.canGoForward());
    bbtnInvLast->setEnabled(editor.canGoForward());
    bbtnInvPrev->setEnabled(editor.canGoBack());
    bbtnInvFirst->setEnabled(editor.canGoBack());
}

// Switches the fields and buttons between browsing and editing. It changes only the controls; the
// mode itself belongs to the editor, so beginAdd or beginEdit has to succeed before this is called
// with true.
void TDataEditorForm::SetEditMode(bool edit)
{
    const bool readOnly = (m_customers && m_customers->readOnly())
                          || (m_products && m_products->readOnly());
    // Edit and Delete need a record to work on, while Add is also offered in an empty file, where
    // it is the way to get the first record.
    const bool hasRecord = (m_customers && m_customers->current())
                           || (m_products && m_products->current());
    for (QWidget* field : std::initializer_list<QWidget*>{
             Memo1, editCustomerName, editProdNo, editProductName, editProductDesc, editUCost,
             editTax1, editTax2, bbtnCustSave, bbtnProdSave, bbtnCustCancel, bbtnProdCancel})
        field->setEnabled(edit);
    for (QPushButton* button : {bbtnCustAdd, bbtnProdAdd})
        button->setEnabled(!edit && !readOnly);
    for (QPushButton* button : {bbtnEditCustomer, btnEditProducts, bbtnCustDelete, bbtnProdDelete})
        button->setEnabled(!edit && !readOnly && hasRecord);
    // The modified flags are cleared here so that Typed() counts what is entered from now on.
    // Navigation is switched off, since a move would leave the edit; ShowCustomer or ShowProduct
    // switches it on again afterwards.
    if (edit) {
        Memo1->document()->setModified(false);
        for (QLineEdit* field : {editCustomerName, editProdNo, editProductName, editProductDesc, editUCost,
                                 editTax1, editTax2})
            field->setModified(false);
        for (QPushButton* button : {bbtnCustFirst, bbtnCustPrev, bbtnCustNext, bbtnCustLast,
                                    bbtnInvFirst, bbtnInvPrev, bbtnInvNext, bbtnInvLast})
            button->setEnabled(false);
    }
    UpdateToolbar();
}

// Search, File Utils and Print need an open file and no edit under way. Open, BexaWiz and Exit
// stay enabled during an edit because they go through ConfirmLeaveEdit.
void TDataEditorForm::UpdateToolbar()
{
    const bool editing = (m_customers && m_customers->mode() != CustomerEditor::Mode::Browse)
                         || (m_products && m_products->mode() != ProductEditor::Mode::Browse);
    const bool usable = (m_customers || m_products) && !editing;
    tbtnSearch->setEnabled(usable);
    tbtnBackup->setEnabled(usable);
    tbtnPrint->setEnabled(usable);
    CustomerFile1->setEnabled(m_customers.has_value());
    ProductFile1->setEnabled(m_products.has_value());
}

// The button sits on the customer panel, which is shown only while a customer file is open, so
// m_customers can be used without a check. A refusal by the editor returns before the fields are
// cleared, and the record stays on screen.
void TDataEditorForm::bbtnCustAddClick()
{
    try {
        m_customers->beginAdd();
    } catch (const std::exception& error) {
        showError(error);
        return;
    }
    // The fields are emptied before SetEditMode(true) resets their modified flags; the other way
    // round, the clearing itself could count as something typed.
    editCustomerName->clear();
    Memo1->clear();
    SetEditMode(true);
    editCustomerName->setFocus();
}

void TDataEditorForm::bbtnProdAddClick()
{
    try {
        m_products->beginAdd();
    } catch (const std::exception& error) {
        showError(error);
        return;
    }
    for (QLineEdit* edit : {editProdNo, editProductName, editProductDesc, editUCost, editTax1, editTax2})
        edit->clear();
    // A new product takes every number typed, and an empty one as 0.
    m_productEdited.fill(true);
    SetEditMode(true);
    editProdNo->setFocus();
}

// Serves the Edit buttons of both panels. The fields are not filled here, since they already show
// the current record.
void TDataEditorForm::btnEditCustomerClick()
{
    try {
        if (m_customers)
            m_customers->beginEdit();
        else if (m_products)
            m_products->beginEdit();
    } catch (const std::exception& error) {
        showError(error);
        return;
    }
    // Marks from an earlier edit must not carry over, or a number the user did not touch would
    // count as typed.
    m_productEdited = {};
    SetEditMode(true);
}

// Remembers that the user typed into a number field. ToRecord gets these marks on saving, together
// with the record being edited, so it can tell a typed number from one that was merely shown.
void TDataEditorForm::ProductNumberEdited(int field)
{
    m_productEdited[static_cast<std::size_t>(field)] = true;
}

// Builds a record from the panel and hands it to the editor, which writes it as a new or a changed
// one according to its mode.
void TDataEditorForm::bbtnCustSaveClick()
{
    UnstorableLetters letters;
    letters.check(QStringLiteral("Customer Name"), editCustomerName->text());
    letters.check(QStringLiteral("Customer Address"), Memo1->toPlainText());
    // Turning the question down ends the save before anything is written. The editor stays in its
    // mode and the text stays in the fields, so the user can change the letters.
    if (!letters.confirmed(this))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The name is the first line of the block and the address lines follow: a name and two address
    // lines make three entries. Blank lines are kept, and an empty address still adds one empty
    // entry after the name.
    std::vector<std::string> lines{AnsiText::fromQString(editCustomerName->text())};
    for (const QString& line : Memo1->toPlainText().split(QLatin1Char('\n')))
        lines.push_back(AnsiText::fromQString(line));
    CustomerRecord record;
    LinesToAddressBlock(record, lines);
    // The lambda is compiled for both editors, and a product editor cannot save a customer record,
    // so if constexpr leaves that call out. A failed save becomes a message inside withOpenEditor,
    // so the cursor is still put back below.
    withOpenEditor([&](auto& editor) {
        if constexpr (std::is_same_v<std::decay_t<decltype(editor)>, CustomerEditor>)
            editor.save(record);
    });
    QApplication::restoreOverrideCursor();
}

// Like the customer's save, with one more step: the numbers are read from text before the editor
// is called, so a number that cannot be read stops the save with nothing written.
void TDataEditorForm::bbtnProdSaveClick()
{
    UnstorableLetters letters;
    letters.check(QStringLiteral("Product No"), editProdNo->text());
    letters.check(QStringLiteral("Product Name"), editProductName->text());
    letters.check(QStringLiteral("Product Description"), editProductDesc->text());
    if (!letters.confirmed(this))
        return;
    ProductFields fields;
    const std::array<QLineEdit*, ProductFields::FieldCount> edits{
        editProdNo, editProductName, editProductDesc, editUCost, editTax1, editTax2};
    for (std::size_t i = 0; i < edits.size(); ++i)
        fields.texts[i] = AnsiText::fromQString(edits[i]->text());
    // While editing, the record on screen is the base the new one is built on; while adding, it is
    // a blank record.
    const ProductRecord base = m_products->mode() == ProductEditor::Mode::Editing
                                   ? m_products->current().value_or(ProductRecord{})
                                   : ProductRecord{};
    ProductRecord record;
    try {
        record = fields.ToRecord(base, m_productEdited);
    } catch (const ProductFields::NumberError& error) {
        MessageBoxPort::error(this, AnsiText::toQString(error.what()));
        // The error names the field by its ProductFields index, which is also its place in edits,
        // so the cursor goes to the number at fault. The edit stays open.
        edits[static_cast<std::size_t>(error.field())]->setFocus();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    withOpenEditor([&](auto& editor) {
        if constexpr (std::is_same_v<std::decay_t<decltype(editor)>, ProductEditor>)
            editor.save(record);
    });
    QApplication::restoreOverrideCursor();
}

void TDataEditorForm::bbtnCustDeleteClick()
{
    DeleteCurrent(editCustomerName->text());
}

void TDataEditorForm::bbtnProdDeleteClick()
{
    DeleteCurrent(editProductName->text());
}

// Asks first, then marks the record and packs the file. Inside this method the parameter hides the
// free function shownName(), so a path cannot be turned into a name here.
void TDataEditorForm::DeleteCurrent(const QString& shownName)
{
    const QString text = QStringLiteral("Delete ") + shownName + QStringLiteral(".\n\rAre you sure?");
    const bool yes = MessageBoxPort::show(this, {QStringLiteral("Warning"), text, QMessageBox::Warning,
                                                 QMessageBox::Yes | QMessageBox::Cancel})
                     == QMessageBox::Yes;
    withOpenEditor([&](auto& editor) {
        // current() can be dereferenced because the Delete buttons are enabled only while a record
        // is shown. A mark that fails throws out of the lambda, so neither the pack nor the move
        // after it runs.
        if (yes)
            editor.markDeleted(*editor.current());
        editor.pack(*ProgressControl1);
        editor.prev();
    });
}

// Removes the records known to be marked as deleted. A file open for reading only, whether damaged
// or not writable, is skipped because the pack rewrites it. A failure is shown and the caller goes
// on, so callers cannot rely on the marked records being gone.
void TDataEditorForm::PackOpenFile()
{
    withOpenEditor([this](auto& editor) {
        if (!editor.readOnly())
            editor.pack(*ProgressControl1);
    });
}

// Starts from the choices of the last search and keeps the new ones for the next. The pack runs
// before the search, so it goes through the file as it is after that.
void TDataEditorForm::tbtnSearchClick()
{
    TSearchForm form(TSearchForm::Kind::Reduced, this);
    PackOpenFile();
    form.SetSearchValues(m_lastFromBeginning, m_lastCaseSensitive, m_lastSearchTerm);
    form.exec();
    QString term;
    form.GetSearchTerm(term);
    const bool fromBeginning = form.SearchFromBeginning();
    const bool caseSensitive = form.CaseSensitive();
    bool found = false;
    withOpenEditor([&](auto& editor) {
        found = editor.search(AnsiText::fromQString(term), fromBeginning, caseSensitive);
    });
    if (!found && !term.isEmpty()) {
        const std::string ansi = AnsiText::fromQString(term);
        // A search that ignores case names the term as entered, in proper case and in lower case,
        // so the user sees that other spellings were covered; a search that heeds case names just
        // the term.
        const QString label = caseSensitive
                                  ? term
                                  : term + QStringLiteral(", ") + AnsiText::toQString(ProperCase(ansi))
                                        + QStringLiteral(", or ")
                                        + AnsiText::toQString(LowerCaseString(ansi));
        MessageBoxPort::information(this, label + QStringLiteral(" not found."));
    }
    m_lastSearchTerm = term;
    m_lastFromBeginning = fromBeginning;
    m_lastCaseSensitive = caseSensitive;
}

// Copies the open file to a backup the user names. The menu can be opened only with a file open,
// so one of the two editors is there. The pack and the password come before the dialog, so a
// refused password asks for no file.
void TDataEditorForm::menuBackupClick()
{
    const std::filesystem::path open = m_customers ? m_customers->file() : m_products->file();
    std::filesystem::path proposed = open.filename();
    // The proposal is the file's own name with another extension: "shop.bwc" gives "shop.bbk".
    proposed.replace_extension(".bbk");
    PackOpenFile();
    if (!SecurityCheck()) {
        MessageBoxPort::error(this, wrongPasswordText);
        return;
    }
    const std::optional<std::filesystem::path> target =
        m_askBackup(QStringLiteral("Create Backup of ") + shownPath(open),
                    QStringLiteral("BexaWiz Backup Files (*.bbk)"), shownPath(proposed).toStdString());
    if (!target)
        return;
    if (MessageBoxPort::show(this, {QStringLiteral("Confirm"), QStringLiteral("Perform Backup Now?"),
                                    QMessageBox::Question, QMessageBox::Yes | QMessageBox::Cancel})
        != QMessageBox::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Two flags, because there are three outcomes: an exception leaves done false and was already
    // reported, a plain success sets both, and done without onDisk means the backup is made but
    // its last flush failed.
    bool done = false;
    bool onDisk = false;
    withOpenEditor([&](auto& editor) {
        onDisk = editor.backup(*target);
        done = true;
    });
    QApplication::restoreOverrideCursor();
    if (!done)
        return;
    QString text = QStringLiteral("Backup of ") + shownPath(open) + QStringLiteral("\n\rto ") + shownPath(*target)
                   + QStringLiteral(" complete.");
    if (!onDisk)
        text += QStringLiteral("\n\rOnly the last flush to disk failed: a power cut now could still undo the backup.");
    MessageBoxPort::information(this, text);
}

// Adds the records of another file of the same kind to the open one. It calls merge() directly and
// not through withOpenEditor, because the different failures need different messages; the redraw
// withOpenEditor would do is made by hand near the end.
void TDataEditorForm::MergeFilesClick()
{
    const std::filesystem::path open = m_customers ? m_customers->file() : m_products->file();
    const QString title = (m_customers ? QStringLiteral("Merge this BexaWiz Customer file with ")
                                       : QStringLiteral("Merge this BexaWiz Product file with "))
                          + QString::fromStdString(open.filename().string()).toUpper();
    const QString filter = m_customers ? QStringLiteral("BexaWiz Customer Files (*.bwc)")
                                       : QStringLiteral("BexaWiz Product Files (*.bwp)");
    const std::optional<std::filesystem::path> source = m_askOpen(title, filter, {});
    if (!source)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool merged = false;
    bool onDisk = false;
    const QString couldNot = QStringLiteral("Could not merge ") + shownName(open) + QStringLiteral(" and ")
                             + shownName(*source);
    // The handler for NotPutBack has to stay ahead of the general one, whose text says that
    // nothing was changed. That would be untrue when added records are still in the file.
    try {
        onDisk = m_customers ? m_customers->merge(*source, *ProgressControl1)
                             : m_products->merge(*source, *ProgressControl1);
        merged = true;
    } catch (const EditorRefusal& refusal) {
        showError(refusal);
    } catch (const NotPutBack& error) {
        MessageBoxPort::error(this, couldNot + QStringLiteral(".\n\r") + AnsiText::toQString(error.what())
                                        + QStringLiteral("\n\rThe records it added could not all be taken out "
                                                         "yet: the next program that opens ")
                                        + shownName(open) + QStringLiteral(" takes them out."));
    } catch (const std::exception& error) {
        MessageBoxPort::error(this, couldNot + QStringLiteral("; nothing was changed.\n\r")
                                        + AnsiText::toQString(error.what()));
    }
    // Done after success and failure alike, so the progress display does not stay behind when a
    // merge breaks off halfway.
    ProgressControl1->finish();
    QApplication::restoreOverrideCursor();
    ShowOpenRecord();
    if (!merged)
        return;
    QString text = (m_customers ? shownName(*source) : shownPath(*source)) + QStringLiteral(" merged to\n\r")
                   + (m_customers ? shownName(open) : shownPath(open)) + QStringLiteral(".");
    if (!onDisk)
        text += QStringLiteral("\n\rOnly the last flush to disk failed: a power cut now could still undo the merge.");
    MessageBoxPort::information(this, text);
}

void TDataEditorForm::popupPrintPopup()
{
    menuCustomerLabels->setEnabled(m_customers.has_value());
    menuProductList->setEnabled(m_products.has_value());
}

// The label form gets the records as they are on disk, marked ones included, so the pack comes
// first to take those out. A file open for reading only is not packed and goes in as it stands.
void TDataEditorForm::menuCustomerLabelsClick()
{
    if (!m_customers)
        return;
    PackOpenFile();
    try {
        TLabelForm form(this);
        form.LoadCustomers(m_customers->data(), m_customers->file());
        m_runModal(form);
    } catch (const std::exception& error) {
        showError(error);
    }
}

void TDataEditorForm::menuProductListClick()
{
    if (!m_products)
        return;
    try {
        TProductForm form(m_suiteIni, this);
        form.SetDataFile(m_products->file());
        m_runModal(form);
    } catch (const std::exception& error) {
        showError(error);
    }
}

void TDataEditorForm::tbtnHelpClick()
{
    HelpOpener(HelpOpener::folderIn(m_suiteFolder)).showTopic(HelpContext, this);
}

// close() returns false when the user chose to stay with an unsaved record, and then BexaWiz is
// not started. Otherwise the open file has been packed before the other program starts.
void TDataEditorForm::tbtnBexaWizClick()
{
    if (!close())
        return;
    Launcher::startProgram(m_suiteFolder / "bexawiz", m_suiteFolder);
}

// The column titles of a product CSV file, used for export and import alike, so both must go on
// sharing this method. The unit cost comes last here, behind the two taxes, while on the panel it
// stands before them. The titles come from the settings, so they change with the names set there.
std::vector<std::string> TDataEditorForm::ProductCsvHeader() const
{
    return {m_suiteIni.headingText(Heading::PartNumber), m_suiteIni.headingText(Heading::ProductName),
            m_suiteIni.headingText(Heading::Description), m_suiteIni.taxName(1),
            m_suiteIni.taxName(2), m_suiteIni.headingText(Heading::UnitCost)};
}

void TDataEditorForm::ExportCSVFile()
{
    ExportOpenFile(QStringLiteral(" to CSV"), QStringLiteral("Comma Separated Variable Files (*.csv)"),
                   ".csv", [this](const std::filesystem::path& target) {
                       if (m_customers)
                           return CsvExchange<CustomerRecord>({CustomerCsvHeader.begin(), CustomerCsvHeader.end()})
                               .Export(*m_customers, target, *ProgressControl1);
                       return CsvExchange<ProductRecord>(ProductCsvHeader())
                           .Export(*m_products, target, *ProgressControl1);
                   });
}

void TDataEditorForm::dBaseIIIDBF1Click()
{
    ExportOpenFile(QStringLiteral(" to dBase"), QStringLiteral("dBase III Files (*.dbf)"), ".dbf",
                   [this](const std::filesystem::path& target) {
                       if (m_customers)
                           return DbfTable::Export(*m_customers, target, *ProgressControl1);
                       return DbfTable::Export(*m_products, target, *ProgressControl1);
                   });
}

// The steps CSV and dBase exports share: password, target, writing and report. write does the
// actual export and returns how many numbers it had to leave empty; it reports failure by
// throwing.
void TDataEditorForm::ExportOpenFile(const QString& titleSuffix, const QString& filter,
                                     const char* extension,
                                     const std::function<std::size_t(const std::filesystem::path&)>& write)
{
    const std::filesystem::path open = m_customers ? m_customers->file() : m_products->file();
    std::filesystem::path proposed = open.filename();
    proposed.replace_extension(extension);
    if (!SecurityCheck()) {
        MessageBoxPort::error(this, wrongPasswordText);
        return;
    }
    const std::optional<std::filesystem::path> target = m_askSave(
        QStringLiteral("Export ") + shownName(open) + titleSuffix, filter, shownPath(proposed).toStdString());
    if (!target)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool exported = false;
    std::size_t emptied = 0;
    try {
        emptied = write(*target);
        // Reached only when write returned, so a count of 0 in emptied cannot be mistaken for a
        // failed export.
        exported = true;
    } catch (const EditorRefusal& refusal) {
        // A refusal already says in its own words why nothing was done, so it is shown as it is;
        // other errors get the file name put in front.
        showError(refusal);
    } catch (const std::exception& error) {
        MessageBoxPort::error(this, QStringLiteral("Could not export ") + shownPath(open)
                                        + QStringLiteral(".\n\r") + AnsiText::toQString(error.what()));
    }
    QApplication::restoreOverrideCursor();
    if (!exported)
        return;
    QString text = shownPath(open) + QStringLiteral(" exported to\n\r") + shownPath(*target) + QStringLiteral(".");
    if (emptied != 0)
        text += QStringLiteral("\n\r") + counted(emptied, QStringLiteral("number"))
                + QStringLiteral(" of damaged records could not be read and were left empty.");
    MessageBoxPort::information(this, text);
}

// Imports in two passes: Check reads the CSV file and counts what fits, the user agrees where
// something would be lost or changed, and Import then appends using the same findings. The target
// is not opened until that consent is given, so a refusal neither creates nor changes it. Returns
// whether the records were imported; read and write errors are left to ImportCsv.
template <class Record>
bool TDataEditorForm::ImportInto(const std::filesystem::path& csvFile, const std::filesystem::path& target,
                                 const std::vector<std::string>& header)
{
    const CsvExchange<Record> exchange(header);
    const QString kind = AnsiText::toQString(LowerCaseString(EditorRules<Record>::kindName));
    std::optional<typename CsvExchange<Record>::ImportCheck> check;
    {
        // The cursor object lives just for this block, so the normal cursor is back before a
        // message appears, and also when Check throws.
        const WaitCursor wait;
        check = exchange.Check(csvFile);
    }
    const QString notes = notesText(check->notes, check->notesLeftOut);
    if (check->fitting == 0) {
        MessageBoxPort::error(this, shownName(csvFile) + QStringLiteral(" holds no line that fits a ") + kind
                                        + QStringLiteral(" file; nothing was imported.") + notes);
        return false;
    }
    // The question is put together from the findings. With 12 fitting records and missing numbers
    // it ends: "Import the 12 records that fit, with the missing numbers set to 0? No imports
    // nothing." No is the default, so Enter imports nothing.
    if (check->needsConsent()) {
        QString question = shownName(csvFile) + QStringLiteral(" does not fit a ") + kind
                           + QStringLiteral(" file as it is:") + notes + QStringLiteral("\n\rImport the ")
                           + counted(check->fitting, QStringLiteral("record")) + QStringLiteral(" that fit");
        // The case with both kinds of numbers has to be tested first; either of the single tests
        // would also match it and mention only one kind.
        if (check->unreadableNumbers != 0 && check->missingNumbers != 0)
            question += QStringLiteral(", with the numbers that are missing or cannot be read set to 0");
        else if (check->unreadableNumbers != 0)
            question += QStringLiteral(", with the numbers that cannot be read set to 0");
        else if (check->missingNumbers != 0)
            question += QStringLiteral(", with the missing numbers set to 0");
        if (check->unstorable != 0)
            question += QStringLiteral(", with each of the letters ") + AnsiText::unstorableLetters(QString::fromStdString(check->unstorableLetters))
                        + QStringLiteral(" stored as \"?\"");
        question += QStringLiteral("? No imports nothing.");
        if (MessageBoxPort::show(this, {QStringLiteral("Confirm"), question, QMessageBox::Question,
                                        QMessageBox::Yes | QMessageBox::No},
                                 QMessageBox::No)
            != QMessageBox::Yes)
            return false;
    }
    std::size_t imported = 0;
    OperationJournal::Completion completion;
    {
        const WaitCursor wait;
        // Building the editor creates a missing target. It lives just for this block, so the file
        // is closed again before the report appears and before OpenChosenFile opens it.
        RecordEditor<Record> editor(target);
        imported = exchange.Import(csvFile, *check, editor, *ProgressControl1, &completion);
    }
    // The report gets a line for each finding that occurred, so a CSV file that fitted as it was
    // ends with just the count and the target.
    QString report = counted(imported, QStringLiteral("record")) + QStringLiteral(" imported into ")
                     + shownPath(target) + QStringLiteral(".");
    if (check->wrongShape != 0)
        report += QStringLiteral("\n\r") + counted(check->wrongShape, QStringLiteral("line"))
                  + QStringLiteral(" that did not fit left out.");
    if (check->shortLines != 0)
        report += QStringLiteral("\n\r") + counted(check->shortLines, QStringLiteral("line"))
                  + QStringLiteral(" with fewer than ") + QString::number(exchange.fieldCount())
                  + QStringLiteral(" fields: the missing fields were left empty.");
    if (check->missingNumbers != 0)
        report += QStringLiteral("\n\r") + counted(check->missingNumbers, QStringLiteral("missing number"))
                  + QStringLiteral(" set to 0.");
    if (check->tooLarge != 0)
        report += QStringLiteral("\n\r") + counted(check->tooLarge, QStringLiteral("line"))
                  + QStringLiteral(" with amounts too large for an invoice left out.");
    // A left-out header is mentioned only when it is not the one this program writes itself; the
    // row of its own exports is expected and needs no remark.
    if (check->headerLine && !check->ownHeader)
        report += QStringLiteral("\n\rThe header row on line ") + QString::number(*check->headerLine)
                  + QStringLiteral(" left out.");
    if (check->unreadableNumbers != 0)
        report += QStringLiteral("\n\r") + counted(check->unreadableNumbers, QStringLiteral("number"))
                  + QStringLiteral(" that could not be read set to 0.");
    if (check->unstorable != 0)
        report += QStringLiteral("\n\r") + counted(check->unstorable, QStringLiteral("field"))
                  + QStringLiteral(" with letters a Windows-1252 file cannot store: each of ")
                  + AnsiText::unstorableLetters(QString::fromStdString(check->unstorableLetters)) + QStringLiteral(" became \"?\".");
    if (check->lineBreaks != 0)
        report += QStringLiteral("\n\r") + counted(check->lineBreaks, QStringLiteral("field"))
                  + QStringLiteral(" with line breaks: each break became a blank, or the lines went to the "
                                   "empty address lines after it.");
    if (!completion.flushed()) {
        // Made, so not to be imported again, but a power failure may still undo it.
        report += QStringLiteral("\n\r") + QString::fromLocal8Bit(completion.told("The records were imported"));
        MessageBoxPort::show(this, {QStringLiteral("Warning"), report + notes, QMessageBox::Warning});
        return true;
    }
    MessageBoxPort::information(this, report + notes);
    return true;
}

// Asks where a CSV file should go and imports it there. The target's type decides how the lines
// are read, as customers or as products. The target is returned only when records were imported,
// and OpenChosenFile then opens it; in the other cases nothing is returned and the file open
// before stays open.
std::optional<std::filesystem::path> TDataEditorForm::ImportCsv(const std::filesystem::path& csvFile)
{
    const std::optional<std::filesystem::path> target =
        m_askTarget(QStringLiteral("Import CSV into BexaWiz File"),
                    QStringLiteral("BexaWiz Files (*.bwc *.bwp)"), std::filesystem::path());
    if (!target)
        return std::nullopt;
    const DataFileKind kind = DataFileKindOf(*target);
    if (kind != DataFileKind::Customer && kind != DataFileKind::Product) {
        MessageBoxPort::error(this, QStringLiteral("Invalid file type."));
        return std::nullopt;
    }
    bool imported = false;
    try {
        imported = kind == DataFileKind::Customer
                       ? ImportInto<CustomerRecord>(csvFile, *target,
                                                    {CustomerCsvHeader.begin(), CustomerCsvHeader.end()})
                       : ImportInto<ProductRecord>(csvFile, *target, ProductCsvHeader());
    } catch (const CsvError& error) {
        MessageBoxPort::error(this, shownName(csvFile) + QStringLiteral(" cannot be read as CSV, ")
                                        + AnsiText::toQString(error.what())
                                        + QStringLiteral(". Nothing was imported."));
    } catch (const std::exception& error) {
        showError(error);
    }
    // Reached after success, refusal and failure alike, since the exceptions are handled above, so
    // the progress display is ended in each case.
    ProgressControl1->finish();
    return imported ? target : std::nullopt;
}

} // namespace bexa

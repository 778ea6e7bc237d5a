/*
 * Builds the controls of the invoice preview around a TInvoiceForm and answers their events. A
 * change of zoom, format, rows per page or table width is first written to the settings and
 * reaches the form or report only if that succeeds; relayout then has the form render again. The
 * form's LaidOut signal leads to laidOut, which brings the controls back in line with the form.
 * Printing takes two steps: the Print button closes the form with ResultPrint, and FormClose, run
 * by the finished signal, asks for the print options and prints. Keys, right clicks and the close
 * box come in through eventFilter.
 */
#include "invoice/InvoicePreviewWindow.h"

#include "invoice/InvoiceFormats.h"
#include "invoice/ResolutionCheck.h"
#include "invoice/TInvoiceForm.h"
#include "invoice/TReportCustomizeForm.h"
#include "platform/core/Formatting.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/ScreenCentre.h"
#include "platform/gui/SettingsWriteGuard.h"
#include "platform/gui/WindowStateStore.h"
#include "records/SettingsCatalogue.h"
#include "report/DeviceMode.h"
#include "report/ReportPrinter.h"
#include "report/TMPrinterInfo.h"
#include "report/TReportWorks.h"
#include "widgets/TCustomMessageForm.h"
#include "widgets/TRotate3DLabel.h"
#include "widgets/TUpDown.h"
#include "widgets/TZoomButtonForm.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace bexa {

namespace {

// AdjustTableWidth keeps the stored DPI between these two bounds, both included.
constexpr int MinimumDpi = 75;
constexpr int MaximumDpi = 1800;
constexpr QSize DesignSize(645, 607);

QString number(int value)
{
    return QString::fromStdString(Format::intToStr(value));
}

// Restoring in the constructor and saving in FormClose both come here, so they use the same key.
WindowStateStore windowState()
{
    return WindowStateStore(WindowStateStore::wizardApplication, QStringLiteral("InvoiceForm"));
}

} // namespace

// The form is the QObject parent and deletes this object with itself. The widgets are created as
// children of the form or its panels, so nothing here deletes them.
InvoicePreviewWindow::InvoicePreviewWindow(TInvoiceForm& form)
    : QObject(&form)
    , m_form(form)
    , m_layout(form.Settings(), SettingsReader::InvoiceForm)
{
    m_form.setWindowTitle(caption);
    m_form.setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                          | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    buildTopPanel();

    ScrollBox1 = new QScrollArea(&m_form);
    ScrollBox1->setToolTip(QStringLiteral("Right-click anywhere to view next (or prev) page"));
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    ScrollBox1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The scroll area becomes the parent of the page widget and from then on deletes it.
    ScrollBox1->setWidget(m_form.ReportWorks1);
    ScrollBox1->setFocusPolicy(Qt::StrongFocus);
    // Keys are handled for the scroll area and right clicks for the area, its viewport and the
    // page, so the filter must sit on all three.
    ScrollBox1->installEventFilter(this);
    ScrollBox1->viewport()->installEventFilter(this);
    m_form.ReportWorks1->installEventFilter(this);
    // The page takes the keys first: paging keys must not step the format list.
    ScrollBox1->setFocus();

    buildBottomPanel();
    buildPageMenu();

    auto* layout = new QVBoxLayout(&m_form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel2);
    layout->addWidget(ScrollBox1, 1);
    layout->addWidget(PanelBottom);
    layout->addWidget(StatusBar1);

    // The design size comes first, so that a restored state can replace it; the window is centred
    // only when nothing was restored.
    m_form.resize(DesignSize);
    if (!windowState().restore(m_form))
        ScreenCentre::place(m_form);
    m_form.installEventFilter(this);
    connect(&m_form, &TInvoiceForm::LaidOut, this, &InvoicePreviewWindow::laidOut);
    // Every call of done() ends in FormClose through this signal, with the result code as its
    // argument.
    connect(&m_form, &QDialog::finished, this, &InvoicePreviewWindow::FormClose);
}

InvoicePreviewWindow::~InvoicePreviewWindow() = default;

// ---- building ----

void InvoicePreviewWindow::buildTopPanel()
{
    Panel2 = new QWidget(&m_form);
    Panel2->setFixedHeight(60);

    QFont productFont(QStringLiteral("Times New Roman"), 24);
    productFont.setBold(true);
    // Created before labelProduct because siblings stack in order of creation: the grey copy must
    // lie below. It is placed 2 pixels further right and down, which gives the shadow.
    labelShadow = new TRotate3DLabel(Panel2);
    labelProduct = new TRotate3DLabel(Panel2);
    for (TRotate3DLabel* label : {labelShadow, labelProduct}) {
        label->SetCaption(QStringLiteral("BexaWiz 98"));
        label->setFont(productFont);
        label->setFixedSize(200, 44);
    }
    QPalette shadow = labelShadow->palette();
    shadow.setColor(QPalette::WindowText, Qt::gray);
    labelShadow->setPalette(shadow);
    QPalette maroon = labelProduct->palette();
    maroon.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
    labelProduct->setPalette(maroon);
    labelShadow->move(10, 6);
    labelProduct->move(8, 4);

    labelHint = new QLabel(multiPageHint, Panel2);
    QFont hintFont(QStringLiteral("MS Sans Serif"), 8);
    hintFont.setBold(true);
    labelHint->setFont(hintFont);
    QPalette red = labelHint->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    labelHint->setPalette(red);
    labelHint->setVisible(false);
    labelHint->setAlignment(Qt::AlignRight);
    // The hint's text length does not count towards the width of the panel, so a long hint cannot
    // force the window wider.
    labelHint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    panelFormat = new QWidget(Panel2);
    comboInvoiceFormat = new QComboBox(panelFormat);
    // The position in the list is the format index: laidOut and comboInvoiceFormatChange pass it
    // on unconverted. Sorting the list or adding an entry in front would select the wrong formats.
    for (const InvoiceFormatInfo& format : InvoiceFormats)
        comboInvoiceFormat->addItem(QString::fromLatin1(format.text.data(),
                                                        static_cast<int>(format.text.size())));
    auto* label = new QLabel(QStringLiteral("Max Line Items/Page"), panelFormat);
    editMaxLineItems = new QLineEdit(panelFormat);
    // The number is changed with the up-down control, which keeps it in range; typing is not
    // possible.
    editMaxLineItems->setReadOnly(true);
    editMaxLineItems->setFixedWidth(32);
    UpDown1 = new TUpDown(MinLineItems, MaxLineItems, 1, panelFormat);
    UpDown1->SetAssociate(editMaxLineItems);
    // A starting value; laidOut replaces it with the form's own number of rows.
    UpDown1->SetPosition(10);

    auto* formatLayout = new QHBoxLayout(panelFormat);
    formatLayout->setContentsMargins(0, 0, 0, 0);
    formatLayout->addWidget(comboInvoiceFormat);
    formatLayout->addWidget(label);
    formatLayout->addWidget(editMaxLineItems);
    formatLayout->addWidget(UpDown1);

    // The product label keeps the left corner; the hint runs below the format list.
    auto* layout = new QVBoxLayout(Panel2);
    layout->setContentsMargins(190, 4, 10, 2);
    layout->setSpacing(2);
    layout->addWidget(panelFormat, 0, Qt::AlignRight);
    layout->addWidget(labelHint);

    // activated is sent for a choice by the user, not for a setCurrentIndex in code, so laidOut
    // can set the index without starting a format change.
    connect(comboInvoiceFormat, &QComboBox::activated, this,
            &InvoicePreviewWindow::comboInvoiceFormatChange);
    connect(UpDown1, &TUpDown::OnClick, this, &InvoicePreviewWindow::UpDown1Click);
}

void InvoicePreviewWindow::buildBottomPanel()
{
    PanelBottom = new QWidget(&m_form);
    auto* layout = new QHBoxLayout(PanelBottom);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addStretch();
    btnZoom = new QPushButton(QStringLiteral("&Zoom..."), PanelBottom);
    btnCustomize = new QPushButton(QStringLiteral("&Custom..."), PanelBottom);
    btnPrintSetup = new QPushButton(QStringLiteral("&Setup..."), PanelBottom);
    btnPrint = new QPushButton(QStringLiteral("&Print..."), PanelBottom);
    bbtnClose = new QPushButton(QStringLiteral("&Close"), PanelBottom);
    for (QPushButton* button : {btnZoom, btnCustomize, btnPrintSetup, btnPrint, bbtnClose}) {
        // In a dialog, Enter would otherwise press an auto-default button while the focus is
        // elsewhere.
        button->setAutoDefault(false);
        layout->addWidget(button);
    }

    StatusBar1 = new QStatusBar(&m_form);
    StatusBar1->setSizeGripEnabled(false);
    // The reference to the pointer stores each new label in the array. UpdateStatusBar relies on
    // the order: page, zoom, DPI.
    for (QLabel*& panel : statusPanels) {
        panel = new QLabel(StatusBar1);
        panel->setFixedWidth(80);
        StatusBar1->addWidget(panel);
    }

    // clicked carries a bool of its own, the checked state. The lambdas keep it from arriving as
    // fromButton, which would be false and suppress the dialog.
    connect(btnZoom, &QPushButton::clicked, this, [this] { btnZoomClick(true); });
    connect(btnCustomize, &QPushButton::clicked, this, [this] { btnCustomizeClick(true); });
    connect(btnPrintSetup, &QPushButton::clicked, this, [this] { btnPrintSetupClick(); });
    connect(btnPrint, &QPushButton::clicked, this, &InvoicePreviewWindow::btnPrintClick);
    connect(bbtnClose, &QPushButton::clicked, this, &InvoicePreviewWindow::bbtnCloseClick);
}

void InvoicePreviewWindow::buildPageMenu()
{
    popupPageNumber = new QMenu(&m_form);
    menuNextPage = popupPageNumber->addAction(QStringLiteral("&Next Page >"));
    menuPriorPage = popupPageNumber->addAction(QStringLiteral("< &Prior Page"));
    menuSeparator = popupPageNumber->addSeparator();
    TableWidth1 = popupPageNumber->addMenu(QStringLiteral("Table &Width"));
    // Increase lowers the DPI and Decrease raises it: Increase with 50 DPI passes -50 to
    // AdjustTableWidth.
    for (const auto& [title, sign] : {std::pair{QStringLiteral("&Increase"), -1},
                                      std::pair{QStringLiteral("&Decrease"), +1}}) {
        QMenu* submenu = TableWidth1->addMenu(title);
        for (const auto& [text, step] : {std::pair{QStringLiteral("&10 DPI"), 10},
                                         std::pair{QStringLiteral("&50 DPI"), 50},
                                         std::pair{QStringLiteral("1&00 DPI"), 100}}) {
            const int change = sign * step;
            connect(submenu->addAction(text), &QAction::triggered, this,
                    [this, change] { AdjustTableWidth(change); });
        }
    }
    connect(menuNextPage, &QAction::triggered, this, [this] { ChangePage(true); });
    connect(menuPriorPage, &QAction::triggered, this, [this] { ChangePage(false); });
    // Runs before an entry of the submenu can be picked, so AdjustTableWidth finds a fresh
    // FTableDPI.
    connect(TableWidth1, &QMenu::aboutToShow, this, &InvoicePreviewWindow::TableWidth1Click);
    connect(popupPageNumber, &QMenu::aboutToShow, this,
            &InvoicePreviewWindow::popupPageNumberPopup);
}

// ---- layouts ----

// A re-layout is the zoom handler without its dialog.
void InvoicePreviewWindow::relayout()
{
    btnZoomClick(false);
}

void InvoicePreviewWindow::laidOut()
{
    // A digest has no choice of format, so the list is hidden, and its status bar is not updated.
    const bool digest = m_form.FDocumentMode == dmDigest;
    comboInvoiceFormat->setVisible(!digest);
    {
        const QSignalBlocker blocker(comboInvoiceFormat);
        comboInvoiceFormat->setCurrentIndex(m_form.FormatIndex());
    }
    UpDown1->SetPosition(m_form.MaxLineItemsPerPage());
    if (!digest)
        UpdateStatusBar();
    UpdatePageMenu();
}

void InvoicePreviewWindow::UpdateStatusBar()
{
    const TReportWorks& report = *m_form.ReportWorks1;
    statusPanels[0]->setText(QStringLiteral("Page ") + number(report.CurrentPage())
                             + QStringLiteral(" of ") + number(report.PageTotal()));
    statusPanels[1]->setText(QStringLiteral("Zoom : ") + number(report.ZoomPercent())
                             + QStringLiteral("%"));
    statusPanels[2]->setText(AnsiText::toQString(m_layout.printerDpiText())
                             + QStringLiteral(" DPI"));
}

void InvoicePreviewWindow::UpdatePageMenu()
{
    const TReportWorks& report = *m_form.ReportWorks1;
    // With one page the paging entries vanish from the menu, while Table Width stays. The enabled
    // states of Next and Prior also keep ChangePage within the document, as it does not check the
    // range itself.
    const bool multiPage = report.PageTotal() > 1;
    for (QAction* action : {menuSeparator, menuNextPage, menuPriorPage})
        action->setVisible(multiPage);
    menuNextPage->setEnabled(report.CurrentPage() < report.PageTotal());
    menuPriorPage->setEnabled(report.CurrentPage() > 1);
    editMaxLineItems->setEnabled(multiPage);
    // The hint appears on the first page of several and goes away as soon as another page is
    // shown.
    labelHint->setVisible(multiPage && report.CurrentPage() == 1);
}

// ---- handlers ----

void InvoicePreviewWindow::btnZoomClick(bool fromButton)
{
    // Qt keeps override cursors on a stack, so each set needs its restore. The dialog branch takes
    // the wait cursor off while the dialog is open and sets it again afterwards, leaving one for
    // the final restore.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TReportWorks& report = *m_form.ReportWorks1;
    int zoom = report.ZoomPercent();
    if (fromButton) {
        TZoomButtonForm dialog(&m_form);
        dialog.SetZoom(zoom);
        QApplication::restoreOverrideCursor();
        const int result = dialog.exec();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        zoom = dialog.ZoomAfter(result, zoom, m_form.FZoomIncrement);
    }
    // The report takes the new zoom only when it could be stored; after a failed write the page is
    // rendered at the old one. Called from relayout, this writes the present zoom back unchanged.
    if (SettingsWriteGuard::attempt(&m_form, [this, zoom] {
            SettingsCatalogue(m_form.Settings(), SettingsReader::InvoiceForm).setZoom(zoom);
        }))
        report.SetZoomPercent(zoom);
    m_form.Render();
    QApplication::restoreOverrideCursor();
}

void InvoicePreviewWindow::btnCustomizeClick(bool fromButton)
{
    try {
        TReportCustomizeForm dialog(&m_form);
        dialog.SetHeaderLines(m_form.FCompanyLines);
        dialog.SetBillToLines(m_form.FBillToLines);
        dialog.SetShipToLines(m_form.FShipToLines);
        // An invoice without items passes an empty record, since front() of an empty list is
        // undefined.
        dialog.SetSampleLineItem(m_form.FLineItems.empty() ? ProductRecord{}
                                                           : m_form.FLineItems.front());
        dialog.SetNotations(m_form.FNotations);
        dialog.SetInvoiceNumber(m_form.FInvoiceNumber);
        dialog.SetInvoiceDate(Format::formatDateTime(m_form.FDateFormat, m_form.FInvoiceDate));
        dialog.SetStatementMessage(m_form.FStatementMessage);
        dialog.SetEditable(m_form.FEditable);
        dialog.SetDocumentMode(m_form.FDocumentMode);
        // The print check calls this with false, to take the user straight to the page with the
        // print specifications.
        if (!fromButton)
            dialog.ShowPage(TReportCustomizeForm::Page::PrintSpecifications);
        dialog.exec();
        // The header lines are taken over however the dialog ended, as the result of exec is not
        // looked at.
        m_form.FCompanyLines = dialog.GetHeaderLines();
    } catch (const std::exception& error) {
        MessageBoxPort::error(&m_form, QString::fromLocal8Bit(error.what()));
    }
    // Also runs after an error: the dialog may have stored settings before it failed, and the
    // header lines then keep their old values.
    relayout();
}

bool InvoicePreviewWindow::btnPrintSetupClick()
{
    // A cancelled setup changes nothing, so there is no new layout and the caller gets false.
    if (!ReportPrintDialog::setup(&m_form))
        return false;
    relayout();
    return true;
}

int InvoicePreviewWindow::printerQuality() const
{
    TMPrinterInfo info;
    const QString name = ReportPrinter::instance().printerName();
    // A printer name that is empty or not in the list is not selected; the device mode is then
    // read for whichever printer TMPrinterInfo starts with.
    if (!name.isEmpty() && info.Printers().contains(name))
        info.SetPrinterName(name);
    DeviceMode mode;
    info.GetDevMode(mode);
    return mode.printQuality;
}

void InvoicePreviewWindow::btnPrintClick()
{
    // ResolutionCheck decides whether to print and shows its questions through these callbacks.
    // They capture this and are used while run() is active, inside this method.
    ResolutionCheck::Dialogs dialogs;
    dialogs.inform = [this](const QString& text) {
        MessageBoxPort::show(&m_form, {QStringLiteral("Confirm"), text, QMessageBox::Question,
                                       QMessageBox::Ok});
    };
    dialogs.openCustomize = [this] { btnCustomizeClick(false); };
    dialogs.askConflict = [this](const QString& title, const QStringList& lines) {
        TCustomMessageForm message(&m_form);
        message.setWindowTitle(title);
        for (const QString& line : lines)
            message.AddLine(line);
        const bool yes = message.exec() == TCustomMessageForm::ResultYes;
        // Both answers are needed: the decision itself and whether the question may be skipped
        // from now on.
        return ResolutionCheck::Answer{yes, message.DontShowAgain()};
    };
    dialogs.confirm = [this](const QString& text) {
        return MessageBoxPort::show(&m_form, {QStringLiteral("Confirm"), text,
                                              QMessageBox::Question,
                                              QMessageBox::Ok | QMessageBox::Cancel})
               == QMessageBox::Ok;
    };
    dialogs.save = [this](const std::function<void()>& write) {
        SettingsWriteGuard::attempt(&m_form, write);
    };
    // The quality is passed as a function, so the printer is queried when the check asks for it
    // and not in advance.
    ResolutionCheck check(m_layout, ReportPrinter::instance().printerName(),
                          [this] { return printerQuality(); });
    // Nothing is printed here. The result reaches FormClose, which prints for ResultPrint and does
    // no more than save the window state for ResultAbort.
    m_form.done(check.run(dialogs) ? ResultPrint : ResultAbort);
}

void InvoicePreviewWindow::bbtnCloseClick()
{
    m_form.done(QDialog::Accepted);
}

void InvoicePreviewWindow::FormClose(int result)
{
    // The window state is saved before the result is tested, so it is kept however the preview
    // ends.
    windowState().save(m_form);
    if (result != ResultPrint)
        return;
    TReportWorks& report = *m_form.ReportWorks1;
    report.update();
    // An empty choice means that nothing is printed. The page total is passed along for the
    // dialog, and the lambda lets the print routine have the form rendered again.
    const std::optional<PrintChoice> choice = ReportPrintDialog::ask(&m_form, report.PageTotal());
    if (choice)
        ReportPrintDialog::print(report, *choice, [this] { m_form.Render(); });
}

void InvoicePreviewWindow::comboInvoiceFormatChange(int index)
{
    // An index outside the list falls back to the first format.
    if (index < 0 || index >= comboInvoiceFormat->count())
        index = 0;
    const int previous = m_form.FormatIndex();
    // Read before the new format is written, so that switching can compare old and new. It is true
    // when either of the two is an envelope, whose paper differs from a page's: those changes go
    // through the printer setup, others straight to a new layout.
    const int stored = SettingsCatalogue(m_form.Settings(), SettingsReader::InvoiceForm).reportFormat();
    const bool switching = isEnvelope(stored) || isEnvelope(index);
    if (!SettingsWriteGuard::attempt(&m_form, [this, index] { m_layout.setCurrentFormat(index); })) {
        // The list already shows the user's choice; after a failed write it must return to the
        // format the form still uses.
        const QSignalBlocker blocker(comboInvoiceFormat);
        comboInvoiceFormat->setCurrentIndex(previous);
        return;
    }
    // The form needs its format and page before the layout that follows, which is made from them.
    m_form.SetFormatIndex(index);
    m_form.ApplyFormatPage(index);
    if (switching)
        btnPrintSetupClick();
    else
        relayout();
}

void InvoicePreviewWindow::UpDown1Click(int rows)
{
    // After a failed write the control goes back to the number of rows the form still uses.
    if (!SettingsWriteGuard::attempt(&m_form, [this, rows] { m_layout.setMaxLineItems(rows); })) {
        UpDown1->SetPosition(m_form.MaxLineItemsPerPage());
        return;
    }
    m_form.SetMaxLineItemsPerPage(rows);
    relayout();
}

// The page is not checked here; pageKey tests its range before calling, and the menu entries are
// disabled at the ends.
void InvoicePreviewWindow::ShowPage(int page)
{
    TReportWorks& report = *m_form.ReportWorks1;
    report.SetCurrentPage(page);
    m_form.Render();
}

void InvoicePreviewWindow::ChangePage(bool next)
{
    TReportWorks& report = *m_form.ReportWorks1;
    ShowPage(report.CurrentPage() + (next ? 1 : -1));
}

void InvoicePreviewWindow::TableWidth1Click()
{
    // Holds the DPI as it was when the submenu opened, the base to which AdjustTableWidth adds the
    // chosen step.
    FTableDPI = m_layout.printerDpi();
}

void InvoicePreviewWindow::AdjustTableWidth(int change)
{
    // From 600, a change of -100 gives 500. From 80, a change of -10 would give 70 and is raised
    // to 75; from 1780, +50 would give 1830 and is cut to 1800.
    const int dpi = std::clamp(FTableDPI + change, MinimumDpi, MaximumDpi);
    if (SettingsWriteGuard::attempt(&m_form, [this, dpi] { m_layout.setPrinterDpi(dpi); }))
        relayout();
}

void InvoicePreviewWindow::popupPageNumberPopup()
{
    // The hint's text is set once, in buildTopPanel, so after the first opening of this menu it
    // stays blank, even when UpdatePageMenu makes the label visible again.
    labelHint->clear();
    TableWidth1->setEnabled(m_layout.printerA4());
}

// ---- keyboard, mouse and closing ----

// Page Down at the foot of a page shows the next page, Page Up at its head the prior;
// Ctrl+Home and Ctrl+End show the first and last.
bool InvoicePreviewWindow::pageKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Returns true when the key was used up; otherwise the scroll area handles it and scrolls as
    // usual. On a page that fits the window the bar's minimum equals its maximum, so Page Up and
    // Page Down turn the page at once.
    TReportWorks& report = *m_form.ReportWorks1;
    QScrollBar* bar = ScrollBox1->verticalScrollBar();
    if (modifiers & Qt::ControlModifier) {
        if (key == Qt::Key_Home || key == Qt::Key_End) {
            ShowPage(key == Qt::Key_Home ? 1 : report.PageTotal());
            bar->setValue(bar->minimum());
            return true;
        }
        return false;
    }
    if (key == Qt::Key_PageDown && bar->value() >= bar->maximum()
        && report.CurrentPage() < report.PageTotal()) {
        ChangePage(true);
        // Set after the page change, so reading goes on at the head of the new page. Going back
        // sets the maximum instead, to continue at the foot of the prior page.
        bar->setValue(bar->minimum());
        return true;
    }
    if (key == Qt::Key_PageUp && bar->value() <= bar->minimum() && report.CurrentPage() > 1) {
        ChangePage(false);
        bar->setValue(bar->maximum());
        return true;
    }
    return false;
}

bool InvoicePreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ContextMenu:
        if (watched != &m_form) {
            // popup() returns at once, and the menu's aboutToShow handlers adjust the entries
            // before they appear. Returning true keeps the click from travelling on to the parent
            // widgets.
            popupPageNumber->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Restricted to the scroll area, though the page and viewport are filtered too, so that
        // one key press passed up from a child cannot turn two pages.
        if (watched == ScrollBox1 && pageKey(key->key(), key->modifiers()))
            return true;
        // Escape ends the preview as Close does, not with a result of its own.
        if (watched == &m_form && key->matches(QKeySequence::Cancel)) {
            bbtnCloseClick();
            return true;
        }
        break;
    }
    case QEvent::Close:
        // The close box ends the preview as Close does.
        if (watched == &m_form && m_form.isVisible()) {
            bbtnCloseClick();
            // Stops the dialog's own handling of the close, which would end it as rejected. A form
            // that is already hidden skips this branch, so done() is not called a second time.
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace bexa

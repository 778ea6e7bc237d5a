#pragma once

#include "records/LayoutSettings.h"
#include "report/ReportPrintDialog.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QStatusBar;

namespace bexa {

class TInvoiceForm;
class TRotate3DLabel;
class TUpDown;

// The controls that make a shown invoice form a preview window: format list, rows per
// page, page menu, table width, status bar, zoom, customize, printer setup and printing.
// Every change writes its setting at once and lays the document out again. Lives as a
// child of its form.
class InvoicePreviewWindow : public QObject {
    Q_OBJECT

public:
    // The form's modal results besides OK.
    static constexpr int ResultPrint = 6;
    static constexpr int ResultAbort = 3;

    static inline const QString caption
        = QStringLiteral("Invoice Preview and Print Form for BexaWiz 98");
    static inline const QString multiPageHint
        = QStringLiteral("Multi-Paged document. Right-Click below to view the next page.");

    using PrintChoice = ReportPrintDialog::Choice;
    using PrintDialogHook = ReportPrintDialog::PrintHook;
    using SetupDialogHook = ReportPrintDialog::SetupHook;

    explicit InvoicePreviewWindow(TInvoiceForm& form);
    ~InvoicePreviewWindow() override;

    // While set, these answer instead of the print and printer setup dialogs.
    static void setPrintDialogForTesting(PrintDialogHook hook)
    {
        ReportPrintDialog::setPrintHookForTesting(std::move(hook));
    }
    static void setSetupDialogForTesting(SetupDialogHook hook)
    {
        ReportPrintDialog::setSetupHookForTesting(std::move(hook));
    }

    // The zoom handler; without the button it only stores the zoom and lays out again.
    void btnZoomClick(bool fromButton);
    // The customize dialog; not from the button it opens on "Print Specifications".
    void btnCustomizeClick(bool fromButton);
    // True when the user confirmed the setup (the document is laid out again).
    bool btnPrintSetupClick();
    void btnPrintClick();
    void bbtnCloseClick();
    void comboInvoiceFormatChange(int index);
    void UpDown1Click(int rows);
    void ChangePage(bool next);
    void TableWidth1Click();
    void AdjustTableWidth(int change);
    void popupPageNumberPopup();
    void ShowPage(int page);

    QWidget* Panel2 = nullptr;
    TRotate3DLabel* labelProduct = nullptr;
    TRotate3DLabel* labelShadow = nullptr;
    QLabel* labelHint = nullptr;
    QWidget* panelFormat = nullptr;
    QComboBox* comboInvoiceFormat = nullptr;
    QLineEdit* editMaxLineItems = nullptr;
    TUpDown* UpDown1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QWidget* PanelBottom = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    std::array<QLabel*, 3> statusPanels{};
    QPushButton* btnZoom = nullptr;
    QPushButton* btnCustomize = nullptr;
    QPushButton* btnPrintSetup = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* bbtnClose = nullptr;
    QMenu* popupPageNumber = nullptr;
    QAction* menuNextPage = nullptr;
    QAction* menuPriorPage = nullptr;
    QAction* menuSeparator = nullptr;
    QMenu* TableWidth1 = nullptr;

    int FTableDPI = 600;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTopPanel();
    void buildBottomPanel();
    void buildPageMenu();
    void relayout();
    void laidOut();
    void UpdateStatusBar();
    void UpdatePageMenu();
    void FormClose(int result);
    bool pageKey(int key, Qt::KeyboardModifiers modifiers);
    int printerQuality() const;

    TInvoiceForm& m_form;
    LayoutSettings m_layout;
};

} // namespace bexa

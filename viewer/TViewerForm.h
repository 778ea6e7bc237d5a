#pragma once

#include "logs/LogModel.h"
#include "platform/gui/WindowStateStore.h"
#include "records/SettingsCatalogue.h"
#include "viewer/RecentLogs.h"
#include "widgets/PasswordGate.h"

#include <QMainWindow>
#include <QString>

#include <filesystem>

#include <optional>
#include <string>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace bexa {

class SalesCharts;
class TRotate3DLabel;

// The archive viewer's main window: choose a log, list its invoices by a search or all of
// them, and work with the chosen one (view, pay, edit, merge), print them all, summarise
// and chart them. The log and its lists live in LogModel; this window shows them.
class TViewerForm : public QMainWindow {
    Q_OBJECT

public:
    static inline const QString caption =
        QStringLiteral("Invoice Viewing and Sales Tracking Tool for BexaWiz 98");
    // Help topic of the viewer.
    static constexpr int HelpContext = 46;

    explicit TViewerForm(PasswordGate gate = PasswordGate(), QWidget* parent = nullptr);
    ~TViewerForm() override;

    LogModel& Model() { return m_model; }
    const std::optional<LoadedInvoice>& CurrentInvoice() const { return m_current; }
    SalesCharts& Charts() { return *m_charts; }

    QPushButton* btnBrowse = nullptr;
    QPushButton* btnAllInvoices = nullptr;
    QPushButton* btnInvoices = nullptr;
    QPushButton* btnView = nullptr;
    QPushButton* btnDigest = nullptr;
    QPushButton* btnGraphics = nullptr;
    QPushButton* btnPrintAll = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* Button4 = nullptr;
    QComboBox* OvcComboBoxEdit = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    TRotate3DLabel* Rotate3DLabel1 = nullptr;
    QMenu* InvoicePopup = nullptr;
    QAction* ViewInvoice1 = nullptr;
    QAction* EditInvoiceStatus1 = nullptr;
    QAction* EditInvoice1 = nullptr;
    QAction* MergeInvoices1 = nullptr;

    // The handlers, as the buttons and boxes call them.
    void OvcComboBoxReady();
    void btnBrowseClick();
    void btnInvoicesClick();
    void GetAllInvoices();
    void ComboBox1Change(bool fromUser);
    void btnLoadClick();
    void btnViewEnter();
    void btnViewClick();
    void EditInvoiceStatus1Click();
    void EditInvoice1Click();
    void MergeInvoices1Click();
    void btnPrintAllClick();
    void btnDigestClick(bool showDigest);
    void btnGraphicsClick();
    void btnHelpClick();
    void PageControl1Change();
    // Shows the chosen tabs (selection, by date, by customer, by product).
    void ShowTabs(bool selection, bool byDate, int activePage, bool byCustomer, bool byProduct);
    void SetStatusText(int panel, const QString& text);

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void OvcComboBoxEditExit();
    void Edit1Change();
    // Asks the voided question when the log holds voided invoices.
    bool askIncludeVoided();
    // Shows the model's list in ComboBox1 and chooses its first entry.
    void showList(const std::string& term);
    void enableInvoiceButtons(bool enabled);
    // The list, the chosen invoice and the buttons as they are for the model's log.
    void showLogState();
    // Reads the log again if it changed; one that can no longer be read is closed and
    // the user told why.
    bool logStillReadable();
    // After another program changed the chosen invoice under a dialog: the invoice as it is
    // now, shown.
    void showAsItIsNow();
    static QString couldNotLocateText(const std::string& term);
    void fillLogBox();
    void saveRecentLogs() const;
    // The settings the viewer reads, from bexawiz.ini in the program folder.
    static SettingsCatalogue settings();
    std::string dateFormat() const;
    // Where the window's size and place are kept between runs.
    static WindowStateStore windowState();
    // False, after saying why, when the open log or one of these copies opened with damage
    // and so is not written to.
    bool mayWrite(const std::vector<LogFiles>& copies);

    LogModel m_model;
    // The print file of the last batch printed to a file, offered for the next one.
    std::filesystem::path m_batchFile;
    RecentLogs m_recentLogs;
    PasswordGate m_gate;
    SalesCharts* m_charts = nullptr;
    std::optional<LoadedInvoice> m_current;
    // The date the search dialog is preset with: of the invoice read last.
    DateTimeValue m_currentDate = 0;
    bool m_activated = false;
    // The search dialog's term and letter case as the user left them; no term before the
    // first search.
    std::optional<QString> m_searchTerm;
    bool m_searchCaseSensitive = true;
    // The log name was typed or picked since the log last opened.
    bool m_logNameEdited = false;
};

} // namespace bexa

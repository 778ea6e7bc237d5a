#pragma once

#include "dataeditor/DataFileKind.h"
#include "dataeditor/RecordEditor.h"
#include "dataeditor/TProgressControl.h"
#include "records/SettingsCatalogue.h"
#include "records/SystemIni.h"
#include "widgets/PasswordGate.h"

#include <QMainWindow>
#include <QStyle>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;

namespace bexa {

class TTransparentButton;

// The data editor's main window: opens or creates one customer or product file at a time,
// browses it record by record, adds, edits and deletes records, and starts the file
// utilities. The work on the file itself is done by a RecordEditor.
class TDataEditorForm : public QMainWindow {
    Q_OBJECT

public:
    static inline const QString caption =
        QStringLiteral("BexaData 98 - BexaWiz Data Processing Utility");
    static inline const QString wrongPasswordText = QStringLiteral("Sorry, Wrong Password.");
    static inline const QString noFileText = QStringLiteral("No data file open");
    static constexpr int HelpContext = 4;

    // The file dialogs: a title, a filter and a proposed name in; the chosen path out, or
    // nothing on Cancel. Tests answer them.
    using FileQuestion = std::function<std::optional<std::filesystem::path>(
        const QString& title, const QString& filter, const std::filesystem::path& proposed)>;
    // The data-file password dialog: the text typed when it closed.
    using PasswordQuestion = std::function<QString(QWidget* parent)>;
    // Shows a report window modally; tests look at the window instead.
    using ModalRunner = std::function<void(QDialog& window)>;

    explicit TDataEditorForm(PasswordGate gate = PasswordGate(), QWidget* parent = nullptr);
    ~TDataEditorForm() override;

    void setOpenQuestion(FileQuestion question) { m_askOpen = std::move(question); }
    // Answers the save and backup dialogs and the one that chooses the file an import
    // appends to.
    void setSaveQuestion(FileQuestion question);
    void setPasswordQuestion(PasswordQuestion question) { m_askPassword = std::move(question); }
    void setModalRunner(ModalRunner runner) { m_runModal = std::move(runner); }

    // Opens the chosen file as the Open dialog's OK does.
    void OpenChosenFile(const std::filesystem::path& chosen);
    // Makes sure the data-file password was given once this run; true when it was.
    bool SecurityCheck();

    const CustomerEditor* customers() const { return m_customers ? &*m_customers : nullptr; }
    const ProductEditor* products() const { return m_products ? &*m_products : nullptr; }

    TTransparentButton* tbtnOpenFile = nullptr;
    TTransparentButton* tbtnSearch = nullptr;
    TTransparentButton* tbtnBackup = nullptr;
    TTransparentButton* tbtnPrint = nullptr;
    TTransparentButton* tbtnBexaWiz = nullptr;
    TTransparentButton* tbtnHelp = nullptr;
    TTransparentButton* tbtnExit = nullptr;
    QStackedWidget* panels = nullptr;
    QWidget* pnlNone = nullptr;
    QWidget* pnlCustomer = nullptr;
    QWidget* pnlInventory = nullptr;
    QLineEdit* editCustomerName = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLineEdit* editProdNo = nullptr;
    QLineEdit* editProductName = nullptr;
    QLineEdit* editProductDesc = nullptr;
    QLineEdit* editUCost = nullptr;
    QLineEdit* editTax1 = nullptr;
    QLineEdit* editTax2 = nullptr;
    QLabel* labTax1 = nullptr;
    QLabel* labTax2 = nullptr;
    QTabWidget* PageControlCustData = nullptr;
    QTabWidget* PageControlProductData = nullptr;
    QPushButton* bbtnCustAdd = nullptr;
    QPushButton* bbtnCustDelete = nullptr;
    QPushButton* bbtnEditCustomer = nullptr;
    QPushButton* bbtnCustSave = nullptr;
    QPushButton* bbtnCustCancel = nullptr;
    QPushButton* bbtnCustFirst = nullptr;
    QPushButton* bbtnCustPrev = nullptr;
    QPushButton* bbtnCustNext = nullptr;
    QPushButton* bbtnCustLast = nullptr;
    QPushButton* bbtnProdAdd = nullptr;
    QPushButton* bbtnProdDelete = nullptr;
    QPushButton* btnEditProducts = nullptr;
    QPushButton* bbtnProdSave = nullptr;
    QPushButton* bbtnProdCancel = nullptr;
    QPushButton* bbtnInvFirst = nullptr;
    QPushButton* bbtnInvPrev = nullptr;
    QPushButton* bbtnInvNext = nullptr;
    QPushButton* bbtnInvLast = nullptr;
    QLabel* statusFile = nullptr;
    QLabel* statusRecord = nullptr;
    QMenu* popupUtil = nullptr;
    QAction* menuBackup = nullptr;
    QAction* ExportCSV = nullptr;
    QAction* dBaseIIIDBF1 = nullptr;
    QAction* CustomerFile1 = nullptr;
    QAction* ProductFile1 = nullptr;
    QMenu* popupPrint = nullptr;
    QAction* menuCustomerLabels = nullptr;
    QAction* menuProductList = nullptr;
    TProgressControl* ProgressControl1 = nullptr;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    using Handler = void (TDataEditorForm::*)();
    enum class FileDialogKind { Open, Save, Backup, Target };

    // Qt's own dialogs, starting in the folder last chosen in any of them.
    FileQuestion fileDialog(FileDialogKind kind);

    void buildControls();
    TTransparentButton* toolButton(const QString& text, const QString& hint, QStyle::StandardPixmap glyph);
    QWidget* buildStartPanel();
    QWidget* buildCustomerPanel();
    QWidget* buildInventoryPanel();
    // The two pages of buttons under a panel, each button put in its member: Add, Delete,
    // Edit, Save and Cancel call their handlers; First, Prev, Next and Last move in the open file.
    QTabWidget* buttonPages(QWidget* panel, const QString& navigateTitle,
                            const std::array<QPushButton**, 5>& modify, const std::array<Handler, 5>& handlers,
                            const std::array<QPushButton**, 4>& navigate);
    void buildMenus();
    // Pops the menu up below the middle of the button.
    void popUpBelow(QMenu* menu, QWidget* button);
    void readTaxNames();

    // Runs work on whichever file is open; errors become message boxes.
    template <class Work>
    void withOpenEditor(Work&& work);
    void showError(const std::exception& error);

    void tbtnOpenFileClick();
    void ShowCustomer();
    void ShowProduct();
    void ShowOpenRecord();
    void UpdateToolbar();
    void SetEditMode(bool edit);
    bool Editing() const;
    // The user typed in a field since Add or Edit began.
    bool Typed() const;
    // Ends Add or Edit without writing.
    void CancelEdit();
    // Before the record being added or edited is left: asks Save, Discard or Cancel when
    // something was typed; true when the way is free.
    bool ConfirmLeaveEdit();
    void bbtnCustAddClick();
    void bbtnProdAddClick();
    void btnEditCustomerClick();
    void bbtnCustSaveClick();
    void bbtnProdSaveClick();
    void bbtnCustDeleteClick();
    void bbtnProdDeleteClick();
    // Asks, marks the current record on Yes, packs and steps back one record.
    void DeleteCurrent(const QString& shownName);
    void PackOpenFile();
    void tbtnSearchClick();
    void menuBackupClick();
    void MergeFilesClick();
    void ExportCSVFile();
    void dBaseIIIDBF1Click();
    // Asks for the password and a target, then writes the open file there and says how it
    // went; write returns how many numbers it left empty.
    void ExportOpenFile(const QString& titleSuffix, const QString& filter, const char* extension,
                        const std::function<std::size_t(const std::filesystem::path&)>& write);
    std::vector<std::string> ProductCsvHeader() const;
    // Reads the CSV file's records into a data file chosen in the target dialog; returns
    // that file when records were imported.
    std::optional<std::filesystem::path> ImportCsv(const std::filesystem::path& csvFile);
    // Checks the CSV file, asks when not all of it fits, appends to target and reports;
    // true when the import ran.
    template <class Record>
    bool ImportInto(const std::filesystem::path& csvFile, const std::filesystem::path& target,
                    const std::vector<std::string>& header);
    void popupPrintPopup();
    // Fills the label table from the open customer file and shows the label window.
    void menuCustomerLabelsClick();
    void menuProductListClick();
    void tbtnHelpClick();
    void tbtnBexaWizClick();
    void ProductNumberEdited(int field);
    bool AllowRepair(const std::filesystem::path& file, std::size_t strayBytes);
    bool AllowCreate(const std::filesystem::path& file, DataFileKind kind);

    PasswordGate m_gate;
    SystemIni m_systemIni;
    std::filesystem::path m_suiteFolder;
    SettingsCatalogue m_suiteIni;
    std::filesystem::path m_lastFolder;
    FileQuestion m_askOpen;
    FileQuestion m_askSave;
    FileQuestion m_askBackup;
    FileQuestion m_askTarget;
    PasswordQuestion m_askPassword;
    ModalRunner m_runModal;
    std::optional<CustomerEditor> m_customers;
    std::optional<ProductEditor> m_products;
    std::array<bool, 6> m_productEdited{};
    bool m_unlocked = false;
    bool m_activated = false;
    QString m_lastSearchTerm;
    bool m_lastFromBeginning = false;
    bool m_lastCaseSensitive = false;
};

} // namespace bexa

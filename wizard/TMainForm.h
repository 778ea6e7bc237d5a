#pragma once

#include "widgets/PasswordGate.h"
#include "platform/gui/HelpOpener.h"
#include "records/SettingsCatalogue.h"
#include "wizard/CustomerPicker.h"
#include "wizard/InvoiceDraft.h"
#include "wizard/InvoiceFiler.h"
#include "wizard/MissingFileReporter.h"
#include "wizard/StepRouter.h"
#include "wizard/StepSettings.h"
#include "wizard/TMainFormUi.h"
#include "wizard/WriteBackQuestions.h"
#include "wizard/steps/AddItemsStep.h"
#include "wizard/steps/AddressStep.h"
#include "wizard/steps/CreditsStep.h"
#include "wizard/steps/CustomerFileStep.h"
#include "wizard/steps/FinishStep.h"
#include "wizard/steps/InvoiceTypeStep.h"
#include "wizard/steps/ItemListStep.h"
#include "wizard/steps/ProductFileStep.h"
#include "wizard/steps/UserInfoStep.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <future>
#include <memory>

namespace bexa {

class TInstructForm;

// The wizard's main window: ten steps from the customer file to the finished invoice,
// over an InvoiceDraft that holds what the steps enter.
class TMainForm : public QWidget, public TMainFormUi {
    Q_OBJECT

public:
    static inline const QString idleCaption = QStringLiteral("BexaWiz 98 Quick Invoicing Wizard");

    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    InvoiceDraft& Draft() { return m_draft; }
    int CurrentStep() const;
    const StepRouter& Router() const { return m_router; }

    // Activation: the start-up password once, then defaults, headings and skipped steps.
    void FormActivate();

    void btnNextClick();
    void btnBackClick();
    void btnNewClick();
    void btnExitClick();
    void btnOptionsClick();
    void btnHelpClick();
    void btnBrowseClick();

    bool ConfirmDiscard();
    bool SaveInvoiceToLog();
    QString GetInvoiceNumber();
    void UpdateCaption();

    // The steps, each with what it shows.
    CustomerFileStep* customerFileStep = nullptr;
    ProductFileStep* productFileStep = nullptr;
    AddressStep* customerStep = nullptr;
    AddressStep* billToStep = nullptr;
    AddItemsStep* addItemsStep = nullptr;
    ItemListStep* itemListStep = nullptr;
    InvoiceTypeStep* invoiceTypeStep = nullptr;
    CreditsStep* creditsStep = nullptr;
    UserInfoStep* userInfoStep = nullptr;
    FinishStep* finishStep = nullptr;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Panel { None, Memo, AddItems, ViewItems, InvoiceType, Credits, UserDefinedInfo };

    // How leaving the invoice ended: filed, not filed (not finished, or the save dialog
    // cancelled: the discard question follows), or failed (the invoice stays).
    enum class FilingOutcome { Filed, NotFiled, Failed };
    FilingOutcome fileInvoice();

    void buildSteps();

    void resetInvoice();
    bool canLeave();

    // Step events.
    void enterStep(int step);
    void WizardLink1Change();
    void WizardLink1Step01();
    void WizardLink1Step02();
    void WizardLink1Step03();
    void WizardLink1Step04();
    void WizardLink1Step05();
    // The number check at Finish reads this month's log: it is read in the background while
    // the invoice is typed, so Finish reads only what was filed since.
    void preloadMonthlyLog();
    void WizardLink1Step06();
    void WizardLink1Step07();
    void WizardLink1Step08();
    void WizardLink1Step09();
    void leaveStep(int step);
    // Step 1 or step 2, the steps that name a data file.
    DataFileStep* dataFileStep(int step) const;
    // Step 3 or step 4, the steps that take a name and an address.
    AddressStep* addressStep(int step) const;
    bool fileReadyToLeave(int step);
    // False, after saying why, when a step's texts hold letters the files cannot keep and
    // the user goes back to change them; a file name the settings cannot hold is refused, and
    // an address too long for the customer file.
    bool lettersKept(int step);
    void updateNextEnabled();

    // Steps 1 to 4: the name box and the memo hand what the user does to the step shown.
    void comboSelectFilesEdited(const QString& text);
    void comboSelectFilesActivated(int index);
    void comboSelectFilesExit();
    void Memo1Change();

    // The mailer offered the invoice filed.
    void FormClose();

    SettingsCatalogue m_settings;
    InvoiceDraft m_draft;
    StepRouter m_router;
    PasswordGate m_gate;
    HelpOpener m_help;
    MissingFileReporter m_reporter;
    TInstructForm* m_instructions = nullptr;
    std::array<QPixmap, 7> m_pictures;

    std::unique_ptr<CustomerPicker> m_customerPicker;
    std::unique_ptr<WriteBackQuestions> m_writeBacks;
    std::unique_ptr<StepSettings> m_stepSettings;

    bool m_showingInstructions = true;
    bool m_closeApproved = false;
    std::filesystem::path m_monthlyLogName;
    std::future<void> m_logPreload;
};

} // namespace bexa

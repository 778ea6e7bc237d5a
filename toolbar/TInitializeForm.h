/*
 * Declares a nine-page setup dialog whose controls are public pointers and whose state is private.
 * The private page functions return the pages as QWidget pointers, one function per page counted
 * in pageCount. The click, change and exit handlers are public too, so code that holds the form
 * can call them directly. Entered data passes through collect() as one SetupValues, while
 * FirstTimeSetup and PasswordLock are owned by value and live as long as the form.
 */
#pragma once

#include "toolbar/FirstTimeSetup.h"
#include "widgets/PasswordLock.h"

#include <QDialog>

#include <array>

// Forward declarations are enough for classes used here through pointers. FirstTimeSetup and
// PasswordLock are members by value, so their full definitions have to be included.
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace bexa {

class TRotate3DLabel;
class TSelectionListEditor;
class TWizardLink;

// The guided first-run setup: company data, taxes and charges, print aliases, the terms
// and carrier lists, headings and business type, the wizard's defaults, formats and the
// start-up password, page by page. Some choices are written at once; Finish writes the
// rest and marks the setup done.
class TInitializeForm : public QDialog {
    Q_OBJECT

public:
    static inline const QString pleaseSetupText = QStringLiteral("Please setup BexaWiz for use.");
    static inline const QString notNowText = QStringLiteral(
        "I would rather go through this initialization\r\nprocess at a later time or set up BexaWiz\r\n"
        "for use manually.\r\n\r\nI understand that I can set up BexaWiz \r\nmanually by clicking the "
        "\"Options...\" button \r\nand selecting the appropriate tab(s).");
    static inline const QString killStepText = QStringLiteral(
        "Checking this box will remove this step from the\r\ninvoicing creation process. Default values will be\r\n"
        "used in place of this skipped step.\r\nThis may be convenient if you have a lot of invoices\r\n"
        "which fit the same pattern. Understand that you will\r\nnot be able to edit the information for this step during\r\n"
        "invoice creation. \r\nIf, at any time, you need to edit the data contained in \r\n"
        "this step, click the Options button and select the \r\nWizard tab to make this step active again.");
    // Equals the number of private page functions below; adding or removing a page means changing
    // both.
    static constexpr int pageCount = 9;

    explicit TInitializeForm(QWidget* parent = nullptr);
    ~TInitializeForm() override;

    TRotate3DLabel* Rotate3DLabel1;
    QStackedWidget* PageControl1;
    QPushButton* btnBack;
    QPushButton* btnNext;
    QPushButton* bbtnFinish;
    QPushButton* BitBtn2;
    TWizardLink* WizardLink1;

    QLineEdit* editCompanyName;
    std::array<QLineEdit*, 5> editAddress{};
    QLineEdit* editTax1Name;
    QLineEdit* editTax2Name;
    QLineEdit* editShipCosts;
    // A spin box holds an integer within its range, whereas editShipCosts is free text and has to
    // be checked by editShipCostsExit().
    QSpinBox* editDeposit;
    QLineEdit* editCustomerAlias;
    QLineEdit* editShipAlias;
    QLineEdit* editTermsAlias;
    QCheckBox* cboxShowShipping;
    QCheckBox* cboxShowCredits;
    QCheckBox* cboxShowTax1;
    QCheckBox* cboxShowTax2;
    TSelectionListEditor* dueItems;
    TSelectionListEditor* shipItems;
    QComboBox* comboboxInvoiceType;
    QLineEdit* editQty;
    QLineEdit* editPartNumber;
    QLineEdit* editProductName;
    QLineEdit* editDescription;
    QLineEdit* editUnitCost;
    QLineEdit* editTotal;
    // cbStep1, 2, 4, 6, 7, 8 and 9, by SettingsCatalogue::replaceableSteps.
    std::array<QCheckBox*, 7> cbStep{};
    QComboBox* comboInvoiceType;
    QComboBox* comboDueItems;
    QComboBox* comboShipItems;
    QLineEdit* editNotations;
    QLineEdit* editStatement;
    QCheckBox* cbStepbyStep;
    QGroupBox* radiogroupDateFormat;
    // A QButtonGroup is no widget: it tracks which button is checked, while the QGroupBox beside
    // it draws the frame. Its checkedId() is -1 while no button is checked.
    QButtonGroup* dateFormatItems;
    QGroupBox* radiogroupUnitCostFormat;
    QButtonGroup* unitCostItems;
    QCheckBox* cboxSerialInvoices;
    QLineEdit* editStartingInvoiceNumber;
    QButtonGroup* radiogroupPassword;
    QLineEdit* editCurrentPassword;
    QLineEdit* editNewPassword;
    QLineEdit* editRetypePassword;
    QPushButton* bbtnAccept;
    QButtonGroup* radiogroupRegional;
    // The mailer's mail server, written at Finish when a server is named.
    QLineEdit* editMailServer;
    QComboBox* cboxMailSecurity;
    QLineEdit* editMailPort;
    QLineEdit* editMailUser;

    // Hands out the form's own model, not a copy: changes made through the reference act on the
    // form's state, and the reference dies with the form.
    FirstTimeSetup& model() { return m_model; }

    void btnBackClick();
    void btnNextClick();
    void WizardLink1Change();
    void bbtnFinishClick();
    void BitBtn2Click();
    void bbtnAcceptClick();
    void radiogroupPasswordClick();
    void updatePasswordControls();
    // False when the shipping cost was refused and set to 0.00.
    bool editShipCostsExit();
    void editStartingInvoiceNumberExit();
    void editTaxNameExit();
    void radiogroupBusinessTypeChange(int index);
    void cboxMailSecurityChange();

protected:
    // Qt sends a show event again after the form was hidden and reshown, so work meant for the
    // first showing needs a flag that outlives the call.
    void showEvent(QShowEvent* event) override;
    // QDialog's own handler closes the dialog on Escape and presses the default button on Enter; a
    // key that is not passed on to it loses that behaviour.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* pageUserData();
    QWidget* pageTaxes();
    QWidget* pageInvoiceForm();
    QWidget* pageSelections();
    QWidget* pageHeadings();
    QWidget* pageWizard();
    QWidget* pageFormats();
    QWidget* pageSecurity();
    QWidget* pageSpecial();

    void FormCreate();
    void FormActivate();
    // The list is passed by non-const reference and may be changed here, unlike in fillDefaults(),
    // which takes the same kind of list as const.
    void loadList(SelectionList& list, TSelectionListEditor* editor, QComboBox* defaults);
    static void fillDefaults(const SelectionList& list, QComboBox* defaults);
    // The six heading edits with the setting each shows.
    std::array<std::pair<QLineEdit*, Heading>, 6> headingEdits() const;
    void fillHeadings();
    // The index is the position in cbStep, not the step number: index 2 is step 4 and index 3 is
    // step 6, because steps 3 and 5 have no box.
    void cbStepClick(std::size_t index, bool byUser);
    void ValuesModified();
    // Returns a fresh SetupValues, the same type as m_read, so the two sets of values correspond
    // field for field.
    SetupValues collect() const;
    bool write(const std::function<void()>& action);

    // These members are destroyed before the QWidget base deletes its child widgets, so nothing
    // that runs while the children are torn down may use them.
    FirstTimeSetup m_model;
    PasswordLock m_lock;
    SetupValues m_read;
    bool m_activated = false;
    bool m_checking = false;
    bool m_killStepExplained = false;
};

} // namespace bexa

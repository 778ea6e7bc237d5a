#pragma once

#include "platform/gui/HelpOpener.h"
#include "records/SelectionList.h"
#include "records/SettingsCatalogue.h"
#include "widgets/PasswordLock.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QRadioButton;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace bexa {

class TRadioGroup;
class TRotate3DLabel;
class TSelectionListEditor;

// "BexaWiz Options": company data, printed switches and captions, the start-up password,
// headings and business type, the terms and carrier lists, formats and numbering, the
// wizard's skipped steps and defaults, the region and translations. Headings, business
// type and formats are written as they change; the rest on OK.
class TOptionsForm : public QDialog {
    Q_OBJECT

public:
    explicit TOptionsForm(QWidget* parent = nullptr);

    void bbtnOKClick();
    void bbtnAcceptClick();
    // The help topic of the page shown; F1 and the pop-up entry open it.
    int HelpTopic() const { return m_helpTopic; }
    void Help1Click();

    QTabWidget* PageControl1 = nullptr;
    // The Wizard page's sub-pages: Step Actions and Default Values.
    QTabWidget* PageControl2 = nullptr;
    TRotate3DLabel* banner = nullptr;
    std::array<QLineEdit*, 6> companyEdits{};
    std::array<QComboBox*, 4> showCombos{};
    std::array<QLineEdit*, 3> aliasEdits{};
    QLineEdit* editCurrentPassword = nullptr;
    QLineEdit* editNewPassword = nullptr;
    QLineEdit* editRetypePassword = nullptr;
    TRadioGroup* radiogroupPassword = nullptr;
    QPushButton* bbtnAccept = nullptr;
    std::array<QLineEdit*, 6> headingEdits{};
    TRadioGroup* radiogroupBusinessType = nullptr;
    TSelectionListEditor* dueItems = nullptr;
    TSelectionListEditor* shipItems = nullptr;
    TRadioGroup* radiogroupDateFormat = nullptr;
    TRadioGroup* radiogroupCustomerFormat = nullptr;
    TRadioGroup* radiogroupUnitCostFormat = nullptr;
    // "Yes" of the serial numbering's No / Yes.
    QRadioButton* radiobtnSerialInvoices = nullptr;
    QLineEdit* editStartingInvoiceNumber = nullptr;
    std::array<QCheckBox*, 7> stepBoxes{};
    QCheckBox* cbStepbyStep = nullptr;
    QLineEdit* editNotations = nullptr;
    QLineEdit* editStatement = nullptr;
    std::array<QLineEdit*, 2> taxNames{};
    QComboBox* comboInvoiceType = nullptr;
    QComboBox* comboDueItems = nullptr;
    QComboBox* comboShipItems = nullptr;
    QLineEdit* editShipCosts = nullptr;
    // Deposit %: an up-down from 0 to 100.
    QDoubleSpinBox* editDeposit = nullptr;
    TRadioGroup* radiogroupRegional = nullptr;
    std::array<QLineEdit*, 10> translationEdits{};

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void PageControl1Change();
    // The settings written on OK.
    void writeOkSettings();
    void noteDefaultsModified();
    QWidget* userDataPage();
    QWidget* invoiceFormPage();
    QWidget* securityPage();
    QWidget* headingsPage();
    QWidget* selectionsPage();
    QWidget* formatsPage();
    QWidget* wizardPage();
    QWidget* specialPage();
    void editStartingInvoiceNumberExit();
    // False when the shipping cost was refused and set to 0.00.
    bool editShipCostsExit();
    void radiogroupPasswordClick(int index);

    SettingsCatalogue m_settings;
    PasswordLock m_lock;
    bool m_companyModified = false;
    // The standard carrier or shipping cost was changed in this dialog.
    bool m_standardShippingEdited = false;
    SelectionList m_dueItems;
    SelectionList m_shipItems;
    HelpOpener m_help;
    int m_helpTopic = 25;
    bool m_shown = false;
};

} // namespace bexa

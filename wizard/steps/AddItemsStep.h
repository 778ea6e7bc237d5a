#pragma once

#include "wizard/LineItemGrid.h"
#include "wizard/steps/WizardStep.h"

#include <array>
#include <functional>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace bexa {

class InvoiceDraft;
class ProductIndex;
class TUpDown;

// Step 5: the item fields, filled from the product file or typed, and the buttons that
// write them into the invoice's rows and move between the rows.
class AddItemsStep : public WizardStep {
    Q_OBJECT

public:
    // The caption of a tax's box, "<tax name> %", as the settings name the tax now.
    using TaxCaption = std::function<QString(int tax)>;

    AddItemsStep(InvoiceDraft& draft, ProductIndex& products, const std::string& productFileName,
                 TaxCaption taxCaption, QWidget* form);

    QWidget* Page() const override { return panelAddItems; }
    void enter();
    // An item added with More and not written yet is taken away.
    void leave();
    bool nextAllowed() const override;
    // A new invoice: one empty row, nothing to add yet, nothing to move to.
    void reset();
    // The labels of the product's name, ID, description, unit cost and quantity; the taxes'
    // labels follow the settings.
    void setHeadings(const std::array<QString, 5>& headings);
    // The item list was looked at: the fields go on from its last row.
    void currentRowToLast();

    void btnAddItemClick();
    void btnMoreItemsClick();
    void CancelAddItem1Click();
    void MoveItemPosition(bool down);
    void sbtnSearchProductsClick();

    QWidget* panelAddItems = nullptr;
    QComboBox* comboSelectProduct = nullptr;
    QLineEdit* editProductID = nullptr;
    QLineEdit* editProductName = nullptr;
    QLineEdit* editDescription = nullptr;
    QLineEdit* editQuantity = nullptr;
    QLineEdit* editUnitCost = nullptr;
    QLineEdit* editTax1 = nullptr;
    QLineEdit* editTax2 = nullptr;
    QLineEdit* editPONumber = nullptr;
    QCheckBox* chkboxDiscount = nullptr;
    QPushButton* btnAddItem = nullptr;
    QPushButton* btnMoreItems = nullptr;
    QPushButton* btnPrevItem = nullptr;
    QPushButton* btnNextItem = nullptr;
    QToolButton* sbtnSearchProducts = nullptr;
    // The quantity's arrows, 0 to 32767.
    TUpDown* UpDown1 = nullptr;
    // The item fields' pop-up entry, enabled from More until the new row is added: it
    // takes the new row away, as Escape does.
    QAction* CancelAddItem1 = nullptr;
    std::array<QLabel*, 7> itemLabels{};

signals:
    // The invoice's rows changed: the item list follows.
    void itemsChanged();
    // An item field was edited: Next waits until the item is added.
    void itemEdited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickProduct(const QString& id);
    void ClearItemFields();
    // The second tax's box takes the discount while "Discount" is ticked, and says so.
    void showTax2Caption();
    void ItemChanged();
    void Validate(QLineEdit* field);
    // The item row the item fields make, as Add writes it.
    LineItemGrid::Row typedRow() const;
    // The item fields after their row was written: More offered, Add done, the arrows
    // where there are rows to move to.
    void showItemWritten();
    void showRow(int row);

    InvoiceDraft& m_draft;
    ProductIndex& m_products;
    const std::string& m_productFileName;
    TaxCaption m_taxCaption;
    int m_currentRow = 1;
    std::string m_lastProductID;
};

} // namespace bexa

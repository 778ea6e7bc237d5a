#pragma once

#include "viewer/ItemEditing.h"

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace bexa {

class TUpDown;

// The "Edit Invoice" dialog: one line of a filed invoice that has not been issued yet,
// chosen by its product name, corrected and rewritten in place in the item file.
class TEditInvoiceForm : public QDialog {
    Q_OBJECT

public:
    TEditInvoiceForm(ItemFile& items, QWidget* parent = nullptr);

    // The lines of the invoice with this number, in file order.
    void LoadInvoiceItems(const std::string& number, std::vector<ItemEditing::Line> lines);
    // The invoice's copies in the other logs it was filed into, which get the same edit.
    void SetCopies(std::vector<LogFiles> copies) { m_copies = std::move(copies); }
    // The invoice's log record: its shipping and credit belong to the sums an edit must keep
    // computable.
    void SetInvoiceRecord(const InvoiceRecord& record) { m_record = record; }

    QLabel* Label1 = nullptr;
    QComboBox* comboSelectProduct = nullptr;
    QLineEdit* editProductID = nullptr;
    QLineEdit* editProductName = nullptr;
    QLineEdit* editQuantity = nullptr;
    TUpDown* UpDown1 = nullptr;
    QLineEdit* editDescription = nullptr;
    QLineEdit* editUnitCost = nullptr;
    QLineEdit* editTax1 = nullptr;
    QLineEdit* editTax2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // OK
    QPushButton* BitBtn2 = nullptr; // Cancel

private:
    void comboSelectProductChange();
    void BitBtn1Click();
    // The line and its copies written, every lock let go before a message is shown.
    bool writeLine(std::size_t index, const InvoiceItemRecord& item);
    // Whether the invoice's sums can still be computed with the chosen line edited.
    bool sumsFitWith(std::size_t chosen, const InvoiceItemRecord& item) const;

    ItemFile& m_items;
    std::string m_number;
    std::vector<ItemEditing::Line> m_lines;
    std::vector<LogFiles> m_copies;
    InvoiceRecord m_record;
};

} // namespace bexa

#pragma once

#include "logs/ItemEditing.h"

#include <QDialog>

#include <filesystem>
#include <optional>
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
    // How the dialog closes when another program changed the invoice or the line meanwhile:
    // nothing was written, and the caller shows the invoice as it is now.
    static constexpr int Changed = QDialog::Accepted + 1;

    TEditInvoiceForm(ItemFile& items, QWidget* parent = nullptr);

    // The lines of the invoice with this number, in file order.
    void LoadInvoiceItems(const std::string& number, std::vector<ItemEditing::Line> lines);
    // The invoice as the viewer showed it from its log, and its copies in the other logs it
    // was filed into, which get the same edit.
    void SetFiled(std::filesystem::path log, LoadedInvoice shown, std::vector<LogFiles> copies)
    {
        m_log = std::move(log);
        m_shown = std::move(shown);
        m_copies = std::move(copies);
    }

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
    std::optional<OperationJournal::Completion> writeLine(const ItemEditing::Line& line, const InvoiceItemRecord& item);
    // Whether the invoice's sums, with its shipping and credit, can still be computed with
    // the chosen line edited.
    bool sumsFitWith(std::size_t chosen, const InvoiceItemRecord& item) const;

    ItemFile& m_items;
    std::string m_number;
    std::vector<ItemEditing::Line> m_lines;
    std::filesystem::path m_log;
    LoadedInvoice m_shown;
    std::vector<LogFiles> m_copies;
};

} // namespace bexa

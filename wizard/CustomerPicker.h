#pragma once

#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QPlainTextEdit;
class QWidget;

namespace bexa {

class CustomerFileStep;
class CustomerIndex;

// The customers of the customer file offered in the name box of steps 3 and 4: a name typed,
// chosen or searched for shows its stored address in the memo. What the memo shows is kept
// across both steps: whether it came from the file, from which record, and for which name.
class CustomerPicker {
public:
    CustomerPicker(CustomerFileStep& customerFile, QComboBox* nameBox, QPlainTextEdit* memo, QWidget* parent);

    // A new invoice: no address shown.
    void reset();
    // The name list filled from the customer file.
    void FillCustomerCombo();
    // The name and the address lines of a block shown, as the user left them.
    void showBlock(const std::string& name, const std::vector<std::string>& lines);
    // The address shown counts as typed: a name typed later leaves it in place.
    void takeAddressAsTyped();
    // The memo's lines up to its last one that is not blank.
    std::vector<std::string> memoLines() const;
    // The name the address shown belongs to.
    const std::string& addressName() const { return m_addressName; }

    // A name typed: the last contact whose name holds it shows its address, and a name it
    // begins is completed after the key press.
    void nameTyped(const QString& text);
    // Asks which record of that name is meant and shows its address in place of the typed one.
    void showPickedAddress(const std::string& name);
    // What leaving the name box did: nothing, or, when the name was changed since its address
    // was shown, the address forgotten or the record's whole name taken.
    struct NameLeft {
        bool changed = false;
        std::optional<std::string> recordName;
    };
    NameLeft nameLeft();
    // The user typed in the memo.
    void memoTyped();
    // The search dialog of the customer file: the name of the contact found, its address shown.
    std::optional<std::string> search();
    std::optional<std::size_t> PickCustomerRecord(const std::string& name, bool select, const std::string& company);

private:
    CustomerIndex& customers() const;
    void showAddress(std::size_t index);
    // An address from the file makes room for a new one; one the user typed stays.
    void forgetFileAddress();

    CustomerFileStep& m_customerFile;
    QComboBox* m_nameBox;
    QPlainTextEdit* m_memo;
    QWidget* m_parent;
    std::optional<std::size_t> m_addressRecord;
    bool m_addressFromFile = false;
    // The name the address shown belongs to: loaded from the file, chosen, or typed for.
    std::string m_addressName;
};

} // namespace bexa

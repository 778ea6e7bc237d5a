/*
 * Keeps the name box and the address memo in step with the customer file. Typing, searching and
 * picking lead to showAddress when a record is found; it fills the memo and notes the record.
 * Three fields carry the state from one call to the next: m_addressRecord, m_addressFromFile and
 * m_addressName together decide whether a changed name replaces the address, clears it or leaves
 * it.
 */
#include "wizard/CustomerPicker.h"

#include "widgets/TSearchForm.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/MessageBoxPort.h"
#include "records/CustomerRoutines.h"
#include "records/StringHelpers.h"
#include "records/TextList.h"
#include "wizard/TCustomerForm.h"
#include "wizard/steps/CustomerFileStep.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <iterator>

namespace bexa {

namespace {

QString qs(std::string_view text)
{
    return AnsiText::toQString(text);
}

std::string ansi(const QString& text)
{
    return AnsiText::fromQString(text);
}

} // namespace

CustomerPicker::CustomerPicker(CustomerFileStep& customerFile, QComboBox* nameBox, QPlainTextEdit* memo,
                               QWidget* parent)
    : m_customerFile(customerFile)
    , m_nameBox(nameBox)
    , m_memo(memo)
    , m_parent(parent)
{
}

CustomerIndex& CustomerPicker::customers() const
{
    return m_customerFile.customers();
}

void CustomerPicker::reset()
{
    m_addressRecord.reset();
    m_addressFromFile = false;
    m_addressName.clear();
    // Without the blocker this clearing would be signalled like a change made by the user.
    const QSignalBlocker blocker(m_memo);
    m_memo->clear();
}

void CustomerPicker::FillCustomerCombo()
{
    const QSignalBlocker blocker(m_nameBox);
    m_nameBox->clear();
    // With no file open the list stays empty and no message appears.
    if (!m_customerFile.file())
        return;
    for (const std::string& name : LoadCustomerNames(*m_customerFile.file()))
        m_nameBox->addItem(qs(name));
    if (customers().count() == 0)
        MessageBoxPort::information(m_parent, QStringLiteral("New customer list created."));
}

// Expects the name as the first of the lines: {"Ann", "1 Elm St"} shows only "1 Elm St" in the
// memo. The noted record and origin stay as they were.
void CustomerPicker::showBlock(const std::string& name, const std::vector<std::string>& lines)
{
    const QSignalBlocker blocker(m_nameBox);
    m_nameBox->setEditText(qs(name));
    m_addressName = name;
    const QSignalBlocker memoBlocker(m_memo);
    std::vector<std::string> address = lines;
    if (!address.empty())
        address.erase(address.begin());
    m_memo->setPlainText(qs(TextList::format(address)).trimmed());
}

void CustomerPicker::takeAddressAsTyped()
{
    m_addressFromFile = false;
}

std::vector<std::string> CustomerPicker::memoLines() const
{
    std::vector<std::string> lines = TextList::parse(ansi(m_memo->toPlainText()));
    while (!lines.empty() && Trim(lines.back()).empty())
        lines.pop_back();
    return lines;
}

void CustomerPicker::nameTyped(const QString& text)
{
    const std::string name = ansi(text);
    // Cleared so that nameLeft does not take the new text for the name already dealt with.
    m_addressName.clear();
    if (name.empty())
        return;
    // The file's address goes before the search, so without a match the memo is left empty, unless
    // its text was typed.
    forgetFileAddress();
    const std::optional<std::size_t> found = customers().lastNameContaining(name);
    if (!found)
        return;
    showAddress(*found);
    const QString full = qs(customers().record(*found).Name);
    // For "smi" and the record "Smith" the box becomes "smith" with "th" selected. A match inside
    // the name, such as "mit", shows the address but completes nothing.
    if (full.startsWith(text, Qt::CaseInsensitive) && full.size() > text.size()) {
        // After the key press is done with the line, so the completion stays selected
        // and the next key replaces it.
        QTimer::singleShot(0, m_nameBox, [this, text, full] {
            QLineEdit* edit = m_nameBox->lineEdit();
            // The user may have typed on by now, and a late completion would overwrite the newer
            // text.
            if (edit->text() != text)
                return;
            edit->setText(text + full.mid(text.size()));
            edit->setSelection(static_cast<int>(text.size()), static_cast<int>(full.size() - text.size()));
        });
    }
}

// Shows the address when PickCustomerRecord gives a real record. An index equal to the count, or a
// cancelled dialog, clears the memo only if its address came from the file.
void CustomerPicker::showPickedAddress(const std::string& name)
{
    const std::optional<std::size_t> chosen = PickCustomerRecord(name, true, std::string());
    m_addressName = name;
    if (chosen && *chosen < customers().count()) {
        showAddress(*chosen);
        return;
    }
    // "Add New".
    forgetFileAddress();
}

// Compares the box with m_addressName and then with the noted record. A text found inside the
// record's name is replaced by the whole name: "smi" becomes "Smith". Any other text drops the
// record, and the memo is cleared unless its address was typed.
CustomerPicker::NameLeft CustomerPicker::nameLeft()
{
    const std::string text = ansi(m_nameBox->currentText());
    // Only a name the user changed since its address was loaded or typed looks the address up.
    if (!m_addressRecord || text == m_addressName)
        return {};
    const std::string& recordName = customers().record(*m_addressRecord).Name;
    if (text.empty() || !Contains(UpCaseString(recordName), UpCaseString(text))) {
        if (m_addressFromFile) {
            const QSignalBlocker blocker(m_memo);
            m_memo->clear();
        }
        m_addressRecord.reset();
        m_addressFromFile = false;
        return {true, std::nullopt};
    }
    {
        const QSignalBlocker blocker(m_nameBox);
        m_nameBox->setEditText(qs(recordName));
    }
    const std::string name = recordName;
    // Several records share this name, so the one found by typing may not be the one meant.
    if (customers().namedExactly(name).size() > 1)
        showPickedAddress(name);
    m_addressName = name;
    return {true, name};
}

// The record stays noted, but the address now belongs to the name in the box, so nameLeft sees no
// change until that name is altered.
void CustomerPicker::memoTyped()
{
    m_addressFromFile = false;
    m_addressName = ansi(m_nameBox->currentText());
}

std::optional<std::string> CustomerPicker::search()
{
    TSearchForm search(TSearchForm::Kind::Full, m_parent);
    search.setWindowTitle(QStringLiteral("Search Datafile"));
    if (search.exec() != QDialog::Accepted)
        return std::nullopt;
    QString term;
    search.GetSearchTerm(term);
    const std::optional<std::size_t> found = customers().firstContaining(ansi(term), search.CaseSensitive());
    if (!found) {
        MessageBoxPort::information(m_parent, term + QStringLiteral(" was not found."));
        return std::nullopt;
    }
    const std::string name = customers().record(*found).Name;
    {
        const QSignalBlocker blocker(m_nameBox);
        m_nameBox->setEditText(qs(name));
    }
    showAddress(*found);
    // Lets nameLeft see the found name as unchanged, so it does not ask again.
    m_addressName = name;
    return name;
}

void CustomerPicker::showAddress(std::size_t index)
{
    const CustomerRecord& record = customers().record(index);
    std::vector<std::string> lines;
    // Empty lines are left out, so a record with only its first and third line filled shows two
    // lines without a gap.
    std::copy_if(record.Lines.begin(), record.Lines.end(), std::back_inserter(lines),
                 [](const std::string& line) { return !line.empty(); });
    const QSignalBlocker blocker(m_memo);
    m_memo->setPlainText(qs(TextList::format(lines)).trimmed());
    m_addressRecord = index;
    m_addressFromFile = true;
}

void CustomerPicker::forgetFileAddress()
{
    if (!m_addressFromFile)
        return;
    const QSignalBlocker blocker(m_memo);
    m_memo->clear();
    m_addressFromFile = false;
    // With no record noted, nameLeft has nothing to compare and reports no change.
    m_addressRecord.reset();
}

// Returns a record's index, the number of customers as the sign for adding a new one, or nothing
// when the dialog is cancelled. With 12 customers, 12 means add. When selecting, one match or none
// needs no question; when updating, even a single match does, since the user may want to add
// instead.
std::optional<std::size_t> CustomerPicker::PickCustomerRecord(const std::string& name, bool select,
                                                              const std::string& company)
{
    const std::vector<std::size_t> matches = customers().namedExactly(name);
    const std::size_t count = customers().count();
    if (select && matches.size() <= 1)
        return matches.empty() ? count : matches.front();
    if (!select && matches.empty())
        return count;
    TCustomerForm form(select, m_parent);
    const QString prefix = select ? QStringLiteral("Select: ") : QStringLiteral("Update: ");
    for (const std::size_t index : matches) {
        const CustomerRecord& record = customers().record(index);
        form.AddChoice(prefix + qs(record.Lines[0]) + QStringLiteral(", ") + qs(record.Lines[1]), index);
    }
    // The caption counts the contacts found, not the offer to add one.
    form.SetContactName(qs(name));
    if (!select)
        form.AddChoice(QStringLiteral(">>Add: ") + qs(company) + QStringLiteral(" in ")
                           + qs(m_customerFile.shortName()),
                       count);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.SelectedRecord();
}

} // namespace bexa

/*
 * Edits a list of terms through a list box, an edit line and a single button that either adds or
 * deletes. The text in the edit decides which: ButtonClick asks the list again and does not rely
 * on the caption. ShowEntries has to be called to fill the list box, as the constructor leaves it
 * empty; after that ButtonClick changes list and rows together. The setup and options dialogs
 * differ in when the text is checked and in how protected entries are matched.
 */
#include "options/TSelectionListEditor.h"

#include "platform/gui/AnsiText.h"
#include "platform/gui/MessageBoxPort.h"
#include "records/StringHelpers.h"
#include "records/TextList.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QFocusEvent>
#include <QTimer>

#include <algorithm>

namespace bexa {

TSelectionListEditor::TSelectionListEditor(const QString& caption, SelectionList& list,
                                           SettingsDialog dialog,
                                           std::vector<std::string> protectedEntries,
                                           QWidget* parent)
    : QGroupBox(caption, parent)
    , m_list(list)
    , m_dialog(dialog)
    , m_protected(std::move(protectedEntries))
{
    ListBox = new QListWidget(this);
    Edit = new QLineEdit(this);
    Button = new QPushButton(QStringLiteral("Add"), this);
    // Otherwise Enter in the edit could press this button when the editor sits in a dialog.
    Button->setAutoDefault(false);
    Button->setEnabled(false);
    auto* layout = new QGridLayout(this);
    layout->addWidget(ListBox, 0, 0, 1, 2);
    layout->addWidget(Edit, 1, 0);
    layout->addWidget(Button, 1, 1);
    Edit->installEventFilter(this);
    connect(ListBox, &QListWidget::itemClicked, this, &TSelectionListEditor::ListBoxClick);
    // The setup checks every change of the edit, a clicked entry included; the options
    // dialog only what the user types.
    if (m_dialog == SettingsDialog::Setup)
        connect(Edit, &QLineEdit::textChanged, this, &TSelectionListEditor::EditChange);
    else
        connect(Edit, &QLineEdit::textEdited, this, &TSelectionListEditor::EditChange);
    connect(Button, &QPushButton::clicked, this, &TSelectionListEditor::ButtonClick);
}

// Rebuilds the rows in list order, so that row and entry share an index; ButtonClick depends on
// this when it removes a row.
void TSelectionListEditor::ShowEntries()
{
    ListBox->clear();
    for (const std::string& entry : m_list.entries())
        ListBox->addItem(AnsiText::toQString(entry));
}

// Case counts in the setup only: with "Net 30" protected, "net 30" is protected in the options
// dialog but not here in the setup.
bool TSelectionListEditor::isProtected(const std::string& entry) const
{
    return std::any_of(m_protected.begin(), m_protected.end(), [&](const std::string& kept) {
        return m_dialog == SettingsDialog::Setup ? kept == entry : SameTextIgnoringCase(kept, entry);
    });
}

bool TSelectionListEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Focus that comes back with the window (a message box closing) is no new entry.
    if (watched == Edit && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            EditEnter();
    }
    return QGroupBox::eventFilter(watched, event);
}

void TSelectionListEditor::EditEnter()
{
    Button->setText(QStringLiteral("Add"));
    if (m_dialog == SettingsDialog::Setup) {
        // Clearing a filled edit emits textChanged, so EditChange runs and disables the button.
        Edit->clear();
        return;
    }
    Button->setEnabled(false);
    // After the click that gave the focus has placed the cursor.
    QTimer::singleShot(0, Edit, &QLineEdit::selectAll);
}

void TSelectionListEditor::ListBoxClick()
{
    const QListWidgetItem* item = ListBox->currentItem();
    if (!item)
        return;
    // In the setup this runs EditChange, which sets the button's state. The options dialog listens
    // to textEdited, which setText does not emit, so the state is set below.
    Edit->setText(item->text());
    Button->setText(QStringLiteral("Delete"));
    if (m_dialog == SettingsDialog::Options)
        Button->setEnabled(!isProtected(AnsiText::fromQString(item->text())));
}

void TSelectionListEditor::EditChange()
{
    const std::string text = AnsiText::fromQString(Edit->text());
    // The caption says what pressing the button does to the typed entry.
    const bool deletes = m_list.actionFor(text) == SelectionList::Action::Delete;
    Button->setText(deletes ? QStringLiteral("Delete") : QStringLiteral("Add"));
    if (m_dialog == SettingsDialog::Options) {
        // A protected term that is not in the list can still be added here; only its deletion is
        // blocked.
        Button->setEnabled(!text.empty() && !(deletes && isProtected(text)));
        return;
    }
    const bool kept = isProtected(text);
    Button->setEnabled(!text.empty() && !kept);
    // Reached as soon as the text equals a protected term, whether by typing its last letter or by
    // clicking its row.
    if (kept) {
        QApplication::beep();
        MessageBoxPort::show(this, {QStringLiteral("Warning"), QStringLiteral("This term cannot be deleted."),
                                    QMessageBox::Warning});
    }
}

void TSelectionListEditor::ButtonClick()
{
    const std::string text = AnsiText::fromQString(Edit->text());
    if (m_list.actionFor(text) == SelectionList::Action::Add) {
        if (m_list.add(text)) {
            ListBox->addItem(Edit->text());
            // The text is now in the list, so the caption has to be worked out again.
            EditChange();
        }
        return;
    }
    // The entry deleted is the one typed (a click copies its entry into the edit); a
    // protected entry is never deleted, whatever its case.
    const std::size_t index = *TextList::indexOf(m_list.entries(), text);
    // Refers into the list, so it must not be read after the remove below.
    const std::string& entry = m_list.entries().at(index);
    // Ignores case in both dialogs, unlike isProtected, so a differently cased entry whose button
    // the setup left enabled stops here.
    if (std::any_of(m_protected.begin(), m_protected.end(),
                    [&](const std::string& kept) { return SameTextIgnoringCase(kept, entry); }))
        return;
    const auto answer = MessageBoxPort::show(
        this, {QStringLiteral("Confirm"),
               QStringLiteral("Delete ") + AnsiText::toQString(entry),
               QMessageBox::Question, QMessageBox::Yes | QMessageBox::No});
    if (answer == QMessageBox::Yes && m_list.remove(index)) {
        // takeItem hands the row over to the caller, which must delete it. The row goes only once
        // the list has removed its entry.
        delete ListBox->takeItem(static_cast<int>(index));
        EditChange();
    }
}

} // namespace bexa

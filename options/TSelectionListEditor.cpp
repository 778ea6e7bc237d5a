#include "options/TSelectionListEditor.h"

#include "platform/gui/AnsiText.h"
#include "platform/gui/MessageBoxPort.h"
#include "records/StringHelpers.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace bexa {

TSelectionListEditor::TSelectionListEditor(const QString& caption,
                                           std::vector<std::string> protectedEntries,
                                           QWidget* parent)
    : QGroupBox(caption, parent)
    , m_protected(std::move(protectedEntries))
{
    ListBox = new QListWidget(this);
    Edit = new QLineEdit(this);
    Button = new QPushButton(QStringLiteral("Add"), this);
    Button->setEnabled(false);
    auto* layout = new QGridLayout(this);
    layout->addWidget(ListBox, 0, 0, 1, 2);
    layout->addWidget(Edit, 1, 0);
    layout->addWidget(Button, 1, 1);
    connect(ListBox, &QListWidget::itemClicked, this, &TSelectionListEditor::ListBoxClick);
    connect(Edit, &QLineEdit::textEdited, this, &TSelectionListEditor::EditChange);
    connect(Button, &QPushButton::clicked, this, &TSelectionListEditor::ButtonClick);
}

void TSelectionListEditor::SetEntries(const std::vector<std::string>& entries)
{
    ListBox->clear();
    for (const std::string& entry : entries)
        ListBox->addItem(AnsiText::toQString(entry));
}

std::vector<std::string> TSelectionListEditor::Entries() const
{
    std::vector<std::string> entries;
    for (int i = 0; i < ListBox->count(); ++i)
        entries.push_back(AnsiText::fromQString(ListBox->item(i)->text()));
    return entries;
}

void TSelectionListEditor::ListBoxClick()
{
    const std::string entry = AnsiText::fromQString(ListBox->currentItem()->text());
    Edit->setText(ListBox->currentItem()->text());
    Button->setText(QStringLiteral("Delete"));
    const bool isProtected = std::any_of(m_protected.begin(), m_protected.end(),
                                         [&](const std::string& p) { return SameTextIgnoringCase(p, entry); });
    Button->setEnabled(!isProtected);
}

void TSelectionListEditor::EditChange(const QString& text)
{
    Button->setText(QStringLiteral("Add"));
    Button->setEnabled(!text.isEmpty());
}

void TSelectionListEditor::ButtonClick()
{
    const QString text = Edit->text();
    const QList<QListWidgetItem*> found = ListBox->findItems(text, Qt::MatchFixedString);
    if (found.isEmpty()) {
        if (!text.isEmpty())
            ListBox->addItem(text);
        return;
    }
    QListWidgetItem* selected = ListBox->currentItem() ? ListBox->currentItem() : found.front();
    if (MessageBoxPort::show(this, {QStringLiteral("Confirm"), QStringLiteral("Delete ") + selected->text(),
                                    QMessageBox::Question, QMessageBox::Yes | QMessageBox::No})
        == QMessageBox::Yes)
        delete selected;
}

} // namespace bexa

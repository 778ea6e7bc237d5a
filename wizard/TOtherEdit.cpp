/*
 * Offers a modal-style picker for an invoice type, with an editable combo box filled from a text
 * file. Text typed by the user joins the combo's items when editing finishes or OK is pressed, and
 * the destructor writes the items back to the same file. The caller reads the chosen text through
 * OtherType while the dialog object still exists.
 */
#include "wizard/TOtherEdit.h"

#include "platform/core/IoError.h"
#include "platform/gui/AnsiText.h"
#include "records/InvoiceRecord.h"
#include "records/TextList.h"
#include "wizard/FieldLimit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace bexa {

TOtherEdit::TOtherEdit(QWidget* parent)
    : QDialog(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Other Invoice Type"));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    // The combo must not insert typed text itself on Enter; ComboBox1Exit does that after checking
    // for duplicates.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setMinimumWidth(220);
    FieldLimit::apply(ComboBox1->lineEdit(), InvoiceRecord::InvoiceTypeLength);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        ComboBox1Exit();
        accept();
    });
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(ComboBox1);
    layout->addWidget(ok);

    for (const std::string& entry : TextList::readIfExists(TextList::otherTypesFile))
        ComboBox1->addItem(AnsiText::toQString(entry));
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    connect(ComboBox1->lineEdit(), &QLineEdit::editingFinished, this, &TOtherEdit::ComboBox1Exit);
}

TOtherEdit::~TOtherEdit()
{
    std::vector<std::string> entries;
    for (int i = 0; i < ComboBox1->count(); ++i) {
        if (!ComboBox1->itemText(i).isEmpty())
            entries.push_back(AnsiText::fromQString(ComboBox1->itemText(i)));
    }
    try {
        TextList::write(TextList::otherTypesFile, entries);
    } catch (const IoError&) {
        // The list of earlier types is a convenience; the chosen type is kept anyway.
    }
}

QString TOtherEdit::OtherType() const
{
    return ComboBox1->currentText();
}

void TOtherEdit::ComboBox1Exit()
{
    const QString text = ComboBox1->currentText();
    // MatchFixedString ignores case, so typing "quote" when "Quote" is listed adds nothing, though
    // currentText can still return the typed spelling.
    if (!text.isEmpty() && ComboBox1->findText(text, Qt::MatchFixedString) < 0)
        ComboBox1->addItem(text);
}

} // namespace bexa

/*
 * Lets the user correct one line of an invoice and writes it back through ItemEditing. The caller
 * hands over the lines with LoadInvoiceItems and the log, shown invoice and copies with SetFiled;
 * both must happen before OK is pressed. Picking a product copies its line into the edit boxes,
 * and OK reads the boxes back, checks them, and writes. The position in the combo box is also the
 * index into m_lines, which ties the two together.
 */
#include "viewer/TEditInvoiceForm.h"

#include "logs/payment/TInvoiceStatusForm.h"
#include "platform/core/IoError.h"
#include "platform/gui/AnsiText.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/UnstorableLetters.h"
#include "records/InvoiceAmounts.h"
#include "records/Real48.h"
#include "widgets/TUpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bexa {

namespace {

QString q(const std::string& text)
{
    return AnsiText::toQString(text);
}

std::string ansi(const QLineEdit* box)
{
    return AnsiText::fromQString(box->text());
}

} // namespace

// Keeps a reference to items, which must outlive the dialog. OK starts disabled and becomes
// available when the box is ticked while lines are loaded.
TEditInvoiceForm::TEditInvoiceForm(ItemFile& items, QWidget* parent)
    : QDialog(parent)
    , m_items(items)
{
    setWindowTitle(QStringLiteral("Edit Invoice"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("---------"), this);
    Label1->setStyleSheet(QStringLiteral("color: grey; font-weight: bold"));
    layout->addWidget(Label1);
    comboSelectProduct = new QComboBox(this);
    comboSelectProduct->setToolTip(QStringLiteral("Select any item from the product database."));
    layout->addWidget(comboSelectProduct);
    auto* fields = new QFormLayout;
    editProductID = new QLineEdit(this);
    editProductName = new QLineEdit(this);
    editQuantity = new QLineEdit(QStringLiteral("0"), this);
    UpDown1 = new TUpDown(0, 32767, 1, this);
    editDescription = new QLineEdit(this);
    editUnitCost = new QLineEdit(this);
    editTax1 = new QLineEdit(this);
    editTax2 = new QLineEdit(this);
    fields->addRow(QStringLiteral("Product ID"), editProductID);
    fields->addRow(QStringLiteral("Product Name"), editProductName);
    fields->addRow(QStringLiteral("Quantity"), TUpDown::besideEdit(editQuantity, UpDown1, this));
    fields->addRow(QStringLiteral("Description"), editDescription);
    fields->addRow(QStringLiteral("Unit Cost"), editUnitCost);
    fields->addRow(QStringLiteral("Tax 1%"), editTax1);
    fields->addRow(QStringLiteral("Tax 2%"), editTax2);
    layout->addLayout(fields);
    CheckBox1 = new QCheckBox(QStringLiteral("This invoice has not yet been issued"), this);
    layout->addWidget(CheckBox1);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setEnabled(false);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);

    connect(comboSelectProduct, &QComboBox::currentIndexChanged, this, &TEditInvoiceForm::comboSelectProductChange);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool checked) { BitBtn1->setEnabled(checked && !m_lines.empty()); });
    connect(BitBtn1, &QPushButton::clicked, this, &TEditInvoiceForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TEditInvoiceForm::LoadInvoiceItems(const std::string& number, std::vector<ItemEditing::Line> lines)
{
    m_number = number;
    m_lines = std::move(lines);
    Label1->setText(q(number));
    // Clearing and refilling the combo box would emit index changes while the list is half built.
    // They are held back, and the closing call to comboSelectProductChange fills the edit boxes
    // once instead.
    const QSignalBlocker blocker(comboSelectProduct);
    comboSelectProduct->clear();
    for (const ItemEditing::Line& line : m_lines)
        comboSelectProduct->addItem(q(line.item.ProductName));
    comboSelectProduct->setCurrentIndex(m_lines.empty() ? -1 : 0);
    // Without lines there is nothing to write: OK stays disabled.
    CheckBox1->setEnabled(!m_lines.empty());
    // A tick left from an earlier invoice stays, and no toggled signal comes to update OK, so its
    // state is worked out again here.
    BitBtn1->setEnabled(CheckBox1->isChecked() && !m_lines.empty());
    comboSelectProductChange();
}

// Overwrites the edit boxes from m_lines, so corrections not yet confirmed with OK are lost when
// another line is picked. With nothing selected the boxes keep their text.
void TEditInvoiceForm::comboSelectProductChange()
{
    const int chosen = comboSelectProduct->currentIndex();
    if (chosen < 0)
        return;
    const InvoiceItemRecord& item = m_lines[static_cast<std::size_t>(chosen)].item;
    editProductID->setText(q(item.ProductID));
    editProductName->setText(q(item.ProductName));
    editDescription->setText(q(item.Description));
    editQuantity->setText(q(Real48::decimalText(item.Quantity)));
    editUnitCost->setText(q(Real48::decimalText(item.UnitCost)));
    editTax1->setText(q(Real48::decimalText(item.Tax1)));
    editTax2->setText(q(Real48::decimalText(item.Tax2)));
}

std::optional<OperationJournal::Completion> TEditInvoiceForm::writeLine(const ItemEditing::Line& line,
                                                                        const InvoiceItemRecord& item)
{
    // The log is opened for this call alone and closed on return, before BitBtn1Click shows any
    // message.
    const LogFile log(m_log, LogFile::Access::ReadOnly);
    return ItemEditing::write(log, m_items, m_shown, line, item, m_copies);
}

// Tries the edit on a copy of the lines, leaving m_lines as loaded. The whole invoice is computed
// because a line may fit by itself and still push the sum too far; the totals themselves are
// thrown away. chosen must be a valid index into m_lines.
bool TEditInvoiceForm::sumsFitWith(std::size_t chosen, const InvoiceItemRecord& item) const
{
    std::vector<InvoiceItemRecord> lines;
    lines.reserve(m_lines.size());
    for (const ItemEditing::Line& line : m_lines)
        lines.push_back(line.item);
    lines[chosen] = item;
    return Money::sumsFit([&] { static_cast<void>(InvoiceTotalsOf(m_shown.record, lines)); });
}

// The checks run before anything is written, and one that fails returns with the dialog still
// open, so the typed text can be corrected. The dialog closes with Accepted after a write, or with
// Changed when the invoice or line was altered meanwhile.
void TEditInvoiceForm::BitBtn1Click()
{
    const int chosen = comboSelectProduct->currentIndex();
    if (chosen < 0)
        return;
    UnstorableLetters letters;
    letters.check(QStringLiteral("Product ID"), editProductID->text());
    letters.check(QStringLiteral("Product Name"), editProductName->text());
    letters.check(QStringLiteral("Description"), editDescription->text());
    if (!letters.confirmed(this))
        return;
    const ItemEditing::Line& line = m_lines[static_cast<std::size_t>(chosen)];
    // The texts are matched by position, and description comes before quantity here, unlike in the
    // form's layout. The three number boxes after it and the quantity must parse, or no item
    // results.
    const std::optional<InvoiceItemRecord> item = ItemEditing::edited(
        line.item, {ansi(editProductID), ansi(editProductName), ansi(editDescription), ansi(editQuantity),
                    ansi(editUnitCost), ansi(editTax1), ansi(editTax2)});
    if (!item) {
        MessageBoxPort::error(this, QStringLiteral("Not a valid number."));
        return;
    }
    if (!sumsFitWith(static_cast<std::size_t>(chosen), *item)) {
        MessageBoxPort::error(this, AnsiText::toQString(Money::tooLargeText));
        return;
    }
    try {
        const std::optional<OperationJournal::Completion> written = writeLine(line, *item);
        if (!written) {
            MessageBoxPort::error(this, TInvoiceStatusForm::changedMeanwhileText);
            done(Changed);
            return;
        }
        // The line has been written at this point, so a missing flush brings a warning but still
        // ends in accept.
        if (!written->flushed())
            MessageBoxPort::show(this, {QStringLiteral("Warning"),
                                        QString::fromLocal8Bit(written->told("The line was changed")),
                                        QMessageBox::Warning});
    } catch (const std::runtime_error& error) {
        // A failure during the write keeps the dialog open with the user's text in place.
        MessageBoxPort::error(this, QString::fromLocal8Bit(error.what()));
        return;
    }
    accept();
}

} // namespace bexa

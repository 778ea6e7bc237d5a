/*
 * Lets the user enter the invoice's items one at a time into the draft's grid. The edit boxes hold
 * one row, m_currentRow; picking a product or moving between rows fills them, and the Add button
 * writes them back through typedRow. Button states double as the state of the step: Add enabled
 * stands for an edit waiting to be written, More enabled for a current row that is on the invoice,
 * CancelAddItem1 enabled for an appended row not yet filled. nextAllowed reads these, so handlers
 * set them before they emit their signals.
 */
#include "wizard/steps/AddItemsStep.h"

#include "widgets/TSearchForm.h"
#include "widgets/TUpDown.h"
#include "platform/core/Clock.h"
#include "platform/core/Formatting.h"
#include "platform/core/IoError.h"
#include "platform/core/ProgramFolder.h"
#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/UnstorableLetters.h"
#include "records/ProductRoutines.h"
#include "records/StringHelpers.h"
#include "wizard/FieldLimit.h"
#include "wizard/InvoiceDraft.h"
#include "wizard/ProductIndex.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace bexa {

AddItemsStep::AddItemsStep(InvoiceDraft& draft, ProductIndex& products, const std::string& productFileName,
                           TaxCaption taxCaption, QWidget* form)
    : WizardStep(form)
    , m_draft(draft)
    , m_products(products)
    , m_productFileName(productFileName)
    , m_taxCaption(std::move(taxCaption))
{
    panelAddItems = new QWidget(form);
    auto* layout = new QGridLayout(panelAddItems);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setVerticalSpacing(2);
    comboSelectProduct = new QComboBox(panelAddItems);
    sbtnSearchProducts = new QToolButton(panelAddItems);
    sbtnSearchProducts->setText(QStringLiteral("?"));
    sbtnSearchProducts->setToolTip(QStringLiteral("Search the products"));
    // Makes an edit box that already has its length limit. The product fields take theirs from the
    // record types, the amounts take 20.
    const auto edit = [this](std::size_t maxLength) {
        auto* e = new QLineEdit(panelAddItems);
        FieldLimit::apply(e, maxLength);
        return e;
    };
    editProductID = edit(ProductRecord::ProductIDLength);
    editProductName = edit(ProductRecord::ProductNameLength);
    editDescription = edit(ProductMemoRecord::TextLength);
    editQuantity = edit(20);
    editUnitCost = edit(20);
    editTax1 = edit(20);
    editTax2 = edit(20);
    editPONumber = edit(KeywordRecord::KeywordLength);
    chkboxDiscount = new QCheckBox(QStringLiteral("Discount"), panelAddItems);
    btnAddItem = new QPushButton(QStringLiteral("Add &Current Item"), panelAddItems);
    btnMoreItems = new QPushButton(QStringLiteral("&More"), panelAddItems);
    btnPrevItem = new QPushButton(QStringLiteral("<"), panelAddItems);
    btnNextItem = new QPushButton(QStringLiteral(">"), panelAddItems);
    for (std::size_t i = 0; i < itemLabels.size(); ++i)
        itemLabels[i] = new QLabel(panelAddItems);
    auto* keywordLabel = new QLabel(QStringLiteral("Search Keyword"), panelAddItems);

    layout->addWidget(comboSelectProduct, 0, 0, 1, 3);
    layout->addWidget(sbtnSearchProducts, 0, 3);
    layout->addWidget(itemLabels[0], 1, 0);
    layout->addWidget(editProductName, 1, 1, 1, 3);
    layout->addWidget(itemLabels[1], 2, 0);
    layout->addWidget(editProductID, 2, 1);
    layout->addWidget(keywordLabel, 2, 2);
    layout->addWidget(editPONumber, 2, 3);
    layout->addWidget(itemLabels[2], 3, 0);
    layout->addWidget(editDescription, 3, 1, 1, 3);
    layout->addWidget(itemLabels[3], 4, 0);
    layout->addWidget(editUnitCost, 4, 1);
    layout->addWidget(itemLabels[4], 4, 2);
    UpDown1 = new TUpDown(0, 32767, 1, panelAddItems);
    layout->addWidget(TUpDown::besideEdit(editQuantity, UpDown1, panelAddItems), 4, 3);
    layout->addWidget(itemLabels[5], 5, 0);
    layout->addWidget(editTax1, 5, 1);
    layout->addWidget(itemLabels[6], 5, 2);
    layout->addWidget(editTax2, 5, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkboxDiscount);
    buttons->addWidget(btnPrevItem);
    buttons->addWidget(btnNextItem);
    buttons->addWidget(btnMoreItems);
    buttons->addWidget(btnAddItem);
    layout->addLayout(buttons, 6, 0, 1, 4);
    btnPrevItem->setMaximumWidth(28);
    btnNextItem->setMaximumWidth(28);
    CancelAddItem1 = new QAction(QStringLiteral("&Cancel Add Item"), form);
    CancelAddItem1->setEnabled(false);
    // With this policy a right click shows the widget's own actions, so Cancel Add Item replaces
    // the usual edit menu in these boxes.
    for (QWidget* field : std::initializer_list<QWidget*>{editProductID, editProductName, editPONumber,
                                                          comboSelectProduct}) {
        field->setContextMenuPolicy(Qt::ActionsContextMenu);
        field->addAction(CancelAddItem1);
    }
    connect(CancelAddItem1, &QAction::triggered, this, &AddItemsStep::CancelAddItem1Click);

    // activated comes only from a choice by the user, so the index changes made in code elsewhere
    // do not load a product.
    connect(comboSelectProduct, &QComboBox::activated, this,
            [this](int index) { pickProduct(comboSelectProduct->itemText(index)); });
    // textEdited is not sent for setText, so filling the boxes from a product or a grid row does
    // not count as an edit.
    for (QLineEdit* field : {editProductID, editProductName, editDescription, editPONumber})
        connect(field, &QLineEdit::textEdited, this, &AddItemsStep::ItemChanged);
    // The amount boxes go to Validate, which calls ItemChanged itself.
    for (QLineEdit* field : {editQuantity, editUnitCost, editTax1, editTax2})
        connect(field, &QLineEdit::textEdited, this, [this, field] { Validate(field); });
    // Sent on Enter or when the box loses the focus. A known ID loads its stored product over the
    // other boxes and sets the quantity to 1; an unknown one leaves them as typed, for a new
    // product.
    connect(editProductID, &QLineEdit::editingFinished, this, [this] {
        if (m_products.findByID(ansi(editProductID->text())))
            pickProduct(editProductID->text());
    });
    chkboxDiscount->setToolTip(QStringLiteral("Gives this item a discount: the box of the second tax "
                                              "takes its percentage."));
    // toggled also follows a setChecked in code, so the caption stays right when showRow or
    // ClearItemFields changes the box. The amounts are checked only on a click by the user.
    connect(chkboxDiscount, &QCheckBox::toggled, this, &AddItemsStep::showTax2Caption);
    connect(chkboxDiscount, &QCheckBox::clicked, this, [this] { Validate(editTax2); });
    connect(btnAddItem, &QPushButton::clicked, this, &AddItemsStep::btnAddItemClick);
    connect(btnMoreItems, &QPushButton::clicked, this, &AddItemsStep::btnMoreItemsClick);
    connect(btnPrevItem, &QPushButton::clicked, this, [this] { MoveItemPosition(false); });
    connect(btnNextItem, &QPushButton::clicked, this, [this] { MoveItemPosition(true); });
    connect(sbtnSearchProducts, &QToolButton::clicked, this, &AddItemsStep::sbtnSearchProductsClick);
    connect(UpDown1, &TUpDown::OnClick, this, [this] { Validate(editQuantity); });
    // Without mouse tracking, move events would arrive only while a mouse button is held down.
    btnAddItem->setMouseTracking(true);
    btnAddItem->installEventFilter(this);
}
bool AddItemsStep::eventFilter(QObject* watched, QEvent* event)
{
    // The hint is built while the mouse is over the button, so it names the product and invoice
    // number of that moment. The event is passed on in any case.
    if (watched == btnAddItem && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove))
        btnAddItem->setToolTip(QStringLiteral("Add ") + editProductName->text() + QStringLiteral(" to invoice ")
                               + qs(m_draft.invoiceNumber()) + QStringLiteral("."));
    return WizardStep::eventFilter(watched, event);
}

// Rebuilds the product list at each entry, so that it matches the index as it is now.
void AddItemsStep::enter()
{
    m_draft.startItems();
    comboSelectProduct->setEnabled(m_products.count() > 0);
    // Keeps the combo box from sending signals while it is emptied and refilled.
    const QSignalBlocker blocker(comboSelectProduct);
    comboSelectProduct->clear();
    for (const std::string& id : m_products.sortedIDs())
        comboSelectProduct->addItem(qs(id));
    // findText gives -1 when the last product is not in the list, and that leaves nothing
    // selected.
    comboSelectProduct->setCurrentIndex(comboSelectProduct->findText(qs(m_lastProductID)));
}

// A row appended by More but never filled is taken off again, so no empty row stays behind in the
// grid.
void AddItemsStep::leave()
{
    if (CancelAddItem1->isEnabled())
        CancelAddItem1Click();
}

// The step may be left forward once row 1 has a product ID, no edit waits to be added and no
// appended row is pending.
bool AddItemsStep::nextAllowed() const
{
    return !m_draft.items.cell(1, LineItemGrid::ID).empty() && !btnAddItem->isEnabled()
        && !CancelAddItem1->isEnabled();
}

// Returns the step to its first row. The grid is not touched here; enter calls startItems on the
// draft.
void AddItemsStep::reset()
{
    btnAddItem->setText(QStringLiteral("Add &Current Item"));
    m_currentRow = 1;
    m_lastProductID.clear();
    ClearItemFields();
    for (QWidget* button : {btnMoreItems, btnAddItem, btnPrevItem, btnNextItem})
        button->setEnabled(false);
    CancelAddItem1->setEnabled(false);
    comboSelectProduct->setEnabled(true);
}

void AddItemsStep::setHeadings(const std::array<QString, 5>& headings)
{
    // The five headings fill labels 0 to 4. Labels 5 and 6 belong to the taxes, and the last one
    // changes with the discount box.
    for (std::size_t i = 0; i < headings.size(); ++i)
        itemLabels[i]->setText(headings[i]);
    itemLabels[5]->setText(m_taxCaption(1));
    showTax2Caption();
}

// Moves only the row number; the boxes keep their contents until showRow or another method fills
// them.
void AddItemsStep::currentRowToLast()
{
    m_currentRow = m_draft.items.itemCount();
}

// The second tax and the discount share one edit box, so its caption and hint tell which of the
// two the number means.
void AddItemsStep::showTax2Caption()
{
    const bool discount = chkboxDiscount->isChecked();
    itemLabels[6]->setText(discount ? QStringLiteral("Discount %") : m_taxCaption(2));
    editTax2->setToolTip(discount ? QStringLiteral("The discount on this item, in percent of its price.")
                                  : QString());
}

void AddItemsStep::ClearItemFields()
{
    // None of these calls counts as an edit, so callers set the Add button themselves or call
    // ItemChanged.
    for (QLineEdit* field : {editProductID, editProductName, editDescription, editPONumber})
        field->clear();
    editQuantity->setText(QStringLiteral("1"));
    for (QLineEdit* field : {editUnitCost, editTax1, editTax2})
        field->setText(QStringLiteral("0"));
    chkboxDiscount->setChecked(false);
}

// Clears first, so an ID that is not found leaves the defaults rather than parts of the previous
// product. ItemChanged is called by hand at the end because setText does not trigger it.
void AddItemsStep::pickProduct(const QString& id)
{
    ClearItemFields();
    if (const std::optional<std::size_t> found = m_products.findByID(ansi(id))) {
        const ProductRecord& product = m_products.record(*found);
        editProductID->setText(qs(product.ProductID));
        editProductName->setText(qs(product.ProductName));
        editDescription->setText(qs(product.Description));
        editUnitCost->setText(qs(Format::floatToStr(product.UnitCost)));
        editTax1->setText(qs(Format::floatToStr(product.Tax1)));
        editTax2->setText(qs(Format::floatToStr(product.Tax2)));
        editPONumber->setText(qs(m_products.keywordOf(product.ProductID)));
        // Remembered so that enter can select this product again after it has rebuilt the list.
        m_lastProductID = product.ProductID;
    }
    ItemChanged();
}

void AddItemsStep::ItemChanged()
{
    btnAddItem->setEnabled(!editQuantity->text().isEmpty() && !editProductID->text().isEmpty()
                           && !editProductName->text().isEmpty());
    // More is enabled only when the current row is already on the invoice, so the button then
    // offers an update. During a pending addition More is off and the caption stays "Add".
    if (btnMoreItems->isEnabled())
        btnAddItem->setText(QStringLiteral("Update &Current Item"));
    emit itemEdited();
}

void AddItemsStep::Validate(QLineEdit* field)
{
    const QString text = field->text();
    // An empty box, a lone sign or a lone point is let through, because a number such as "-5" or
    // ".5" passes through that state while it is typed.
    const bool numberStart = text.isEmpty() || text == QStringLiteral("+") || text == QStringLiteral("-")
        || text == QStringLiteral(".");
    if (!numberStart && !LineItemGrid::isAmount(ansi(text))) {
        // setText sends no textEdited, so this correction does not call Validate again.
        field->setText(QStringLiteral("0.00"));
        MessageBoxPort::error(dialogParent(), QStringLiteral("Not a valid quantity."));
    }
    ItemChanged();
    // Said as the value is typed; Add refuses it again.
    const bool fits = m_draft.amountsFitWith(m_currentRow, typedRow());
    if (!fits)
        MessageBoxPort::error(dialogParent(), qs(Money::tooLargeText));
    btnAddItem->setEnabled(fits);
}

// Gathers the boxes into a grid row, for the checks as well as for storing.
LineItemGrid::Row AddItemsStep::typedRow() const
{
    LineItemGrid::Row row;
    row[LineItemGrid::ID] = ansi(editProductID->text());
    row[LineItemGrid::Name] = ansi(editProductName->text());
    row[LineItemGrid::Description] = ansi(editDescription->text());
    row[LineItemGrid::Quantity] = ansi(editQuantity->text());
    row[LineItemGrid::UnitCost] = ansi(editUnitCost->text());
    row[LineItemGrid::Tax1] = ansi(editTax1->text());
    row[LineItemGrid::Tax2] = ansi(editTax2->text());
    row[LineItemGrid::Keyword] = ansi(editPONumber->text());
    // A discount is kept in the Tax2 cell in a converted form. showRow turns it back into the
    // typed percentage through discountRate, so the two have to stay in step.
    if (chkboxDiscount->isChecked())
        row[LineItemGrid::Tax2] = LineItemGrid::discountedTax2(row[LineItemGrid::Tax2]);
    return row;
}

void AddItemsStep::btnAddItemClick()
{
    // The quantity is checked first: a refused item changes neither the grid nor the buttons.
    const std::optional<long double> quantity = Format::tryStrToFloat(ansi(editQuantity->text()));
    // No value means that the text is no number, as with an empty box or a lone "-", which
    // Validate lets through while typing.
    if (!quantity) {
        MessageBoxPort::error(dialogParent(), QStringLiteral("Not a valid quantity."));
        return;
    }
    if (*quantity <= 0) {
        warning(QStringLiteral("Quantity is 0. Item will\r\nnot appear on invoice."));
        // An item on the invoice is taken off it: its row keeps the 0, which neither prints
        // nor counts, and can be given a quantity again. A row not added yet stays empty.
        if (m_draft.items.cell(m_currentRow, LineItemGrid::ID).empty())
            return;
        m_draft.items.setCell(m_currentRow, LineItemGrid::Quantity, ansi(editQuantity->text()));
        btnAddItem->setText(QStringLiteral("Update &Current Item"));
        showItemWritten();
        return;
    }
    // Needed here besides Validate: pickProduct fills in the price and taxes without testing the
    // amounts.
    if (!m_draft.amountsFitWith(m_currentRow, typedRow())) {
        MessageBoxPort::error(dialogParent(), qs(Money::tooLargeText));
        return;
    }
    UnstorableLetters letters;
    letters.check(QStringLiteral("Product ID"), editProductID->text());
    letters.check(QStringLiteral("Product Name"), editProductName->text());
    letters.check(QStringLiteral("Description"), editDescription->text());
    letters.check(QStringLiteral("Search Keyword"), editPONumber->text());
    // Asked before anything is stored, so declining leaves the grid, the memo file and the buttons
    // as they were.
    if (!letters.confirmed(dialogParent()))
        return;
    // An ID of spaces passes the test for empty text in ItemChanged. The replacement is made from
    // the date and time, and has to be in the box before typedRow is read, so that the grid row
    // and the memo carry the same ID.
    if (Trim(ansi(editProductID->text())).empty())
        editProductID->setText(qs(m_products.unusedID(Format::formatDateTime("mmddyyhhnnss", Clock::now()))));
    // The caption is what tells adding from updating, so it is read before anything can change it.
    // New captions have to keep "Add" in the one and out of the other.
    const bool adding = btnAddItem->text().contains(QStringLiteral("Add"));
    const LineItemGrid::Row row = typedRow();
    m_draft.items.setRow(m_currentRow, row);
    // A description longer than the product record's field goes to the memo file under the
    // product's ID. If that fails the error is shown, but the row stays in the grid.
    if (row[LineItemGrid::Description].size() > ProductRecord::DescriptionLength) {
        try {
            MemoFile memo = OpenMemoFile(ProgramFolder::resolve("products.mem"));
            SaveProductMemo(memo, row[LineItemGrid::ID], row[LineItemGrid::Description]);
        } catch (const IoError& error) {
            MessageBoxPort::error(dialogParent(), QString::fromStdString(error.what()));
        }
    }
    const QString amount = editQuantity->text() + QStringLiteral(" of ") + editProductID->text();
    information((adding ? amount + QStringLiteral(" added to invoice ") + qs(m_draft.invoiceNumber())
                             + QStringLiteral(".")
                        : amount + QStringLiteral(" updated."))
                + QStringLiteral("\n\r\n\rClick the \"More\" button to add another item to this invoice."));
    // Points out fractions without refusing them, as the item is already stored: 2.5 leaves 0.5
    // and brings the message, 3 leaves 0. The small limit lets rounding remainders pass.
    const long double whole = std::floor(*quantity);
    if (*quantity - whole > 0.00001L)
        warning(QStringLiteral("Please verify that ") + editQuantity->text()
                + QStringLiteral("\n\ris a valid quantity for ") + editProductID->text() + QStringLiteral("."));
    showItemWritten();
}

// Puts the buttons into the state after a row was stored. Enabling More tells ItemChanged that the
// next edit is an update, and turning off Cancel and Add lets nextAllowed succeed. The signals
// come last, so that receivers see the finished state.
void AddItemsStep::showItemWritten()
{
    btnMoreItems->setEnabled(true);
    QFont bold = btnMoreItems->font();
    bold.setBold(true);
    btnMoreItems->setFont(bold);
    CancelAddItem1->setEnabled(false);
    comboSelectProduct->setEnabled(false);
    // On row 3 of 3, for example, the forward button is off and the back button on.
    btnNextItem->setEnabled(m_currentRow < m_draft.items.itemCount());
    btnPrevItem->setEnabled(m_currentRow > 1);
    btnAddItem->setEnabled(false);
    emit itemsChanged();
    emit changed();
}

void AddItemsStep::btnMoreItemsClick()
{
    // Checked before the boxes are cleared, so a full invoice keeps showing its current item.
    if (!m_draft.items.canAddRow()) {
        warning(QStringLiteral("This invoice holds %1 items, as many as an invoice can print. "
                               "Finish it and start another invoice for the rest.")
                    .arg(LineItemGrid::maxRows));
        return;
    }
    comboSelectProduct->setCurrentIndex(-1);
    ClearItemFields();
    // The empty row is in the grid from here on. Enabling Cancel marks it as pending, and the row
    // buttons are turned off below so that the user cannot move away and leave it empty.
    m_currentRow = m_draft.items.addRow();
    CancelAddItem1->setEnabled(true);
    comboSelectProduct->setEnabled(m_products.count() > 0);
    QFont normal = btnMoreItems->font();
    normal.setBold(false);
    btnMoreItems->setFont(normal);
    // Besides preventing a second empty row, this keeps the caption at "Add" while the new item is
    // typed.
    btnMoreItems->setEnabled(false);
    btnPrevItem->setEnabled(false);
    btnNextItem->setEnabled(false);
    btnAddItem->setText(QStringLiteral("Add &Current Item"));
    btnAddItem->setEnabled(false);
    editProductID->setFocus();
    emit itemsChanged();
    emit changed();
}

// Loads a grid row into the boxes and makes it current. It leaves the Add button alone, so its
// callers turn that off, as the boxes then match the grid.
void AddItemsStep::showRow(int row)
{
    m_currentRow = row;
    const LineItemGrid::Row& cells = m_draft.items.row(row);
    editProductID->setText(qs(cells[LineItemGrid::ID]));
    editProductName->setText(qs(cells[LineItemGrid::Name]));
    editDescription->setText(qs(cells[LineItemGrid::Description]));
    editQuantity->setText(qs(cells[LineItemGrid::Quantity]));
    editUnitCost->setText(qs(cells[LineItemGrid::UnitCost]));
    editTax1->setText(qs(cells[LineItemGrid::Tax1]));
    // A discounted item shows as it was typed: its percentage, with "Discount" ticked.
    const bool discount = m_draft.items.isDiscount(row);
    editTax2->setText(qs(discount ? m_draft.items.discountRate(row) : cells[LineItemGrid::Tax2]));
    editPONumber->setText(qs(cells[LineItemGrid::Keyword]));
    // A change here also updates the caption of the second tax box through toggled, but does not
    // run Validate.
    chkboxDiscount->setChecked(discount);
    btnNextItem->setEnabled(m_currentRow < m_draft.items.itemCount());
    btnPrevItem->setEnabled(m_currentRow > 1);
}

void AddItemsStep::MoveItemPosition(bool down)
{
    // Stays within the rows: going back from row 1 gives 1 again. clamp needs an upper bound of at
    // least 1, so the grid has to hold a row. Edits not yet written are lost, since showRow
    // overwrites the boxes.
    const int row = std::clamp(m_currentRow + (down ? 1 : -1), 1, m_draft.items.itemCount());
    showRow(row);
    btnAddItem->setEnabled(false);
    emit changed();
}

void AddItemsStep::CancelAddItem1Click()
{
    // The pending row is the last one. It is removed first so that itemCount below is the new
    // count: cancelling row 3 of 3 leaves 2 rows and shows row 2.
    m_draft.items.removeLastRow();
    CancelAddItem1->setEnabled(false);
    showRow(std::clamp(m_currentRow - 1, 1, m_draft.items.itemCount()));
    // The row now shown was there before, so the next edit is offered as an update.
    btnMoreItems->setEnabled(true);
    btnAddItem->setEnabled(false);
    emit itemsChanged();
    emit changed();
}

void AddItemsStep::sbtnSearchProductsClick()
{
    TSearchForm search(TSearchForm::Kind::Full, dialogParent());
    search.setWindowTitle(QStringLiteral("Search \"")
                          + qs(std::filesystem::path(m_productFileName).filename().string()) + QStringLiteral("\""));
    if (search.exec() != QDialog::Accepted)
        return;
    QString typed;
    search.GetSearchTerm(typed);
    const bool caseSensitive = search.CaseSensitive();
    // A search that ignores case works with the term in capitals.
    std::string term = ansi(typed);
    if (!caseSensitive)
        term = UpCaseString(term);
    // The keyword search comes first, and its result replaces the term that the product search
    // then looks for.
    term = m_products.searchKeywords(term, search.SearchFromBeginning(), caseSensitive);
    const std::optional<std::size_t> found = m_products.searchProducts(term, search.SearchFromBeginning(), caseSensitive);
    if (!found) {
        // A blank term ends without a message. Otherwise the message lists the spellings covered:
        // WIDGET without case sensitivity gives "WIDGET, Widget, or widget not found."
        if (!Trim(term).empty()) {
            const QString shown = qs(term);
            information(caseSensitive ? shown + QStringLiteral(" not found.")
                                      : shown + QStringLiteral(", ") + shown.left(1).toUpper()
                                            + shown.mid(1).toLower() + QStringLiteral(", or ") + shown.toLower()
                                            + QStringLiteral(" not found."));
        }
        return;
    }
    const QString id = qs(m_products.record(*found).ProductID);
    // Selecting in code does not send activated, so the product has to be loaded by the call that
    // follows.
    comboSelectProduct->setCurrentIndex(comboSelectProduct->findText(id));
    pickProduct(id);
}

} // namespace bexa

/*
 * Lists the draft's items in a read-only table and lets the user reorder them by dragging the row
 * headers. The draft owns the order: a drag moves the item there and the table is then rebuilt
 * from it, so the view keeps no order of its own. Item rows count from 1 and table rows from 0,
 * which explains the shifts by one wherever the two meet.
 */
#include "wizard/steps/ItemListStep.h"

#include "wizard/InvoiceDraft.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace bexa {

ItemListStep::ItemListStep(InvoiceDraft& draft, QWidget* form)
    : WizardStep(form)
    , m_draft(draft)
{
    panelViewItems = new QWidget(form);
    auto* layout = new QVBoxLayout(panelViewItems);
    layout->setContentsMargins(0, 0, 0, 0);
    labelItemsIncluded = new QLabel(panelViewItems);
    StringGrid1 = new QTableWidget(0, LineItemGrid::ColumnCount, panelViewItems);
    StringGrid1->verticalHeader()->setSectionsMovable(true);
    StringGrid1->verticalHeader()->setDefaultSectionSize(18);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(labelItemsIncluded);
    layout->addWidget(StringGrid1);
    connect(StringGrid1->verticalHeader(), &QHeaderView::sectionMoved, this, &ItemListStep::gridRowMoved);
}

void ItemListStep::enter(const QString& invoiceNumber)
{
    refreshGrid();
    labelItemsIncluded->setText(QStringLiteral("Items included on Invoice ") + invoiceNumber + QStringLiteral("..."));
}

bool ItemListStep::nextAllowed() const
{
    // Next depends on the first item alone: an empty ID in row 1 holds the user on the step.
    return !m_draft.items.cell(1, LineItemGrid::ID).empty();
}

void ItemListStep::setHeadings(const QStringList& headings)
{
    StringGrid1->setHorizontalHeaderLabels(headings);
    // The Tax1 column grows with its heading: 8 letters ask for 5 * 8 + 10 = 50 pixels. The
    // headings must therefore reach at least as far as Tax1 before this line reads them.
    const std::array<int, LineItemGrid::ColumnCount> widths{
        70, 150, 200, 50, 50, 5 * static_cast<int>(headings[LineItemGrid::Tax1].size()) + 10, 150, 100};
    for (int column = 0; column < LineItemGrid::ColumnCount; ++column)
        StringGrid1->setColumnWidth(column, std::max(widths[static_cast<std::size_t>(column)],
                                                     StringGrid1->horizontalHeader()->sectionSizeHint(column)));
}

void ItemListStep::refreshGrid()
{
    // The moves at the end of this method would otherwise send sectionMoved, and gridRowMoved
    // would take them for drags and reorder the items again.
    const QSignalBlocker blocker(StringGrid1->verticalHeader());
    StringGrid1->clearContents();
    StringGrid1->setRowCount(m_draft.items.itemCount());
    for (int r = 1; r <= m_draft.items.itemCount(); ++r) {
        for (int c = 0; c < LineItemGrid::ColumnCount; ++c)
            StringGrid1->setItem(r - 1, c, new QTableWidgetItem(qs(m_draft.items.shownCell(r, LineItemGrid::Column(c)))));
        if (m_draft.items.isDiscount(r))
            StringGrid1->item(r - 1, LineItemGrid::Tax2)->setToolTip(QStringLiteral("Discount"));
    }
    // A column widens to show its longest value whole; it never narrows below its heading.
    for (int c = 0; c < LineItemGrid::ColumnCount; ++c) {
        const int width = StringGrid1->columnWidth(c);
        StringGrid1->resizeColumnToContents(c);
        StringGrid1->setColumnWidth(c, std::max(width, StringGrid1->columnWidth(c)));
    }
    // The header shows rows in the model's order again after a drag.
    QHeaderView* header = StringGrid1->verticalHeader();
    // Going upwards, each move leaves the rows already placed alone. After the third row is
    // dragged to the top the header shows 2, 0, 1; placing row 0 gives 0, 2, 1 and placing row 1
    // gives 0, 1, 2.
    for (int logical = 0; logical < header->count(); ++logical) {
        const int visual = header->visualIndex(logical);
        if (visual != logical)
            header->moveSection(visual, logical);
    }
}

void ItemListStep::gridRowMoved(int, int oldVisual, int newVisual)
{
    // Visual positions match the draft's order because each refresh straightens the header.
    // Dragging the third row to the top arrives as 2 and 0 and becomes moveRow(3, 1).
    m_draft.items.moveRow(oldVisual + 1, newVisual + 1);
    refreshGrid();
}

} // namespace bexa

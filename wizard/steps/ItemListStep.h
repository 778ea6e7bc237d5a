#pragma once

#include "wizard/steps/WizardStep.h"

#include <QStringList>

class QLabel;
class QTableWidget;

namespace bexa {

class InvoiceDraft;

// Step 6: the invoice's items as a list, in the order they are filed; a row dragged to
// another place moves its item there.
class ItemListStep : public WizardStep {
    Q_OBJECT

public:
    ItemListStep(InvoiceDraft& draft, QWidget* form);

    QWidget* Page() const override { return panelViewItems; }
    void enter(const QString& invoiceNumber);
    bool nextAllowed() const override;
    // The columns' headings, in the grid's order; no heading is cut.
    void setHeadings(const QStringList& headings);
    void refreshGrid();

    QWidget* panelViewItems = nullptr;
    QLabel* labelItemsIncluded = nullptr;
    QTableWidget* StringGrid1 = nullptr;

private:
    void gridRowMoved(int logical, int oldVisual, int newVisual);

    InvoiceDraft& m_draft;
};

} // namespace bexa

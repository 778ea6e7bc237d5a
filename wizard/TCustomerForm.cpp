/*
 * Lets the user pick one of several records and hands back its index. AddChoice fills the list and
 * m_indexes together, so a row number serves as the position in both; SetContactName then words
 * the title, and SelectedRecord is read after the dialog closes.
 */
#include "wizard/TCustomerForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace bexa {

TCustomerForm::TCustomerForm(bool allowAdd, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("List of Customers"));
    labelPrompt = new QLabel(this);
    ListBox1 = new QListWidget(this);
    bbtnSelect = new QPushButton(QStringLiteral("Use Selected"), this);
    bbtnCancel = new QPushButton(QStringLiteral("Add New"), this);
    bbtnSelect->setDefault(true);
    bbtnCancel->setVisible(allowAdd);
    connect(bbtnSelect, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbtnSelect);
    buttons->addWidget(bbtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labelPrompt);
    layout->addWidget(ListBox1);
    layout->addLayout(buttons);
    resize(420, 260);
}

void TCustomerForm::SetContactName(const QString& name)
{
    // Counts the entries present now, so it belongs after the last AddChoice. One arg call fills
    // both places, so a "%1" inside the name stays as typed.
    setWindowTitle(QStringLiteral("There are %1 Contacts Named %2...")
                       .arg(QString::number(m_indexes.size()), name));
    labelPrompt->setText(QStringLiteral("Select the Company Name for ") + name);
}

void TCustomerForm::AddChoice(const QString& text, std::size_t recordIndex)
{
    ListBox1->addItem(text);
    m_indexes.push_back(recordIndex);
}

std::size_t TCustomerForm::SelectedRecord() const
{
    const int row = ListBox1->currentRow();
    // Without a current row the last entry counts, so at least one entry must exist.
    return row < 0 ? m_indexes.back() : m_indexes.at(static_cast<std::size_t>(row));
}

void TCustomerForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // An empty list gives row -1, which is no selection.
    ListBox1->setCurrentRow(ListBox1->count() - 1);
}

} // namespace bexa

#pragma once

#include <QDialog>

#include <cstddef>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace bexa {

// "List of Customers": the records that share one contact name, to choose one of them
// ("Use Selected") or to add a new customer ("Add New"). Escape chooses nothing.
class TCustomerForm : public QDialog {
    Q_OBJECT

public:
    explicit TCustomerForm(bool allowAdd, QWidget* parent = nullptr);

    void SetContactName(const QString& name);
    void AddChoice(const QString& text, std::size_t recordIndex);
    std::size_t ChoiceCount() const { return m_indexes.size(); }
    // The record index of the selected entry.
    std::size_t SelectedRecord() const;

    QLabel* labelPrompt = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* bbtnSelect = nullptr;
    QPushButton* bbtnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::vector<std::size_t> m_indexes;
};

} // namespace bexa

#pragma once

#include <QGroupBox>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace bexa {

// One editable list of the settings (terms or carriers): click an entry to delete it, or
// type a new one and add it at the end. Protected entries (PAID and NONE among the terms)
// cannot be deleted. The caller saves the entries when the dialog is confirmed.
class TSelectionListEditor : public QGroupBox {
    Q_OBJECT

public:
    TSelectionListEditor(const QString& caption, std::vector<std::string> protectedEntries,
                         QWidget* parent = nullptr);

    void SetEntries(const std::vector<std::string>& entries);
    std::vector<std::string> Entries() const;

    QListWidget* ListBox = nullptr;
    QLineEdit* Edit = nullptr;
    QPushButton* Button = nullptr;

private:
    void ListBoxClick();
    void EditChange(const QString& text);
    void ButtonClick();

    std::vector<std::string> m_protected;
};

} // namespace bexa

#pragma once

#include "records/SelectionList.h"
#include "records/SettingsDialog.h"

#include <QGroupBox>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace bexa {

// One editable list of the settings (terms or carriers) in the options dialog or the
// first-time setup: click an entry to delete it, or type a new one and add it at the end.
// Protected entries (among the terms) cannot be deleted: the options dialog disables the
// button when one is clicked (compared without regard to case), the setup warns as soon
// as one is in the edit (compared exactly). The caller loads and saves the list.
class TSelectionListEditor : public QGroupBox {
    Q_OBJECT

public:
    TSelectionListEditor(const QString& caption, SelectionList& list, SettingsDialog dialog,
                         std::vector<std::string> protectedEntries, QWidget* parent = nullptr);

    // Shows the list's entries, after it has been loaded.
    void ShowEntries();

    QListWidget* ListBox = nullptr;
    QLineEdit* Edit = nullptr;
    QPushButton* Button = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ListBoxClick();
    void EditEnter();
    void EditChange();
    void ButtonClick();
    bool isProtected(const std::string& entry) const;

    SelectionList& m_list;
    SettingsDialog m_dialog;
    std::vector<std::string> m_protected;
};

} // namespace bexa

#pragma once

#include <QDialog>

class QComboBox;

namespace bexa {

// "Other Invoice Type": a document type of the user's own, chosen from those entered
// before (other.txt) or typed and then added to them.
class TOtherEdit : public QDialog {
    Q_OBJECT

public:
    explicit TOtherEdit(QWidget* parent = nullptr);
    // Saves the list without its empty entries.
    ~TOtherEdit() override;

    QString OtherType() const;

    QComboBox* ComboBox1 = nullptr;

private:
    void ComboBox1Exit();
};

} // namespace bexa

#pragma once

#include <QDialog>

class QComboBox;

namespace bexa {

// "Other Invoice Type": a document type of the user's own, chosen from those entered
// before (other.txt) or typed and then added to them.
class TOtherEdit : public QDialog {
    Q_OBJECT

public:
    static inline const QString unreadableListText
        = QStringLiteral("The invoice types entered before cannot be read: %1\n\r"
                         "Type the invoice type; the list is left as it is.");

    explicit TOtherEdit(QWidget* parent = nullptr);
    // Saves the list without its empty entries, unless it could not be read.
    ~TOtherEdit() override;

    QString OtherType() const;

    QComboBox* ComboBox1 = nullptr;

private:
    void ComboBox1Exit();

    bool m_listUnreadable = false;
};

} // namespace bexa

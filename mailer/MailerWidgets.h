#pragma once

class QAction;
class QBoxLayout;
class QDialog;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace bexa::MailerWidgets {

// A read-only text in Courier New 8 point without line wrapping: a mailed body as it reads.
QPlainTextEdit* bodyMemo(QWidget* parent);

struct OkCancel {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
// OK and Cancel at the right of a row added to the layout; Cancel rejects the dialog.
OkCancel addOkCancel(QDialog* dialog, QBoxLayout* layout);

// Adds the item " What's This ? " to the control's pop-up menu, after the control's own
// items (an editable combo box's are those of its text). The item is the control's child
// action "WhatsThis1"; the caller connects what it does.
QAction* addWhatsThis(QWidget* control);

} // namespace bexa::MailerWidgets

#pragma once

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

} // namespace bexa::MailerWidgets

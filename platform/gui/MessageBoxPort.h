#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace bexa {

// Every message box of the suite goes through here, so texts stay exact and tests can
// answer them. Line breaks written as LF CR or CR LF show as one break.
class MessageBoxPort {
public:
    struct Message {
        QString caption;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons = QMessageBox::Ok;
        // Set by show() from its argument, so a responder sees it too.
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    };
    using Responder = std::function<QMessageBox::StandardButton(const Message&)>;

    static QMessageBox::StandardButton show(QWidget* parent, const Message& message,
                                            QMessageBox::StandardButton defaultButton
                                            = QMessageBox::NoButton);
    // An error with an OK button only, captioned "Error".
    static void error(QWidget* parent, const QString& text);
    // An information with an OK button only, captioned "Information".
    static void information(QWidget* parent, const QString& text);

    // The text as shown: LF CR and CR LF become one line break.
    static QString displayText(const QString& text);

    // While set, the responder answers every message instead of the user; an empty
    // responder shows real message boxes again.
    static void setResponderForTesting(Responder responder);
};

} // namespace bexa

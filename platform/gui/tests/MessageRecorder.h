/*
 * Installs itself as the process-wide responder of the message port, so that code under test gets
 * its answer at once and no box opens. Only one can be in effect at a time, as a second replaces
 * the first.
 */
#pragma once

#include "platform/gui/MessageBoxPort.h"

#include <QStringList>

#include <vector>

namespace bexa::testsupport {

// While it lives, answers every message box with one answer and keeps what was shown.
class MessageRecorder {
public:
    explicit MessageRecorder(QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        // The responder keeps a pointer to this object, which is why copying is ruled out and the
        // destructor has to remove it.
        MessageBoxPort::setResponderForTesting([this, answer](const MessageBoxPort::Message& message) {
            messages.push_back(message);
            return answer;
        });
    }
    ~MessageRecorder() { MessageBoxPort::setResponderForTesting({}); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QStringList texts() const
    {
        QStringList shown;
        for (const MessageBoxPort::Message& message : messages)
            shown.push_back(message.text);
        return shown;
    }

    std::vector<MessageBoxPort::Message> messages;
};

} // namespace bexa::testsupport

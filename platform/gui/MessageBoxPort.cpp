/*
 * Builds the suite's message boxes, or passes the message to a responder when one is set. Error
 * and information both go through show, which normalizes the text and fills in the default button
 * before either path.
 */
#include "platform/gui/MessageBoxPort.h"

namespace bexa {

namespace {

MessageBoxPort::Responder& responder()
{
    static MessageBoxPort::Responder instance;
    return instance;
}

} // namespace

QString MessageBoxPort::displayText(const QString& text)
{
    QString shown = text;
    // Pairs are joined before single CRs are turned into breaks, otherwise LF CR would show as
    // two. CR LF CR LF still gives two breaks: the inner LF CR shrinks to LF first, then the
    // leading CR LF does.
    shown.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QMessageBox::StandardButton MessageBoxPort::show(QWidget* parent, const Message& message,
                                                 QMessageBox::StandardButton defaultButton)
{
    Message shown = message;
    shown.text = displayText(message.text);
    shown.defaultButton = defaultButton;
    if (responder())
        return responder()(shown);
    QMessageBox box(shown.icon, shown.caption, shown.text, shown.buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MessageBoxPort::error(QWidget* parent, const QString& text)
{
    show(parent, {QStringLiteral("Error"), text, QMessageBox::Critical, QMessageBox::Ok});
}

void MessageBoxPort::information(QWidget* parent, const QString& text)
{
    show(parent, {QStringLiteral("Information"), text, QMessageBox::Information, QMessageBox::Ok});
}

void MessageBoxPort::setResponderForTesting(Responder newResponder)
{
    responder() = std::move(newResponder);
}

} // namespace bexa

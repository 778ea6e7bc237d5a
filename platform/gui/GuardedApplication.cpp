/*
 * Wraps Qt's event dispatch so that an exception from a handler ends in a message box instead of
 * passing through the event loop. The same dispatch point places windows as they open. When
 * something is thrown, the receiver and event are turned into a name the user knows, which goes
 * into the message with the reason.
 */
#include "platform/gui/GuardedApplication.h"

#include "platform/gui/MessageBoxPort.h"
#include "platform/gui/WindowPlacement.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QShortcutEvent>
#include <QWidget>

#include <exception>

namespace bexa {

namespace {

// Turns a label into plain words by dropping mnemonic marks, outer blanks and closing dots: "Cut
// && &Paste..." becomes "Cut & Paste".
QString caption(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    // A plain "&&" is already down to one "&" here; this shortens longer runs, so "&&&X" becomes
    // "&&X" above and "&X" now.
    text.replace(QLatin1String("&&"), QLatin1String("&"));
    text = text.trimmed();
    while (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

// A window or dialog the program opens, not one the window manager shows again.
QWidget* openingWindow(QObject* receiver, const QEvent* event)
{
    if (event->type() != QEvent::Show || event->spontaneous() || !receiver->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(receiver);
    // Popups and tool tips are windows too, but have types of their own and so are left where they
    // are.
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && (type == Qt::Window || type == Qt::Dialog) ? widget : nullptr;
}

} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
    // The suite's icon: every window and dialog of a program shows it unless it has its own.
    setWindowIcon(QIcon(QStringLiteral(":/platform/pictures/bexawiz98.png")));
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        // Every program's windows open where the suite's stay-on-top toolbar leaves them
        // seen: placed first as they place themselves (a dialog centred on its parent),
        // before the window manager shows them.
        const QPointer<QWidget> window = openingWindow(receiver, event);
        // Handling the event may delete the window; the QPointer is then null and the placing is
        // skipped.
        const bool handled = QApplication::notify(receiver, event);
        if (window) {
            WindowPlacement::centreOnParent(*window);
            WindowPlacement::keepClearOfStayOnTopWindows(*window);
        }
        return handled;
    } catch (const std::exception& error) {
        report(receiver, event, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        report(receiver, event, QStringLiteral("an unknown error"));
    }
    // Reached only after a reported exception: the event counts as not handled.
    return false;
}

// Tries the most telling name first and ends at the application's name, so a null receiver or
// event is allowed. A button without text but with the tool tip "Print..." is called "Print".
QString GuardedApplication::operationName(const QObject* receiver, const QEvent* event)
{
    if (event && event->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<const QShortcutEvent*>(event);
        if (const auto* action = qobject_cast<const QAction*>(receiver); action && !action->text().isEmpty())
            return caption(action->text());
        // An action without text, or a receiver that is no action, is named by the keys pressed.
        return shortcut->key().toString(QKeySequence::NativeText);
    }
    if (const auto* action = qobject_cast<const QAction*>(receiver))
        return caption(action->text());
    if (const auto* menu = qobject_cast<const QMenu*>(receiver); menu && menu->activeAction())
        return caption(menu->activeAction()->text());
    if (const auto* widget = qobject_cast<const QWidget*>(receiver)) {
        const auto* button = qobject_cast<const QAbstractButton*>(widget);
        // A widget without a caption property yields an empty string here, and the search goes on.
        const QString label = caption(button ? button->text() : widget->property("caption").toString());
        if (!label.isEmpty())
            return label;
        if (const QString hint = caption(widget->toolTip()); !hint.isEmpty())
            return hint;
        if (const QString title = caption(widget->window()->windowTitle()); !title.isEmpty())
            return title;
    }
    if (receiver && !receiver->objectName().isEmpty())
        return receiver->objectName();
    return QApplication::applicationName();
}

QString GuardedApplication::failureText(const QString& operation, const QString& reason)
{
    // Both texts go in with a single arg call, so a "%2" inside the operation's name is not taken
    // for a placeholder.
    return QStringLiteral("\"%1\" could not be completed:\n%2").arg(operation, reason);
}

void GuardedApplication::report(QObject* receiver, const QEvent* event, const QString& reason) const
{
    QWidget* parent = nullptr;
    if (auto* widget = qobject_cast<QWidget*>(receiver))
        parent = widget->window();
    // Actions and other receivers that are not widgets have no window of their own, so the active
    // one is used; it may be null.
    if (!parent)
        parent = activeWindow();
    MessageBoxPort::error(parent, failureText(operationName(receiver, event), reason));
}

} // namespace bexa

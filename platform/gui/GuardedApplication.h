#pragma once

#include <QApplication>
#include <QString>

class QEvent;
class QObject;

namespace bexa {

// The application object of every program, which gives its windows the suite's icon. An
// exception that a handler let through is shown in a message box naming what the user was
// doing and why it failed, and the program goes on: the window and what was typed in it
// stay.
class GuardedApplication : public QApplication {
    Q_OBJECT

public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The operation the event stands for, as the user knows it: the caption of the button
    // (or of a widget with a "caption" property), menu command or shortcut, else its hint,
    // else the window's title.
    static QString operationName(const QObject* receiver, const QEvent* event);
    static QString failureText(const QString& operation, const QString& reason);

private:
    void report(QObject* receiver, const QEvent* event, const QString& reason) const;
};

} // namespace bexa

#pragma once

#include <QObject>
#include <QString>

#include <string>
#include <string_view>

class QWidget;

namespace bexa {

// One page of the wizard: the widgets it shows, what it keeps of the invoice and when Next
// may go on from it. The main form moves between the steps and hands each its page.
class WizardStep : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual QWidget* Page() const = 0;
    // Checks before the step is left forward: false, after saying why, keeps the user on it.
    virtual bool readyToLeave() { return true; }
    virtual bool nextAllowed() const = 0;

signals:
    // What Next depends on changed.
    void changed();

protected:
    static QString qs(std::string_view text);
    static std::string ansi(const QString& text);
    // The wizard's window, which the step's messages and dialogs belong to.
    QWidget* dialogParent() const;
    void information(const QString& text) const;
    void warning(const QString& text) const;
};

} // namespace bexa

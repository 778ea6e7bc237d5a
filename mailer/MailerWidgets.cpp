/*
 * Builds small pieces shared by dialogs: a text view for bodies, a button row and a help entry in
 * pop-up menus. The widgets and actions made here are children of what the caller passes in, so
 * the caller does not delete them.
 */
#include "mailer/MailerWidgets.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

namespace bexa::MailerWidgets {

QPlainTextEdit* bodyMemo(QWidget* parent)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(8);
    memo->setFont(font);
    return memo;
}

OkCancel addOkCancel(QDialog* dialog, QBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    OkCancel buttons{new QPushButton(QStringLiteral("OK"), dialog), new QPushButton(QStringLiteral("Cancel"), dialog)};
    row->addStretch(1);
    row->addWidget(buttons.ok);
    row->addWidget(buttons.cancel);
    layout->addLayout(row);
    // OK is left unconnected, so the caller decides when the dialog may be accepted.
    QObject::connect(buttons.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return buttons;
}

QAction* addWhatsThis(QWidget* control)
{
    auto* action = new QAction(QStringLiteral(" What's This ? "), control);
    action->setObjectName(QStringLiteral("WhatsThis1"));
    // Under this policy Qt builds the menu from the widget's own actions, so adding the action is
    // enough.
    if (control->contextMenuPolicy() == Qt::ActionsContextMenu) {
        control->addAction(action);
        return action;
    }
    QWidget* menuOwner = control;
    // Right-clicks on an editable combo box's text reach its inner line edit, so the menu has to
    // be hooked there.
    if (auto* box = qobject_cast<QComboBox*>(control); box && box->lineEdit())
        menuOwner = box->lineEdit();
    menuOwner->setContextMenuPolicy(Qt::CustomContextMenu);
    // The action is the connection's context: when it is destroyed the connection ends, and the
    // lambda can't use a dangling pointer. The menu is built anew at each request, so the standard
    // entries fit the current selection.
    QObject::connect(menuOwner, &QWidget::customContextMenuRequested, action, [menuOwner, action](const QPoint& at) {
        QMenu* menu = nullptr;
        if (auto* edit = qobject_cast<QLineEdit*>(menuOwner))
            menu = edit->createStandardContextMenu();
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(menuOwner))
            menu = memo->createStandardContextMenu();
        else
            menu = new QMenu(menuOwner);
        if (!menu->isEmpty())
            menu->addSeparator();
        menu->addAction(action);
        // popup returns at once, so the menu must delete itself on closing. The action survives,
        // as it belongs to the control and not to the menu.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(menuOwner->mapToGlobal(at));
    });
    return action;
}

} // namespace bexa::MailerWidgets

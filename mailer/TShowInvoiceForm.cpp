/*
 * Shows invoice bodies one after another in a single modal dialog. showEach makes an entry of the
 * caller's list current, has the callback load it, passes the text to showBody and runs the
 * dialog: OK goes on to the next entry, while Cancel or closing the window ends the loop. The list
 * is left on the entry shown last.
 */
#include "mailer/TShowInvoiceForm.h"

#include "mailer/MailerWidgets.h"

#include "platform/gui/MessageBoxPort.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bexa {

TShowInvoiceForm::TShowInvoiceForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Invoice"));
    setWindowFlag(Qt::Tool);
    resize(446, 443);
    auto* layout = new QVBoxLayout(this);
    Memo1 = MailerWidgets::bodyMemo(this);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Text, QColor(0, 0, 128));
    Memo1->setPalette(palette);
    Memo1->installEventFilter(this);
    layout->addWidget(Memo1, 1);
    const MailerWidgets::OkCancel buttons = MailerWidgets::addOkCancel(this, layout);
    BitBtn1 = buttons.ok;
    BitBtn1->setDefault(true);
    BitBtn2 = buttons.cancel;
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(MailerWidgets::addWhatsThis(Memo1), &QAction::triggered, this, &TShowInvoiceForm::WhatsThis1Click);
}

void TShowInvoiceForm::WhatsThis1Click()
{
    MessageBoxPort::show(this, {QString(), windowTitle(), QMessageBox::NoIcon, QMessageBox::Ok});
}

void TShowInvoiceForm::showBody(const QString& number, const QString& body)
{
    setWindowTitle(QStringLiteral("Invoice ") + number);
    Memo1->setPlainText(body);
    // The dialog is run again for each invoice, so the focus is put back on OK each time and the
    // keyboard alone can step through the list.
    BitBtn1->setFocus();
}

void TShowInvoiceForm::showEach(QComboBox& list, const std::function<QString()>& loadChosen)
{
    for (int entry = 0; entry < list.count(); ++entry) {
        // The callback takes no argument, so the entry has to be current before it is called.
        list.setCurrentIndex(entry);
        const QString body = loadChosen();
        showBody(list.currentText(), body);
        if (exec() != QDialog::Accepted)
            break;
    }
}

bool TShowInvoiceForm::eventFilter(QObject* watched, QEvent* event)
{
    // The memo never keeps the focus.
    if (watched == Memo1 && event->type() == QEvent::FocusIn)
        BitBtn2->setFocus();
    return QDialog::eventFilter(watched, event);
}

} // namespace bexa

#include "mailer/TShowInvoiceForm.h"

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
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(8);
    Memo1->setFont(font);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Text, QColor(0, 0, 128));
    Memo1->setPalette(palette);
    Memo1->installEventFilter(this);
    layout->addWidget(Memo1, 1);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("OK"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TShowInvoiceForm::showBody(const QString& number, const QString& body)
{
    setWindowTitle(QStringLiteral("Invoice ") + number);
    Memo1->setPlainText(body);
    BitBtn1->setFocus();
}

bool TShowInvoiceForm::eventFilter(QObject* watched, QEvent* event)
{
    // The memo never keeps the focus.
    if (watched == Memo1 && event->type() == QEvent::FocusIn)
        BitBtn2->setFocus();
    return QDialog::eventFilter(watched, event);
}

} // namespace bexa

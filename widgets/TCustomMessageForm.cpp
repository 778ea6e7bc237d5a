/*
 * Builds a question box from a read-only text area, a check box and two buttons, and returns the
 * answer as the dialog's result code. Both buttons and reject() go through done() with ResultYes
 * or ResultNo, not Qt's Accepted or Rejected. The text is gathered line by line with AddLine.
 */
#include "widgets/TCustomMessageForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace bexa {

TCustomMessageForm::TCustomMessageForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setMinimumSize(380, 150);
    Memo1->installEventFilter(this);
    CheckBox1 = new QCheckBox(QStringLiteral("Do not show this message again."), this);
    BitBtn1 = new QPushButton(QStringLiteral("&Yes"), this);
    BitBtn2 = new QPushButton(QStringLiteral("&No"), this);
    BitBtn2->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addWidget(CheckBox1);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(ResultYes); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(ResultNo); });
    // FormCreate uses Memo1, so it has to run after the widgets are made.
    FormCreate();
    BitBtn2->setFocus();
}

void TCustomMessageForm::FormCreate()
{
    Memo1->clear();
    m_hasLines = false;
}

void TCustomMessageForm::AddLine(const QString& text)
{
    // An empty memo already holds one empty line: the first line added takes its place.
    QTextCursor cursor(Memo1->document());
    // A new cursor stands at the start of the document; without this move each line would go in
    // front of the earlier ones.
    cursor.movePosition(QTextCursor::End);
    // A flag, not a test for empty text: after AddLine("") the next line still starts a new block.
    if (m_hasLines)
        cursor.insertBlock();
    cursor.insertText(text);
    m_hasLines = true;
}

bool TCustomMessageForm::DontShowAgain() const
{
    return CheckBox1->isChecked();
}

void TCustomMessageForm::reject()
{
    // Escape comes here too; the base version would return 0, which is neither answer.
    done(ResultNo);
}

bool TCustomMessageForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo1 && event->type() == QEvent::FocusIn)
        BitBtn2->setFocus();
    return QDialog::eventFilter(watched, event);
}

} // namespace bexa

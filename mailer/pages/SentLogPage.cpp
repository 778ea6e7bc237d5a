/*
 * Shows log lines in an unwrapped memo, converting them for display when appended and back to the
 * files' text when they are collected for saving.
 */
#include "mailer/pages/SentLogPage.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace bexa {

SentLogPage::SentLogPage(QWidget* parent)
    : MailerPage(parent)
{
    Memo2 = new QPlainTextEdit(this);
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    pageLayout()->addWidget(Memo2);
}

void SentLogPage::append(const std::vector<std::string>& lines)
{
    // appendPlainText starts a new paragraph itself, so the lines need no line feed.
    for (const std::string& line : lines)
        Memo2->appendPlainText(q(line));
}

std::vector<std::string> SentLogPage::lines() const
{
    return linesOf(*Memo2);
}

void SentLogPage::SaveLog1Click()
{
    saveLines(QStringLiteral("Save Sent Invoice Session Log"), lines());
}

} // namespace bexa

/*
 * Gathers a line for each checked field that holds letters outside the code page, then puts all of
 * them into a single question. Fields have to be checked before confirmed() is called, as it looks
 * only at the lines gathered by then. Lines are never removed, so another attempt needs a new
 * object.
 */
#include "platform/gui/UnstorableLetters.h"

#include "platform/gui/AnsiText.h"
#include "platform/gui/MessageBoxPort.h"

namespace bexa {

void UnstorableLetters::check(const QString& field, const QString& text)
{
    const QString letters = AnsiText::unstorableLetters(text);
    if (letters.isEmpty())
        return;
    m_lines << field + QStringLiteral(": ") + letters;
}

QString UnstorableLetters::text() const
{
    return m_lines.join(QStringLiteral("\n\r"));
}

bool UnstorableLetters::confirmed(QWidget* parent) const
{
    if (empty())
        return true;
    const QString question = QStringLiteral("These letters cannot be stored: the files hold Windows-1252 text, "
                                            "which has none of them.\n\r")
                             + text()
                             + QStringLiteral("\n\rStore the text with \"?\" in place of each? No lets you change it.");
    // Any answer but Yes counts as a refusal.
    return MessageBoxPort::show(parent, {QStringLiteral("Confirm"), question, QMessageBox::Question,
                                         QMessageBox::Yes | QMessageBox::No},
                                QMessageBox::No)
           == QMessageBox::Yes;
}

} // namespace bexa
